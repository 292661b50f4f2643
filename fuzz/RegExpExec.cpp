// Compiles random patterns with random flags and runs them over a random
// subject through every path that matches: exec, test, and String's match,
// search, split and replace. Whatever the bytes, a pattern either compiles
// or throws a SyntaxError, and every match ends (the match limit bounds the
// backtracking) with offsets inside the subject.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzQuiet.h"
#include "core/Error.h"
#include "core/String.h"
#include "js/JsError.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsRegExp.h"
#include "js/JsString.h"
#include "js/JsValue.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz_StartQuietly();
    g_ObjectModelEnabled = true;
    ZVObject_CreateGlobal(0);
    JS_InitGlobalObject();
    // A thrown SyntaxError has no handler here: its report is only marked.
    g_ErrorsCaught = true;
    return 0;
}

namespace {

RValue Text(const std::string& s) {
    RValue v;
    Value_MakeString(&v, s.c_str());
    v.flags = 0;
    return v;
}

void Forget(RValue* v) {
    Value_Release(v);
    *v = Value_Undefined();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 512) return 0;
    const char* flagSets[] = {"", "g", "i", "m", "gi", "gm", "im", "gim"};
    const char* flags = flagSets[data[0] & 7];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t rest = size - 1;
    const size_t patternLength = strnlen(bytes, rest);
    const std::string pattern(bytes, patternLength);
    std::string subject;
    if (patternLength + 1 < rest) subject.assign(bytes + patternLength + 1, strnlen(bytes + patternLength + 1, rest - patternLength - 1));

    RValue args[2] = {Text(pattern), Text(flags)};
    RValue rx = Value_Undefined();
    JS_RegExp_Construct(&rx, nullptr, nullptr, 2, args);
    ZVObjectBase* r = JS_ObjectOf(&rx);
    if (r && r->regexCode) {
        RValue s = Text(subject);
        RValue wrapper = Value_Undefined();
        JS_String_Construct(&wrapper, nullptr, nullptr, 1, &s);
        CInstance* self = JS_AsInstance(JS_ObjectOf(&wrapper));
        RValue out = Value_Undefined();
        JS_RegExp_prototype_exec(&out, JS_AsInstance(r), nullptr, 1, &s);
        if (ZVObjectBase* m = JS_ObjectOf(&out)) {
            const RValue* index = m->FindProperty("index");
            if (!index || index->real < 0 || index->real > static_cast<double>(subject.size())) __builtin_trap();
        }
        Forget(&out);
        JS_RegExp_prototype_test(&out, JS_AsInstance(r), nullptr, 1, &s);
        Forget(&out);
        JS_String_prototype_search(&out, self, self, 1, &rx);
        if (Value_Kind(&out) != VALUE_REAL || out.real > static_cast<double>(subject.size())) __builtin_trap();
        Forget(&out);
        JS_String_prototype_match(&out, self, self, 1, &rx);
        Forget(&out);
        RValue splitArgs[2] = {rx, Value_Real(data[0] >> 3)};
        JS_String_prototype_split(&out, self, self, data[0] & 0x80 ? 2 : 1, splitArgs);
        Forget(&out);
        RValue replaceArgs[2] = {rx, Text("<$1|$&|$`|$'|$$>")};
        JS_String_prototype_replace(&out, self, self, 2, replaceArgs);
        Forget(&out);
        Value_Release(&replaceArgs[1]);
        Value_Release(&wrapper);
        Value_Release(&s);
    }
    Value_Release(&args[0]);
    Value_Release(&args[1]);
    Value_Release(&rx);
    g_ErrorPending = false;
    g_JsException.exceptionInFlight = false;
    ZVObject_CollectGarbage();
    return 0;
}
