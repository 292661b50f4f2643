#include "builtins/BuiltinArgs.h"

#include "core/Memory.h"

ArgText::ArgText(const RValue* args, int32_t argc, int32_t i) {
    if (i >= argc) return;
    text_ = Value_GetArgString(args, i);
    owned_ = text_ && Value_Kind(&args[i]) != VALUE_STRING;
}

ArgText::~ArgText() {
    if (owned_) Memory_Free(const_cast<char*>(text_));
}
