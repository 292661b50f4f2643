// ECMAScript ToNumber: the number syntax that every built-in applies to a
// string or object given where it expects a number, in every mode.
//
// Strings: surrounding white space is skipped; "0x"/"0X" hexadecimal (32-bit,
// read as signed), "Infinity" with an optional sign, or a decimal number
// (exponent letters e, E, d, D); empty text gives +0, anything else NaN.
#pragma once

#include <bit>
#include <cstdint>

#include "core/RValue.h"

// The NaN that the conversions write (every bit but the sign set).
inline double JS_NaN() { return std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF}); }

// Status: 0 converted (also for kinds without a number, which leave `out`
// untouched), 1 an object yielded no primitive, 2 a script exception is
// pending. Converted results are reals.
int F_JS_ToNumber(RValue* out, const RValue* value);

// The string rule alone, for a NUL-terminated UTF-8 text (null reads as "").
double JS_StringToNumber(const char* text);

// Tab, LF, VT, FF, CR, space, U+00A0, U+2028, and above U+00A0 the Unicode
// categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool JS_IsWhiteSpace(int32_t codePoint);
