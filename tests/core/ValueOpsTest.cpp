#include "core/ValueOps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/Array.h"
#include "core/ValueConvert.h"
#include "core/ValueTestUtil.h"
#include "support/ErrorCapture.h"

namespace {

using BinaryOp = RValue* (*)(RValue*, RValue*, RValue*);

struct OpCase {
    const char* name;
    BinaryOp op;
    RValue left;
    RValue right;
    uint32_t kind;  // of the result
    double number;  // the result read as a double
};

double AsDouble(const RValue& v) {
    switch (Value_Kind(&v)) {
        case VALUE_INT32: return v.i32;
        case VALUE_INT64: return static_cast<double>(v.i64);
        default: return v.real;
    }
}

TEST(ValueOps, ResultKindsOfNumberPairs) {
    const OpCase cases[] = {
        {"bool 1 + 1", Value_Add, Bool(1), Value_Real(1), VALUE_BOOL, 2},
        {"int32 7 - 2.5", Value_Sub, Int32(7), Value_Real(2.5), VALUE_INT32, 5},
        {"int32 7 * 2.5", Value_Mul, Int32(7), Value_Real(2.5), VALUE_REAL, 17.5},
        {"int32 7 / 2", Value_Div, Int32(7), Int32(2), VALUE_INT32, 3},
        {"int32 7 / real 2", Value_Div, Int32(7), Value_Real(2), VALUE_REAL, 3.5},
        {"int32 -3 * int64 4", Value_Mul, Int32(-3), Int64(4), VALUE_INT64, -12},
        {"int64 -7 / int32 2", Value_Div, Int64(-7), Int32(2), VALUE_INT64, -3},
        {"int64 3 * real 0.5", Value_Mul, Int64(3), Value_Real(0.5), VALUE_REAL, 1.5},
        {"int32 + int64 cut", Value_Add, Int32(1), Int64(0x100000002LL), VALUE_INT32, 3},
        {"int64 + real truncated", Value_Add, Int64(1), Value_Real(2.9), VALUE_INT64, 3},
        {"real + int32", Value_Add, Value_Real(0.5), Int32(2), VALUE_REAL, 2.5},
        {"real - undefined", Value_Sub, Value_Real(4), Value_Undefined(), VALUE_REAL, 4},
        {"int32 max + 1 wraps", Value_Add, Int32(INT_MAX), Int32(1), VALUE_INT32, INT_MIN},
        {"int32 min / -1", Value_Div, Int32(INT_MIN), Int32(-1), VALUE_INT32, INT_MIN},
        {"real 1 / 0", Value_Div, Value_Real(1), Value_Real(0), VALUE_REAL, std::numeric_limits<double>::infinity()},
    };
    for (auto c : cases) {
        RValue result;
        c.op(&result, &c.left, &c.right);
        EXPECT_EQ(result.kind, c.kind) << c.name;
        EXPECT_EQ(AsDouble(result), c.number) << c.name;
    }
}

TEST(ValueOps, StringsParseOnTheRightAndConcatenate) {
    RValue point2 = Str("0.2"), two = Str("2"), a = Str("a"), b = Str("b"), result, tenth = Value_Real(0.1);
    Value_Add(&result, &tenth, &point2);
    RValue three = Value_Real(0.3);
    EXPECT_EQ(Value_Compare(&result, &three, g_MathEpsilon), 0);
    Value_IntAdd(&result, 1, &two);
    EXPECT_EQ(result.kind, VALUE_REAL);
    EXPECT_EQ(result.real, 3.0);
    Value_Add(&result, &a, &b);
    EXPECT_STREQ(Value_GetStringText(&result), "ab");
    EXPECT_EQ(a.str->refCount, 1);
    Value_AddText(&result, "c");
    EXPECT_STREQ(Value_GetStringText(&result), "abc");
    Value_Release(&result);
    RValue none = OfKind(VALUE_STRING);
    Value_Add(&result, &none, &none);
    EXPECT_STREQ(Value_GetStringText(&result), "");
    Value_Release(&result);
    for (RValue* v : {&point2, &two, &a, &b}) Value_Release(v);
}

TEST(ValueOps, ImpossiblePairsReportAndKeepTheLeft) {
    ErrorCapture errors;
    RValue a = Str("a"), one = Value_Real(1), result;
    Value_Add(&result, &a, &one);
    EXPECT_EQ(errors.Only(), "unable to add a number to string");
    EXPECT_STREQ(Value_GetStringText(&result), "a");
    Value_Release(&result);
    errors.Clear();

    Value_Sub(&result, &a, &one);
    EXPECT_EQ(errors.Only(), "invalid type for -= lhs=a (type=1), rhs=1 (type=0)");
    Value_Release(&result);
    errors.Clear();

    RValue seven = Int32(7), zero = Int32(0);
    Value_Div(&result, &seven, &zero);
    EXPECT_EQ(errors.Only(), "DoDiv :: Divide by zero");
    EXPECT_EQ(result.i32, 7);
    errors.Clear();

    RValue undefined = Value_Undefined();
    Value_AddInt(&result, &undefined, 1);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(result.kind, VALUE_UNDEFINED);
    Value_Add(&result, &undefined, &one);
    EXPECT_EQ(errors.Only(), "invalid type for += lhs=undefined (type=5), rhs=1 (type=0)");
    errors.Clear();

    RValue number = Value_Real(5);
    Value_AddText(&number, "x");
    EXPECT_EQ(errors.Only(), "unable to add a string to a number");
    EXPECT_EQ(number.real, 5.0);
    errors.Clear();

    RValue vec = OfKind(VALUE_VEC3);
    Value_Mul(&result, &vec, &one);
    EXPECT_EQ(errors.Only(), "invalid type for *= lhs= (type=4), rhs=1 (type=0)");
    Value_Release(&a);
}

TEST(ValueOps, MixedFormsWithPlainNumbers) {
    RValue result, i = Int32(7), marked = Value_Real(1), l = Int64(10), b = Bool(1);
    Value_AddReal(&result, &i, 2.9);
    EXPECT_EQ(result.kind, VALUE_INT32);
    EXPECT_EQ(result.i32, 9);
    Value_AddFloat(&result, &l, -1.5f);
    EXPECT_EQ(result.i64, 9);
    Value_SubInt(&result, &b, 3);
    EXPECT_EQ(result.kind, VALUE_BOOL);
    EXPECT_EQ(result.real, -2.0);
    marked.kind |= VALUE_MARK_NESTED_LIST;  // the additions look at the whole kind word
    Value_AddInt(&result, &marked, 5);
    EXPECT_EQ(result.real, 1.0);
    Value_SubReal(&result, &i, 2.5);
    EXPECT_EQ(result.i32, 5);
    Value_MulInt(&result, &i, 3);
    EXPECT_EQ(result.kind, VALUE_REAL);  // the number became a real
    EXPECT_EQ(result.real, 21.0);
    Value_DivReal(&result, &l, 4);
    EXPECT_EQ(result.real, 2.5);
    RValue half = Value_Real(2.5);
    Value_IntSub(&result, 5, &half);
    EXPECT_EQ(result.real, 2.5);
    Value_RealDiv(&result, 1, &i);
    EXPECT_DOUBLE_EQ(result.real, 1.0 / 7);
    Value_FloatMul(&result, 0.5f, &l);
    EXPECT_EQ(result.real, 5.0);
}

struct CompareCase {
    const char* name;
    RValue left;
    RValue right;
    int expected;
};

TEST(ValueOps, CompareByPairOfKinds) {
    int x = 0, y = 0;
    RValue object = OfKind(VALUE_OBJECT);
    object.obj = reinterpret_cast<ZVObjectBase*>(0x10);
    const CompareCase cases[] = {
        {"1 vs 1+1e-11", Value_Real(1), Value_Real(1 + 1e-11), 0},
        {"1 vs 2", Value_Real(1), Value_Real(2), -1},
        {"NaN", Value_Real(NAN), Value_Real(1), 1},
        {"bool vs real", Bool(1), Value_Real(0), 1},
        {"2.5 vs int64 2", Value_Real(2.5), Int64(2), 0},
        {"int32 vs bool truncated", Int32(2), Bool(2.9), 0},
        {"int32 vs real in single", Int32(16777217), Value_Real(16777216), 0},
        {"int32 vs int64", Int32(-1), Int64(1), -1},
        {"ptr order", Ptr(&x < &y ? &x : &y), Ptr(&x < &y ? &y : &x), -1},
        {"same object", object, object, 1},
        {"undefined", Value_Undefined(), Value_Undefined(), 0},
        {"real 0 vs undefined", Value_Real(0), Value_Undefined(), -1},
        {"undefined vs real 0", Value_Undefined(), Value_Real(0), 1},
        {"null vs null", OfKind(VALUE_NULL), OfKind(VALUE_NULL), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Value_Compare(&c.left, &c.right, g_MathEpsilon), c.expected) << c.name;
}

TEST(ValueOps, CompareStringsAndArrays) {
    RValue abc = Str("abc"), abd = Str("abd"), empty = Str(""), none = OfKind(VALUE_STRING), high = Str("\xC3\xA9");
    EXPECT_EQ(Value_Compare(&abc, &abd, 0), -1);
    EXPECT_EQ(Value_Compare(&abd, &abc, 0), 1);
    EXPECT_EQ(Value_Compare(&abc, &abc, 0), 0);
    EXPECT_EQ(Value_Compare(&high, &abc, 0), 1);  // unsigned bytes
    EXPECT_EQ(Value_Compare(&none, &empty, 0), 1);
    RefString nullText = {nullptr, 1, 0};
    RValue nullValue = OfKind(VALUE_STRING);
    nullValue.str = &nullText;
    EXPECT_EQ(Value_Compare(&nullValue, &empty, 0), 0);
    EXPECT_EQ(Value_Compare(&nullValue, &abc, 0), 1);
    RValue a = Value_Undefined(), b;
    Value_SetIndexed(&a, &abc, 0);
    Value_Copy(&b, &a);
    EXPECT_EQ(Value_Compare(&a, &b, 0), 0);
    RValue emptyArrays[2] = {OfKind(VALUE_ARRAY), OfKind(VALUE_ARRAY)};
    EXPECT_EQ(Value_Compare(&emptyArrays[0], &emptyArrays[1], 0), 1);
    for (RValue* v : {&abc, &abd, &empty, &high, &a, &b}) Value_Release(v);
}

}  // namespace
