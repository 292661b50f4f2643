// Feeds arbitrary text to the ECMAScript number grammar and to the value
// conversions that read strings: nothing may crash or read past the text,
// and an ASCII text with white space around it converts as the text alone
// (a malformed UTF-8 character may swallow the padding).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/Globals.h"
#include "core/JsNumber.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "core/ValueConvert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const double plain = JS_StringToNumber(text.c_str());
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return c > 0; });
    if (ascii && !text.empty()) {
        const double padded = JS_StringToNumber((" \t" + text + "\n ").c_str());
        if (!(plain == padded || (std::isnan(plain) && std::isnan(padded)))) __builtin_trap();
    }

    RValue v;
    v.flags = 0;
    Value_MakeString(&v, text.c_str());
    RValue out = {{0}, 0, VALUE_UNSET};
    F_JS_ToNumber(&out, &v);
    // The integer conversions agree with each other on every text: ToInt32
    // and ToUint32 are the same 32 bits, and both lie in their ranges.
    RValue i32 = {{0}, 0, VALUE_UNSET}, u32 = {{0}, 0, VALUE_UNSET};
    F_JS_ToInt32(&i32, &v);
    F_JS_ToUint32(&u32, &v);
    F_JS_ToInteger(&v);
    if (i32.real < -2147483648.0 || i32.real > 2147483647.0 || u32.real < 0 || u32.real > 4294967295.0 ||
        uint32_t(int32_t(i32.real)) != uint32_t(u32.real))
        __builtin_trap();
    Value_GetArgInt32(&v, 0);
    Value_GetArgUInt32(&v, 0);
    Value_GetArgInt64(&v, 0);
    Value_ToReal(&v);
    Value_ToInt32(&v);
    Value_ToInt64(&v);
    Value_ToPtr(&v);
    Value_Release(&v);
    return 0;
}
