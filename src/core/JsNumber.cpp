// ECMAScript ToNumber and its string grammar.
//
// The decimal form is validated here and only the validated prefix is given
// to strtod, so that strtod's own extensions (hexadecimal floats, "inf",
// "nan") never widen what scripts may write. The runtime never changes the
// C locale, so strtod's decimal point is ".".
#include "core/JsNumber.h"

#include <utf8proc.h>

#include <algorithm>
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
