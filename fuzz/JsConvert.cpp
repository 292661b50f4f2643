// Drives the object runtime's conversions with random doubles and strings:
// the number text of every double reads back as the same double, the radix
// texts stay inside their buffers and read back for integers, and the
// string conversions, wrappers and equality tests of JavaScript mode never
// crash, whatever the bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Globals.h"
#include "core/JsNumber.h"
#include "core/String.h"
#include "js/JsConvert.h"
#include "js/JsGlobal.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    g_ObjectModelEnabled = true;
    ZVObject_CreateGlobal(0);
    JS_InitGlobalObject();
    return 0;
}

namespace {

void CheckNumber(double d, int radix) {
    char text[JS_NUMBER_TEXT_BYTES];
    if (!JS_NumberText(text, d)) __builtin_trap();
    const double back = std::isnan(d) ? d : JS_StringToNumber(text);
    if (!std::isnan(d) && back != d) __builtin_trap();
    // Radix text: the integer part reads back exactly (strtoull for the
    // values it can hold); the fraction stays inside its buffer.
    const double whole = std::trunc(std::fabs(d));
    char digits[1280];
    std::memset(digits, 0x7F, sizeof digits);
    if (std::isfinite(whole)) {
        JS_IntegerToRadixText(digits, whole, radix, sizeof digits);
        if (!std::memchr(digits, 0, sizeof digits)) __builtin_trap();
        if (whole < 1e15 && static_cast<double>(std::strtoull(digits, nullptr, radix)) != whole) __builtin_trap();
        std::memset(digits, 0x7F, sizeof digits);
        JS_FractionToRadixText(digits, std::fabs(d) - whole, radix, 64);
        if (!std::memchr(digits, 0, 64)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9 || size > 4096) return 0;
    double d;
    std::memcpy(&d, data, 8);
    const int radix = 2 + data[8] % 35;
    CheckNumber(d, radix);

    const std::string text(reinterpret_cast<const char*>(data + 9), strnlen(reinterpret_cast<const char*>(data + 9), size - 9));
    RValue s;
    s.flags = 0;
    Value_MakeString(&s, text.c_str());
    RValue n = Value_Real(d);
    RValue out = {{0}, 0, VALUE_UNSET};
    // A string's number text and back: ToString(ToNumber(s)) is a number text.
    F_JS_ToNumber(&out, &s);
    RValue str = {{0}, 0, VALUE_UNSET};
    if (F_JS_ToString(&str, &out) == 0) {
        const double again = JS_StringToNumber(str.str && str.str->text ? str.str->text : "");
        if (!(again == out.real || (std::isnan(again) && std::isnan(out.real)))) __builtin_trap();
    }
    Value_Release(&str);
    // Wrappers, primitives and the equality tests between the two values.
    for (const RValue* v : {&s, &n}) {
        RValue wrapped = {{0}, 0, VALUE_UNSET}, primitive = {{0}, 0, VALUE_UNSET};
        if (F_JS_ToObject(&wrapped, v) == 0) {
            F_JS_ToPrimitive(&primitive, &wrapped, VALUE_STRING);
            Value_Release(&primitive);
        }
        Value_Release(&wrapped);
        JS_ToBooleanValue(v);
    }
    RValue equal = {{0}, 0, VALUE_UNSET};
    JS_AbstractEqualityComparison(&equal, &s, &n);
    if (JS_StrictEqualsValue(&s, &n)) __builtin_trap();  // a string is never strictly a number
    if (!JS_SameValue(&n, &n) && !std::isnan(d)) __builtin_trap();
    Value_Release(&s);
    // The wrappers are script objects, which only the collector frees.
    ZVObject_CollectGarbage();
    return 0;
}
