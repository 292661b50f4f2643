// Arithmetic and comparison of script values.
//
// Integer arithmetic wraps at its width (two's complement) instead of
// faulting: compiled game code has always seen wrapped results.
#include "core/ValueOps.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/Error.h"
#include "core/Memory.h"
#include "core/NumberCast.h"
#include "core/String.h"
#include "core/StringBuilder.h"
#include "core/ValueConvert.h"

double g_MathEpsilon = 1e-10;

namespace {

int32_t Wrap32(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n))); }
int64_t AddWrap(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t SubWrap(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t MulWrap(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
// The quotient of the most negative integer by -1 wraps to itself.
int64_t DivWrap(int64_t a, int64_t b) { return b == -1 ? SubWrap(0, a) : a / b; }

bool IsNumberKind(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_BOOL || k == VALUE_INT32 || k == VALUE_INT64;
}

void SetKindReal(RValue* v, double d) {
    v->real = d;
    v->kind = VALUE_REAL;
}

RValue RealValue(double d) { return Value_Real(d); }

void ConcatInto(RValue* v, const char* first, const char* second) {
    char* text = String_Concat(first ? first : "", second ? second : "");
    Value_SetString(v, text);
    Memory_Free(text);
}

// Multiplication and division share one table: by the left kind, then
// whether the right is int32, int64 or anything else.
enum class IntOp { Mul, Div };

bool IntegerDivideByZero(IntOp op, int64_t divisor) {
    if (op != IntOp::Div || divisor != 0) return false;
    Error_Runtime("DoDiv :: Divide by zero");
    return true;
}

int64_t Apply(IntOp op, int64_t a, int64_t b) { return op == IntOp::Mul ? MulWrap(a, b) : DivWrap(a, b); }
double Apply(IntOp op, double a, double b) { return op == IntOp::Mul ? a * b : a / b; }

RValue* MulDiv(IntOp op, RValue* left, RValue* right) {
    const uint32_t rk = Value_Kind(right);
    switch (Value_Kind(left)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            left->real = Apply(op, left->real, Value_ToReal(right));
            break;
        case VALUE_INT32:
            if (rk == VALUE_INT32) {
                if (!IntegerDivideByZero(op, right->i32)) left->i32 = Wrap32(Apply(op, int64_t{left->i32}, int64_t{right->i32}));
            } else if (rk == VALUE_INT64) {
                if (!IntegerDivideByZero(op, right->i64)) {
                    left->i64 = Apply(op, static_cast<int64_t>(left->i32), right->i64);
                    left->kind = VALUE_INT64;
                }
            } else {
                SetKindReal(left, Apply(op, static_cast<double>(left->i32), Value_ToReal(right)));
            }
            break;
        case VALUE_INT64:
            if (rk == VALUE_INT32 || rk == VALUE_INT64) {
                const int64_t r = rk == VALUE_INT32 ? right->i32 : right->i64;
                if (!IntegerDivideByZero(op, r)) left->i64 = Apply(op, left->i64, r);
            } else {
                SetKindReal(left, Apply(op, static_cast<double>(left->i64), Value_ToReal(right)));
            }
            break;
        default:
            Value_OperatorTypeError(op == IntOp::Mul ? "*=" : "/=", left, right);
            break;
    }
    return left;
}

}  // namespace

RValue* Value_AddAssignOther(RValue* left, RValue* right) {
    switch (Value_Kind(left)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            left->real += Value_ToReal(right);
            break;
        case VALUE_STRING:
            if (Value_Kind(right) == VALUE_STRING)
                ConcatInto(left, Value_GetStringText(left), Value_GetStringText(right));
            else if (IsNumberKind(Value_Kind(right)))
                Error_Runtime("unable to add a number to string");
            break;
        case VALUE_INT32:
            left->i32 = Wrap32(AddWrap(left->i32, Value_ToInt32(right)));
            break;
        case VALUE_INT64:
            left->i64 = AddWrap(left->i64, Value_ToInt64(right));
            break;
        default:
            Value_OperatorTypeError("+=", left, right);
            break;
    }
    return left;
}

RValue* Value_SubAssignOther(RValue* left, RValue* right) {
    switch (Value_Kind(left)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            left->real -= Value_ToReal(right);
            break;
        case VALUE_INT32:
            left->i32 = Wrap32(SubWrap(left->i32, Value_ToInt32(right)));
            break;
        case VALUE_INT64:
            left->i64 = SubWrap(left->i64, Value_ToInt64(right));
            break;
        default:
            Value_OperatorTypeError("-=", left, right);
            break;
    }
    return left;
}

RValue* Value_MulAssignOther(RValue* left, RValue* right) { return MulDiv(IntOp::Mul, left, right); }
RValue* Value_DivAssignOther(RValue* left, RValue* right) { return MulDiv(IntOp::Div, left, right); }

RValue* Value_AddOther(RValue* result, RValue* left, RValue* right) {
    Value_Copy(result, left);
    return Value_AddAssignOther(result, right);
}
RValue* Value_SubOther(RValue* result, RValue* left, RValue* right) {
    Value_Copy(result, left);
    return Value_SubAssignOther(result, right);
}
RValue* Value_MulOther(RValue* result, RValue* left, RValue* right) {
    Value_Copy(result, left);
    return Value_MulAssignOther(result, right);
}
RValue* Value_DivOther(RValue* result, RValue* left, RValue* right) {
    Value_Copy(result, left);
    return Value_DivAssignOther(result, right);
}

namespace {

// The mixed additions look at the whole kind word: a marked container
// element is left alone.
RValue* AddNumber(RValue* result, const RValue* left, double n) {
    Value_Copy(result, left);
    switch (result->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            result->real += n;
            break;
        case VALUE_STRING:
            Error_Runtime("unable to add a number to string");
            break;
        case VALUE_INT32:
            result->i32 = Wrap32(AddWrap(result->i32, Number_TruncToInt32(n)));
            break;
        case VALUE_INT64:
            result->i64 = AddWrap(result->i64, Number_TruncToInt64(n));
            break;
        default:
            break;
    }
    return result;
}

using AssignOp = RValue* (*)(RValue*, RValue*);

// value op number: the number becomes a real value first.
RValue* ValueOpNumber(AssignOp op, RValue* result, RValue* left, double n) {
    RValue number = RealValue(n);
    Value_Copy(result, left);
    return op(result, &number);
}

// number op value: the result starts as the real and stays real.
RValue* NumberOpValue(AssignOp op, RValue* result, double n, RValue* right) {
    *result = RealValue(n);
    return op(result, right);
}

}  // namespace

RValue* Value_AddInt(RValue* result, const RValue* left, int32_t n) { return AddNumber(result, left, n); }
RValue* Value_AddFloat(RValue* result, const RValue* left, float n) { return AddNumber(result, left, n); }
RValue* Value_AddReal(RValue* result, const RValue* left, double n) { return AddNumber(result, left, n); }

RValue* Value_SubInt(RValue* result, RValue* left, int32_t n) { return ValueOpNumber(Value_SubAssign, result, left, n); }
RValue* Value_SubFloat(RValue* result, RValue* left, float n) { return ValueOpNumber(Value_SubAssign, result, left, n); }
RValue* Value_SubReal(RValue* result, RValue* left, double n) { return ValueOpNumber(Value_SubAssign, result, left, n); }
RValue* Value_MulInt(RValue* result, RValue* left, int32_t n) { return ValueOpNumber(Value_MulAssign, result, left, n); }
RValue* Value_MulReal(RValue* result, RValue* left, double n) { return ValueOpNumber(Value_MulAssign, result, left, n); }
RValue* Value_DivReal(RValue* result, RValue* left, double n) { return ValueOpNumber(Value_DivAssign, result, left, n); }

RValue* Value_IntAdd(RValue* result, int32_t n, RValue* right) { return NumberOpValue(Value_AddAssign, result, n, right); }
RValue* Value_FloatAdd(RValue* result, float n, RValue* right) { return NumberOpValue(Value_AddAssign, result, n, right); }
RValue* Value_RealAdd(RValue* result, double n, RValue* right) { return NumberOpValue(Value_AddAssign, result, n, right); }
RValue* Value_IntSub(RValue* result, int32_t n, RValue* right) { return NumberOpValue(Value_SubAssign, result, n, right); }
RValue* Value_RealSub(RValue* result, double n, RValue* right) { return NumberOpValue(Value_SubAssign, result, n, right); }
RValue* Value_IntMul(RValue* result, int32_t n, RValue* right) { return NumberOpValue(Value_MulAssign, result, n, right); }
RValue* Value_FloatMul(RValue* result, float n, RValue* right) { return NumberOpValue(Value_MulAssign, result, n, right); }
RValue* Value_RealMul(RValue* result, double n, RValue* right) { return NumberOpValue(Value_MulAssign, result, n, right); }
RValue* Value_RealDiv(RValue* result, double n, RValue* right) { return NumberOpValue(Value_DivAssign, result, n, right); }

RValue* Value_AddText(RValue* v, const char* text) {
    const uint32_t k = Value_Kind(v);
    if (k == VALUE_STRING)
        ConcatInto(v, Value_GetStringText(v), text);
    else if (IsNumberKind(k))
        Error_Runtime("unable to add a string to a number");
    return v;
}

void Value_OperatorTypeError(const char* op, const RValue* left, const RValue* right) {
    StringBuilder l = {nullptr, 0, 0}, r = {nullptr, 0, 0};
    StringBuilder_AppendValue(&l, left);
    StringBuilder_AppendValue(&r, right);
    Error_Runtime("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, StringBuilder_Text(&l),
                  Value_Kind(left), StringBuilder_Text(&r), Value_Kind(right));
    StringBuilder_Free(&l);
    StringBuilder_Free(&r);
}

// Comparison: a table over pairs of kind classes.
namespace {

enum CompareClass { C_REAL, C_BOOL, C_INT32, C_INT64, C_PTR, C_STRING, C_ARRAY, C_UNDEFINED, C_OTHER, C_COUNT };

CompareClass ClassOf(uint32_t kind) {
    switch (kind) {
        case VALUE_REAL: return C_REAL;
        case VALUE_BOOL: return C_BOOL;
        case VALUE_INT32: return C_INT32;
        case VALUE_INT64: return C_INT64;
        case VALUE_PTR: return C_PTR;
        case VALUE_STRING: return C_STRING;
        case VALUE_ARRAY: return C_ARRAY;
        case VALUE_UNDEFINED: return C_UNDEFINED;
        default: return C_OTHER;
    }
}

template <typename T>
int Sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int64_t IntegerOf(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_INT32: return v->i32;
        case VALUE_INT64: return v->i64;
        default: return Number_TruncToInt64(v->real);
    }
}

using CompareFn = int (*)(const RValue*, const RValue*, double);

int CompareReals(const RValue* l, const RValue* r, double epsilon) {
    const double d = l->real - r->real;
    if (epsilon >= std::fabs(d)) return 0;
    return d < 0 ? -1 : 1;
}

// int32 against real: both rounded to float, and the difference too.
int CompareInSingle(const RValue* l, const RValue* r, double epsilon) {
    const float a = Value_Kind(l) == VALUE_INT32 ? static_cast<float>(l->i32) : static_cast<float>(l->real);
    const float b = Value_Kind(r) == VALUE_INT32 ? static_cast<float>(r->i32) : static_cast<float>(r->real);
    const float d = a - b;
    if (epsilon >= std::fabs(d)) return 0;
    return d < 0 ? -1 : 1;
}

int CompareIntegers(const RValue* l, const RValue* r, double) { return Sign(IntegerOf(l), IntegerOf(r)); }

int ComparePointers(const RValue* l, const RValue* r, double) {
    return Sign(reinterpret_cast<uintptr_t>(l->ptr), reinterpret_cast<uintptr_t>(r->ptr));
}

int CompareStrings(const RValue* l, const RValue* r, double) {
    if (!l->str || !r->str) return 1;
    const char* a = l->str->text;
    const char* b = r->str->text;
    if (!a || !b) {
        const char* other = a ? a : b;
        return (!other || !*other) ? 0 : 1;
    }
    const int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareArrays(const RValue* l, const RValue* r, double) { return (l->arr && l->arr == r->arr) ? 0 : 1; }
int Equal(const RValue*, const RValue*, double) { return 0; }
int Unrelated(const RValue* l, const RValue*, double) { return Value_Kind(l) == VALUE_REAL ? -1 : 1; }

struct CompareTable {
    CompareFn fn[C_COUNT][C_COUNT];
    constexpr CompareTable() : fn{} {
        for (auto& row : fn)
            for (auto& f : row) f = Unrelated;
        for (int a : {C_REAL, C_BOOL})
            for (int b : {C_REAL, C_BOOL}) fn[a][b] = CompareReals;
        fn[C_INT32][C_REAL] = fn[C_REAL][C_INT32] = CompareInSingle;
        for (int a : {C_REAL, C_BOOL}) fn[a][C_INT64] = fn[C_INT64][a] = CompareIntegers;
        fn[C_BOOL][C_INT32] = fn[C_INT32][C_BOOL] = CompareIntegers;
        for (int a : {C_INT32, C_INT64})
            for (int b : {C_INT32, C_INT64}) fn[a][b] = CompareIntegers;
        fn[C_PTR][C_PTR] = ComparePointers;
        fn[C_STRING][C_STRING] = CompareStrings;
        fn[C_ARRAY][C_ARRAY] = CompareArrays;
        fn[C_UNDEFINED][C_UNDEFINED] = Equal;
    }
};

constexpr CompareTable COMPARE;

}  // namespace

int Value_CompareOther(const RValue* left, const RValue* right, double epsilon) {
    return COMPARE.fn[ClassOf(Value_Kind(left))][ClassOf(Value_Kind(right))](left, right, epsilon);
}
