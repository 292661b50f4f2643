// ECMAScript ToNumber, ToInteger, ToInt32 and ToUint32: the number syntax
// that every built-in applies to a string or object given where it expects
// a number, in every mode, and the integer conversions built on it.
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

// ToInteger: the number truncated toward zero, keeping its sign (-0.5 gives
// -0); NaN gives +0 and the infinities stay. The status is dropped: a
// value that does not convert reads as +0, and an exception stays pending.
double F_JS_ToInteger(const RValue* value);

// ToInt32 and ToUint32: the number truncated and taken modulo 2^32, as a
// real in -2^31 .. 2^31-1 or 0 .. 2^32-1; NaN and the infinities give +0,
// and so does a magnitude of 2^63 or more. A status other than 0 leaves
// `out` untouched; a kind without a number gives +0.
int F_JS_ToInt32(RValue* out, const RValue* value);
int F_JS_ToUint32(RValue* out, const RValue* value);

// The string rule alone, for a NUL-terminated UTF-8 text (null reads as "").
double JS_StringToNumber(const char* text);

// Tab, LF, VT, FF, CR, space, U+00A0, U+2028, and above U+00A0 the Unicode
// categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool JS_IsWhiteSpace(int32_t codePoint);
