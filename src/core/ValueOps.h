// The script language's arithmetic on values and the comparison of values.
//
// The assigning forms change their left operand in place and return it. The
// others copy-construct their result into caller storage (not released
// first) and leave the left operand alone. Typing in short: a real or bool
// left operand keeps its kind, an int32 stays int32 under + and - but turns
// real under * and / with a non-integer right operand, int64 stays int64, a
// string can only be added to a string. Impossible pairs are reported
// through Error_Runtime; when the report returns the left operand (or the
// copied left) stands as the result.
#pragma once

#include <cstdint>

#include "core/RValue.h"

// The math epsilon, set by math_set_epsilon; callers pass it to Value_Compare.
extern double g_MathEpsilon;

// The general forms; the inline ones below take the real-with-real path
// themselves, which is what compiled code does at nearly every call.
RValue* Value_AddAssignOther(RValue* left, RValue* right);
RValue* Value_SubAssignOther(RValue* left, RValue* right);
RValue* Value_MulAssignOther(RValue* left, RValue* right);
RValue* Value_DivAssignOther(RValue* left, RValue* right);

inline bool Value_BothReal(const RValue* a, const RValue* b) {
    return Value_Kind(a) == VALUE_REAL && Value_Kind(b) == VALUE_REAL;
}

inline RValue* Value_AddAssign(RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_AddAssignOther(left, right);
    left->real += right->real;
    return left;
}
inline RValue* Value_SubAssign(RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_SubAssignOther(left, right);
    left->real -= right->real;
    return left;
}
inline RValue* Value_MulAssign(RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_MulAssignOther(left, right);
    left->real *= right->real;
    return left;
}
inline RValue* Value_DivAssign(RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_DivAssignOther(left, right);
    left->real /= right->real;
    return left;
}

// result = left op right, copy-constructed into `result`.
RValue* Value_AddOther(RValue* result, RValue* left, RValue* right);
RValue* Value_SubOther(RValue* result, RValue* left, RValue* right);
RValue* Value_MulOther(RValue* result, RValue* left, RValue* right);
RValue* Value_DivOther(RValue* result, RValue* left, RValue* right);

// The real result keeps the left's flags and kind word, as a copy would.
inline RValue* Value_SetRealResult(RValue* result, const RValue* left, double d) {
    result->real = d;
    result->flags = left->flags;
    result->kind = left->kind;
    return result;
}

inline RValue* Value_Add(RValue* result, RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_AddOther(result, left, right);
    return Value_SetRealResult(result, left, left->real + right->real);
}
inline RValue* Value_Sub(RValue* result, RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_SubOther(result, left, right);
    return Value_SetRealResult(result, left, left->real - right->real);
}
inline RValue* Value_Mul(RValue* result, RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_MulOther(result, left, right);
    return Value_SetRealResult(result, left, left->real * right->real);
}
inline RValue* Value_Div(RValue* result, RValue* left, RValue* right) {
    if (!Value_BothReal(left, right)) return Value_DivOther(result, left, right);
    return Value_SetRealResult(result, left, left->real / right->real);
}

// value op number
RValue* Value_AddInt(RValue* result, const RValue* left, int32_t n);
RValue* Value_AddFloat(RValue* result, const RValue* left, float n);
RValue* Value_AddReal(RValue* result, const RValue* left, double n);
RValue* Value_SubInt(RValue* result, RValue* left, int32_t n);
RValue* Value_SubFloat(RValue* result, RValue* left, float n);
RValue* Value_SubReal(RValue* result, RValue* left, double n);
RValue* Value_MulInt(RValue* result, RValue* left, int32_t n);
RValue* Value_MulReal(RValue* result, RValue* left, double n);
RValue* Value_DivReal(RValue* result, RValue* left, double n);

// number op value: the number is made a real first, so the result is real.
RValue* Value_IntAdd(RValue* result, int32_t n, RValue* right);
RValue* Value_FloatAdd(RValue* result, float n, RValue* right);
RValue* Value_RealAdd(RValue* result, double n, RValue* right);
RValue* Value_IntSub(RValue* result, int32_t n, RValue* right);
RValue* Value_RealSub(RValue* result, double n, RValue* right);
RValue* Value_IntMul(RValue* result, int32_t n, RValue* right);
RValue* Value_FloatMul(RValue* result, float n, RValue* right);
RValue* Value_RealMul(RValue* result, double n, RValue* right);
RValue* Value_RealDiv(RValue* result, double n, RValue* right);

// value += "text constant": concatenates onto a string value; a number
// reports "unable to add a string to a number"; other kinds stay as they are.
RValue* Value_AddText(RValue* v, const char* text);

// Reports "invalid type for <op> lhs=... rhs=..." for an impossible pair.
void Value_OperatorTypeError(const char* op, const RValue* left, const RValue* right);

// -1, 0 or 1; reals compare within `epsilon`. See ValueOps.cpp for the table
// of pairs; unrelated kinds give -1 when the left is real, else 1.
int Value_CompareOther(const RValue* left, const RValue* right, double epsilon);

inline int Value_Compare(const RValue* left, const RValue* right, double epsilon) {
    if (Value_Kind(left) == VALUE_REAL && Value_Kind(right) == VALUE_REAL) {
        const double d = left->real - right->real;
        if (epsilon >= (d < 0 ? -d : d)) return 0;
        return d < 0 ? -1 : 1;
    }
    return Value_CompareOther(left, right, epsilon);
}
