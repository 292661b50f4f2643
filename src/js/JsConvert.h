// The abstract conversions (typeof, ToBoolean, ToObject, ToPrimitive with
// [[DefaultValue]], ToString), the value tests and equality, and the text of
// numbers in decimal and in other radices.
//
// Conversion status: 0 converted; 1 not converted, nothing thrown (the
// caller reports it in its own words); 2 a script method threw and the
// exception is travelling. A ToPrimitive hint is an RValueKind number:
// string 1 is the String hint, the number kinds the Number hint, any other
// no hint.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;
struct ZVObjectBase;

void F_JS_TypeOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
bool JS_ToBooleanValue(const RValue* value);
int F_JS_ToObject(RValue* out, const RValue* value);
void F_JS_ToObjectRoutine(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
int JS_ToObjectIfObject(RValue* out, const RValue* value);
int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint);
int JS_Object_DefaultValue(ZVObjectBase* object, RValue* out, int hint);
// `out` is overwritten without a release.
int F_JS_ToString(RValue* out, const RValue* value);
void F_JS_Boolean(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_BooleanConstruct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ObjectToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ObjectValueOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// ---------------------------------------------------------------- equality
bool JS_KindsDiffer(uint32_t a, uint32_t b);
bool JS_StrictEqualsValue(const RValue* a, const RValue* b);
bool JS_SameValue(const RValue* a, const RValue* b);
bool JS_IsDataDescriptorValue(const RValue* value);
bool JS_IsGenericDescriptorValue(const RValue* value);
bool JS_IsCallable(const RValue* value);
bool JS_IsFunctionObject(const ZVObjectBase* object);

// ---------------------------------------------------------------- number text
constexpr int32_t JS_NUMBER_TEXT_BYTES = 256;
// The ECMAScript text of a number into a buffer of `size` bytes; the
// terminator's address, or null when the buffer is too small.
char* JS_NumberText(char* buffer, double value, int32_t size = JS_NUMBER_TEXT_BYTES);
// Lays out the digits d1..dk with decimal exponent n (value 0.d1..dk x
// 10^n); null when the buffer is too small.
char* JS_FormatDigits(char* buffer, const char* digits, const char* digitsEnd, int n, bool negative, int32_t size);
// Digits of a non-negative integral double / of a fraction in [0, 1), into
// `out` of `size` bytes (terminator included).
void JS_IntegerToRadixText(char* out, double x, int radix, int32_t size);
void JS_FractionToRadixText(char* out, double x, int radix, int32_t size);
int JS_DigitValue(char c, int radix);
bool JS_IsDigit(char c, int radix);
bool JS_IsNaNOrInfinite(const double* value);
