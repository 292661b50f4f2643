#include "core/ValueConvert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/Array.h"
#include "core/Memory.h"
#include "core/ObjectRuntime.h"
#include "core/ValueTestUtil.h"
#include "support/ErrorCapture.h"

namespace {

TEST(ValueConvert, StringsAndSpecialKinds) {
    RValue s = Str("12abc"), hex = Str("ff"), big = Str("99999999999"), half = Str("0.6");
    EXPECT_EQ(Value_ToReal(&s), 12.0);
    EXPECT_EQ(Value_ToInt32(&big), INT32_MAX);
    EXPECT_EQ(Value_ToInt64(&big), 99999999999LL);
    EXPECT_EQ(reinterpret_cast<intptr_t>(Value_ToPtr(&hex)), 255);
    EXPECT_TRUE(Value_ToBool(&half));
    RValue noRecord = OfKind(VALUE_STRING);
    EXPECT_EQ(Value_ToReal(&noRecord), 0.0);
    EXPECT_EQ(Value_ToPtr(&noRecord), nullptr);
    EXPECT_FALSE(Value_ToBool(&noRecord));
    RValue undefined = Value_Undefined();
    EXPECT_EQ(Value_ToReal(&undefined), 0.0);
    EXPECT_EQ(Value_ToInt32(&undefined), 0);
    for (RValue* v : {&s, &hex, &big, &half}) Value_Release(v);
}

TEST(ValueConvert, NumbersTruncateLikeTheMachine) {
    RValue huge = Value_Real(3e9), neg = Value_Real(-2.7), nan = Value_Real(NAN);
    EXPECT_EQ(Value_ToInt32(&huge), INT32_MIN);
    EXPECT_EQ(Value_ToInt64(&huge), 3000000000LL);
    EXPECT_EQ(Value_ToInt32(&neg), -2);
    EXPECT_EQ(Value_ToInt64(&nan), INT64_MIN);
    RValue b = Bool(0.3), i = Int32(-1), l = Int64(0x100000005LL);
    EXPECT_FALSE(Value_ToBool(&b));  // threshold 0.5 for bools too
    EXPECT_FALSE(Value_ToBool(&i));
    EXPECT_EQ(Value_ToInt32(&l), 5);
    EXPECT_EQ(Value_ToReal(&l), 4294967301.0);
}

TEST(ValueConvert, ReadingAnEmptyArrayAddsElementZero) {
    RValue a = Value_Undefined();
    RValue x = Value_Real(1);
    Value_SetIndexed(&a, &x, Array_Index(1, 0));  // row 0 stays empty
    EXPECT_EQ(Value_ToReal(&a), 0.0);
    EXPECT_EQ(a.arr->rows[0].length, 1);

    RValue shared;
    Value_Copy(&shared, &a);  // not the owner
    RefArray* before = a.arr;
    EXPECT_EQ(Value_ToInt32(&shared), 0);
    EXPECT_NE(shared.arr, before);  // read through a non-owner: private copy
    Value_Release(&shared);
    Value_Release(&a);
}

TEST(ValueConvert, RefusedKindsReportAndFallBack) {
    ErrorCapture errors;
    RValue object = OfKind(VALUE_OBJECT), vec = OfKind(VALUE_VEC3), unset = OfKind(VALUE_UNSET);
    EXPECT_EQ(Value_ToReal(&object), 0.0);
    EXPECT_EQ(Value_ToInt32(&vec), 0);
    EXPECT_EQ(Value_ToInt64(&object), 0);
    EXPECT_FALSE(Value_ToBool(&unset));
    EXPECT_EQ(Value_ToPtr(&unset), nullptr);
    const std::vector<std::string> expected = {"REAL argument incorrect type 6", "I32 argument incorrect type 4",
                                               "I64 argument incorrect type 6", "bool argument is unset",
                                               "PTR argument is unset"};
    EXPECT_EQ(errors.Messages(), expected);
}

TEST(ValueConvert, TypeNames) {
    const char* const expected[] = {"number", "string", "array",  "ptr",  "vec3", "undefined", "object", "int32",
                                    "vec4",   "vec44",  "int64", "accessor", "null", "bool", "iterator", "unknown"};
    for (uint32_t k = 0; k <= 15; ++k) {
        RValue v = OfKind(k);
        EXPECT_STREQ(Value_TypeName(&v), expected[k]);
    }
    RValue unset = OfKind(VALUE_UNSET);
    EXPECT_STREQ(Value_TypeName(&unset), "unknown");

    RValue method = OfKind(VALUE_OBJECT);
    method.obj = reinterpret_cast<ZVObjectBase*>(0x40);
    ObjectRuntimeHooks hooks{};
    hooks.isFunctionObject = [](ZVObjectBase*) { return true; };
    ObjectRuntime_SetHooks(&hooks);
    EXPECT_STREQ(Value_TypeName(&method), "method");
    ObjectRuntime_SetHooks(nullptr);
}

std::string TextOf(const RValue* v) {
    int32_t capacity = 4;
    char* start = static_cast<char*>(Memory_Alloc(capacity, __FILE__, __LINE__, true));
    char* pos = start;
    Value_AppendText(&pos, &start, &capacity, v);
    EXPECT_EQ(pos, start + std::char_traits<char>::length(start));
    std::string text(start);
    Memory_Free(start);
    return text;
}

TEST(ValueConvert, TextOfScalars) {
    const std::pair<RValue, const char*> cases[] = {
        {Value_Real(3.0), "3"},   {Value_Real(-4.0), "-4"},  {Value_Real(2.5), "2.50"}, {Value_Real(0.1), "0.10"},
        {Value_Real(NAN), "NaN"}, {Value_Real(1e20), "100000000000000000000.00"},       {Int32(-12), "-12"},
        {Int64(1LL << 40), "1099511627776"}, {Bool(0.0), "0"},  {Bool(0.2), "1"},       {Value_Undefined(), "undefined"},
        {OfKind(VALUE_OBJECT), "null"},      {OfKind(VALUE_VEC4), ""},                  {OfKind(VALUE_STRING), ""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(TextOf(&value), text);
    RValue s = Str("hello");
    EXPECT_EQ(TextOf(&s), "hello");
    Value_Release(&s);
    ErrorCapture errors;
    RValue unset = OfKind(VALUE_UNSET);
    EXPECT_EQ(TextOf(&unset), "");
    EXPECT_EQ(errors.Only(), "STRING argument is unset");
}

TEST(ValueConvert, TextOfArrays) {
    RValue a = Value_Undefined();
    for (int i = 0; i < 3; ++i) {
        RValue n = Value_Real(i + 1);
        Value_SetIndexed(&a, &n, i);
    }
    EXPECT_EQ(TextOf(&a), "{ { 1,2,3 },  }");
    RValue empty = OfKind(VALUE_ARRAY);
    EXPECT_EQ(TextOf(&empty), "{  }");

    // The same array met again before any comma prints empty, after one in
    // full.
    RValue one = Value_Undefined();
    RValue seven = Value_Real(7);
    Value_SetIndexed(&one, &seven, 0);
    RValue outer = Value_Undefined();
    Value_SetIndexed(&outer, &one, Array_Index(0, 0));
    Value_SetIndexed(&outer, &one, Array_Index(1, 0));
    Value_SetIndexed(&outer, &one, Array_Index(1, 1));
    EXPECT_EQ(TextOf(&outer), "{ { { { 7 },  } }, { {  },{ { 7 },  } },  }");
    Value_Release(&one);
    Value_SetIndexed(&outer, &a, Array_Index(0, 1));

    // A cycle ends.
    Value_SetIndexed(&a, &outer, 3);
    EXPECT_EQ(TextOf(&outer), "{ { { { 7 },  },{ { 1,2,3,{  } },  } }, { { { 7 },  },{ { 7 },  } },  }");
    Value_SetUndefined(a.arr->rows[0].values + 3);  // break the cycle to free it
    Value_Release(&outer);
    Value_Release(&a);
}

TEST(ValueConvert, TextOfObjectsCallsToString) {
    static int calls;
    calls = 0;
    ObjectRuntimeHooks hooks{};
    static int32_t mark = 0;
    hooks.visitMark = [](ZVObjectBase*) { return &mark; };
    hooks.getProperty = [](ZVObjectBase*, RValue* out, const char* name) {
        EXPECT_STREQ(name, "toString");
        *out = Int32(1);
    };
    hooks.isCallable = [](const RValue* v) { return Value_Kind(v) == VALUE_INT32; };
    hooks.call = [](ZVObjectBase*, RValue* result, const RValue*, int argc, RValue*) {
        EXPECT_EQ(argc, 0);
        ++calls;
        Value_SetString(result, "obj");
        return 0;
    };
    ObjectRuntime_SetHooks(&hooks);
    RValue o = OfKind(VALUE_OBJECT);
    o.obj = reinterpret_cast<ZVObjectBase*>(0x80);
    EXPECT_EQ(TextOf(&o), "obj");
    EXPECT_EQ(calls, 1);
    hooks.isCallable = nullptr;
    ObjectRuntime_SetHooks(&hooks);
    EXPECT_EQ(TextOf(&o), "");
    ObjectRuntime_SetHooks(nullptr);
}

TEST(ValueConvert, TextCursorGrowsToTwiceOrToWhatIsNeeded) {
    int32_t capacity = 8;
    char* start = static_cast<char*>(Memory_Alloc(capacity, __FILE__, __LINE__, true));
    char* pos = start;
    TextCursor_Append(&pos, &start, &capacity, "abcd");
    EXPECT_EQ(capacity, 8);
    TextCursor_Append(&pos, &start, &capacity, "efgh");
    EXPECT_EQ(capacity, 16);
    TextCursor_Append(&pos, &start, &capacity, std::string(40, 'x').c_str());
    EXPECT_EQ(capacity, 50);
    EXPECT_EQ(pos - start, 48);
    EXPECT_EQ(std::string(start, 8), "abcdefgh");
    Memory_Free(start);
}

}  // namespace
