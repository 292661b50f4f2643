// The text of numbers: ECMAScript ToString's decimal layout over the
// shortest round-trip digits (std::to_chars gives them), digits in radices
// 2 to 36, and the digit tests that text-to-number conversions use.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/String.h"
#include "core/ValueArgs.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

const char LOWER[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const char UPPER[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

bool JS_IsNaNOrInfinite(const double* value) {
    uint64_t bits;
    std::memcpy(&bits, value, sizeof bits);
    return ((bits >> 52) & 0x7FF) == 0x7FF;
}

char* JS_FormatDigits(char* buffer, const char* digits, const char* digitsEnd, int n, bool negative, int32_t size) {
    const int k = static_cast<int>(digitsEnd - digits);
    if (size < k + 6) return nullptr;
    char* o = buffer;
    char* const last = buffer + size - 1;  // room for the terminator
    auto put = [&](char c) {
        if (o >= last) return false;
        *o++ = c;
        return true;
    };
    if (negative && !put('-')) return nullptr;
    if (n <= -6 || n > k + 20) {
        if (!put(digits[0])) return nullptr;
        if (k > 1) {
            if (!put('.')) return nullptr;
            for (int i = 1; i < k; ++i)
                if (!put(digits[i])) return nullptr;
        }
        if (!put('e') || !put(n - 1 < 0 ? '-' : '+')) return nullptr;
        char exp[16];
        const auto r = std::to_chars(exp, exp + sizeof exp, std::abs(n - 1));
        for (const char* p = exp; p < r.ptr; ++p)
            if (!put(*p)) return nullptr;
    } else if (n <= 0) {
        if (!put('0') || !put('.')) return nullptr;
        for (int i = 0; i < -n; ++i)
            if (!put('0')) return nullptr;
        for (int i = 0; i < k; ++i)
            if (!put(digits[i])) return nullptr;
    } else {
        for (int i = 0; i < k; ++i) {
            if (!put(digits[i])) return nullptr;
            if (i + 1 == n && i + 1 < k && !put('.')) return nullptr;
        }
        for (int i = k; i < n; ++i)
            if (!put('0')) return nullptr;
    }
    *o = 0;
    return o;
}

char* JS_NumberText(char* buffer, double value, int32_t size) {
    if (size < 10) return nullptr;
    const bool negative = std::signbit(value);
    char* o = buffer;
    if (std::isnan(value)) {
        std::strcpy(o, "NaN");
        return o + 3;
    }
    if (std::isinf(value)) {
        std::strcpy(o, negative ? "-Infinity" : "Infinity");
        return o + std::strlen(o);
    }
    if (value == 0) {
        std::strcpy(o, "0");
        return o + 1;
    }
    // Shortest round-trip digits d1.d2..dk e X: the value is 0.d1..dk x 10^(X+1).
    char sci[48];
    const auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
    *r.ptr = 0;
    char digits[32];
    int k = 0;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits[k++] = *p;
    while (k > 1 && digits[k - 1] == '0') --k;
    const int n = std::atoi(p + 1) + 1;
    return JS_FormatDigits(buffer, digits, digits + k, n, negative, size);
}

void JS_IntegerToRadixText(char* out, double x, int radix, int32_t size) {
    char scratch[JS_RADIX_TEXT_BYTES];
    int32_t n = 0;
    do {
        const int d = static_cast<int>(std::fmod(x, radix));
        scratch[n++] = LOWER[d < 0 ? 0 : d];
        x = std::floor(x / radix);
    } while (x > 0 && n < static_cast<int32_t>(sizeof scratch) && n < size - 1);
    for (int32_t i = 0; i < n; ++i) out[i] = scratch[n - 1 - i];
    out[n] = 0;
}

void JS_FractionToRadixText(char* out, double x, int radix, int32_t size) {
    int32_t n = 0;
    while (x > 0 && n < size - 1) {
        x *= radix;
        const int d = static_cast<int>(x);
        out[n++] = LOWER[d];
        x -= d;
    }
    out[n] = 0;
}

int JS_DigitValue(char c, int radix) {
    for (int i = 0; i < radix && i < 36; ++i)
        if (c == LOWER[i] || c == UPPER[i]) return i;
    return -1;
}

bool JS_IsDigit(char c, int radix) { return JS_DigitValue(c, radix) >= 0; }
