// ECMAScript ToNumber and its string grammar, and the integer conversions
// built on it.
//
// The decimal form is validated here and only the validated prefix is given
// to strtod, so that strtod's own extensions (hexadecimal floats, "inf",
// "nan") never widen what scripts may write. The runtime never changes the
// C locale, so strtod's decimal point is ".".
#include "core/JsNumber.h"

#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/ObjectRuntime.h"
#include "core/Utf8.h"
#include "core/ValueConvert.h"

bool JS_IsWhiteSpace(int32_t c) {
    switch (c) {
        case 9: case 10: case 11: case 12: case 13: case 32: case 0xA0: case 0x2028:
            return true;
        default:
            break;
    }
    if (c <= 0xA0) return false;
    switch (utf8proc_category(c)) {
        case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ZS: case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: case UTF8PROC_CATEGORY_CC: case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS: case UTF8PROC_CATEGORY_CO:
            return true;
        default:
            return false;
    }
}

namespace {

const char* SkipWhiteSpace(const char* p) {
    for (;;) {
        const char* next = p;
        const int32_t c = String_DecodeUtf8Char(&next);
        if (c == 0 || !JS_IsWhiteSpace(c)) return p;
        p = next;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 32-bit wrap-around, read as signed: "0xFFFFFFFF" is -1.
double ReadHex(const char*& p) {
    uint32_t v = 0;
    for (int d; (d = HexDigit(*p)) >= 0; ++p) v = v * 16 + static_cast<uint32_t>(d);
    return static_cast<int32_t>(v);
}

// [+-] (digits [. digits*] | . digits+) [(e|E|d|D) [+-] digits+]; false when
// no mantissa is there.
bool ReadDecimal(const char*& p, double& result) {
    const char* s = p;
    if (*s == '+' || *s == '-') ++s;
    const char* mantissa = s;
    while (IsDigit(*s)) ++s;
    const bool intDigits = s > mantissa;
    if (*s == '.' && (intDigits || IsDigit(s[1]))) {
        ++s;
        while (IsDigit(*s)) ++s;
    }
    if (s == mantissa) return false;
    const char* mantissaEnd = s;
    if (*s == 'e' || *s == 'E' || *s == 'd' || *s == 'D') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            s = e;
        }
    }
    std::string text(p, s);
    const size_t exponent = static_cast<size_t>(mantissaEnd - p);
    if (exponent < text.size()) text[exponent] = 'e';
    result = std::strtod(text.c_str(), nullptr);
    // A non-zero magnitude below the smallest denormal is +0 whatever its
    // sign; only a written zero keeps its minus.
    if (result == 0 && std::any_of(mantissa, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; }))
        result = 0.0;
    p = s;
    return true;
}

bool StartsWith(const char* p, const char* word) { return std::strncmp(p, word, std::strlen(word)) == 0; }

}  // namespace

double JS_StringToNumber(const char* text) {
    if (!text || !*text) return 0.0;
    const char* p = SkipWhiteSpace(text);
    if (!*p) return 0.0;
    double result;
    constexpr double INF = std::numeric_limits<double>::infinity();
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        if (HexDigit(*p) < 0) return JS_NaN();
        result = ReadHex(p);
    } else if (*p == 'I') {
        if (!StartsWith(p, "Infinity")) return JS_NaN();
        result = INF;
        p += 8;
    } else if (StartsWith(p, "-Infinity") || StartsWith(p, "+Infinity")) {
        result = *p == '-' ? -INF : INF;
        p += 9;
    } else if (IsDigit(*p) || *p == '.' || *p == '+' || *p == '-') {
        if (!ReadDecimal(p, result)) return JS_NaN();
    } else {
        return JS_NaN();
    }
    return *SkipWhiteSpace(p) ? JS_NaN() : result;
}

namespace {
void SetReal(RValue* out, double d) {
    out->real = d;
    out->kind = VALUE_REAL;
}
}  // namespace

int F_JS_ToNumber(RValue* out, const RValue* value) {
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            SetReal(out, value->real);
            return 0;
        case VALUE_INT32:
            SetReal(out, value->i32);
            return 0;
        case VALUE_INT64:
            SetReal(out, static_cast<double>(value->i64));
            return 0;
        case VALUE_NULL:
            SetReal(out, 0.0);
            return 0;
        case VALUE_UNDEFINED:
            SetReal(out, JS_NaN());
            return 0;
        case VALUE_STRING:
            SetReal(out, JS_StringToNumber(Value_GetStringText(value)));
            return 0;
        case VALUE_OBJECT: {
            RValue primitive = {{0}, 0, VALUE_UNSET};
            const int status = ObjectRuntime_Hooks()->toPrimitive(&primitive, value, 0);
            if (status != 0) {
                Value_Release(&primitive);
                return status;
            }
            const int inner = F_JS_ToNumber(out, &primitive);
            Value_Release(&primitive);
            return inner == 1 ? 1 : 0;
        }
        default:
            return 0;
    }
}

namespace {
// The number behind a value for the integer conversions: a temporary that
// starts unset with a zero payload, so a kind without a number reads as +0.
int NumberOf(const RValue* value, double* x) {
    RValue number = {{0}, 0, VALUE_UNSET};
    const int status = F_JS_ToNumber(&number, value);
    *x = number.real;
    Value_Release(&number);
    return status;
}

// x truncated toward zero into 64 bits; a magnitude of 2^63 or more (where
// the conversion itself would be undefined) gives -2^63, whose low 32 bits
// are 0. NaN and the infinities have been taken out by the callers.
int64_t Truncate64(double x) {
    const double t = std::trunc(x);
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(t);
}

// ToInt32 and ToUint32 differ only in how the low 32 bits are read.
int ToWord(RValue* out, const RValue* value, bool isSigned) {
    double x;
    const int status = NumberOf(value, &x);
    if (status != 0) return status;
    SetReal(out, 0.0);
    if (!std::isfinite(x) || x == 0) return 0;
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(Truncate64(x)));
    SetReal(out, isSigned ? static_cast<double>(static_cast<int32_t>(low)) : static_cast<double>(low));
    return 0;
}
}  // namespace

double F_JS_ToInteger(const RValue* value) {
    double x;
    NumberOf(value, &x);
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x) || x == 0) return x;
    return std::trunc(x);
}

int F_JS_ToInt32(RValue* out, const RValue* value) { return ToWord(out, value, true); }

int F_JS_ToUint32(RValue* out, const RValue* value) { return ToWord(out, value, false); }
