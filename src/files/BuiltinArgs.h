// Helpers shared by the built-in families of the input and file layer.
#pragma once

#include <cstdint>

#include "core/Memory.h"
#include "core/RValue.h"
#include "core/String.h"
#include "core/ValueArgs.h"

// A text argument for the length of a built-in call: a string argument
// lends its own text, any other kind is turned into a new text that goes
// when the holder does.
class ArgText {
public:
    ArgText(const RValue* args, int index)
        : text_(Value_GetArgString(args, index)), owned_(Value_Kind(&args[index]) != VALUE_STRING) {}
    ~ArgText() {
        if (owned_ && text_) Memory_Free(const_cast<char*>(text_));
    }
    ArgText(const ArgText&) = delete;
    ArgText& operator=(const ArgText&) = delete;

    const char* Get() const { return text_; }
    operator const char*() const { return text_; }

private:
    const char* text_;
    bool owned_;
};

// The result as a string value without text (no record).
inline void Result_SetNoText(RValue* result) {
    Value_SetStringRecord(result, nullptr);
}
