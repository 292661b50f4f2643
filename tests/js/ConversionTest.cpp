#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "JsFixture.h"
#include "core/JsNumber.h"
#include "js/JsConvert.h"
#include "core/String.h"
#include "js/JsDate.h"
#include "js/JsFunction.h"
#include "js/JsUtf16.h"

namespace {

std::string NumberText(double d) {
    char buffer[JS_NUMBER_TEXT_BYTES];
    JS_NumberText(buffer, d);
    return buffer;
}

TEST(JsNumberText, EveryClassOfDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e21, "1e+21"}, {1e20, "100000000000000000000"}, {1.5e21, "1500000000000000000000"},
        {1.2345e25, "1.2345e+25"}, {1e-7, "1e-7"}, {1.5e-7, "1.5e-7"}, {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"}, {0.1 + 0.2, "0.30000000000000004"}, {1.0 / 3, "0.3333333333333333"},
        {9007199254740992.0, "9007199254740992"}, {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"}, {-0.5, "-0.5"}, {-0.0, "0"},
        {100, "100"}, {123.456, "123.456"}, {NAN, "NaN"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
    char tiny[8];
    EXPECT_EQ(JS_NumberText(tiny, 1.5, sizeof tiny), nullptr);
}

TEST(JsNumberText, RadixDigitsAndWhiteSpace) {
    char out[64];
    JS_IntegerToRadixText(out, 255, 16, sizeof out);
    EXPECT_STREQ(out, "ff");
    JS_IntegerToRadixText(out, 0, 7, sizeof out);
    EXPECT_STREQ(out, "0");
    JS_FractionToRadixText(out, 0.5, 2, sizeof out);
    EXPECT_STREQ(out, "1");
    JS_FractionToRadixText(out, 0.1, 3, sizeof out);  // never ends: stops at the buffer
    EXPECT_EQ(std::strlen(out), sizeof out - 1);
    EXPECT_EQ(JS_DigitValue('F', 16), 15);
    EXPECT_EQ(JS_DigitValue('g', 16), -1);
    EXPECT_EQ(JS_DigitValue('7', 8), 7);
    EXPECT_EQ(JS_DigitValue('7', 7), -1);
    for (int32_t c : {0x2029, 0x3000, 0xFEFF, 0x200B, 0x0903}) EXPECT_TRUE(JS_IsWhiteSpace(c)) << c;
    for (int32_t c : {0x0085, 0x001C, 0x110000}) EXPECT_FALSE(JS_IsWhiteSpace(c)) << c;
}

TEST(JsNumberConversions, IntegerForms) {
    struct Case {
        double in, int32, uint32, integer;
    } cases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0, 2147483648.0},
        {4294967295.0, -1, 4294967295.0, 4294967295.0},
        {-1.5, -1, 4294967295.0, -1},
        {1e19, 0, 0, 1e19},
        {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const RValue v = Value_Real(c.in);
        RValue out = Value_Undefined();
        F_JS_ToInt32(&out, &v);
        EXPECT_EQ(out.real, c.int32) << c.in;
        F_JS_ToUint32(&out, &v);
        EXPECT_EQ(out.real, c.uint32) << c.in;
        EXPECT_EQ(F_JS_ToInteger(&v), c.integer) << c.in;
    }
    const RValue half = Value_Real(-0.5);
    EXPECT_TRUE(std::signbit(F_JS_ToInteger(&half)));
}

TEST_F(JsTest, TypeOfAndToBooleanTables) {
    RValue fn = JS_ObjectValue(JS_NewNativeFunction(nullptr, 0, false));
    RValue obj = JS_ObjectValue(NewObject());
    RValue s = Str("0"), empty = Str("");
    RValue i64;
    i64.i64 = 3;
    i64.flags = 0;
    i64.kind = VALUE_INT64;
    RValue nul;
    nul.kind = VALUE_NULL;
    nul.real = 0;
    struct Case {
        RValue value;
        const char* type;
    } types[] = {{Value_Real(1), "number"}, {s, "string"},    {JS_Unset(), "undefined"}, {fn, "function"},
                 {obj, "object"},           {nul, "object"}, {JS_Bool(true), "boolean"}, {i64, "number"}};
    for (Case& c : types) {
        RValue out = Value_Undefined();
        F_JS_TypeOf(&out, nullptr, nullptr, 1, &c.value);
        EXPECT_EQ(Text(out), c.type);
        Value_Release(&out);
    }
    EXPECT_TRUE(JS_ToBooleanValue(&s));
    EXPECT_FALSE(JS_ToBooleanValue(&empty));
    const RValue negZero = Value_Real(-0.0), nan = Value_Real(NAN);
    EXPECT_FALSE(JS_ToBooleanValue(&negZero));
    EXPECT_FALSE(JS_ToBooleanValue(&nan));
    EXPECT_TRUE(JS_ToBooleanValue(&obj));
    Value_Release(&s);
    Value_Release(&empty);
}

TEST_F(JsTest, ToStringRunsToStringThenValueOf) {
    RValue obj = JS_ObjectValue(NewObject());
    RValue out = JS_Unset();
    EXPECT_EQ(F_JS_ToString(&out, &obj), 0);
    EXPECT_EQ(Text(out), "[object Object]");
    Value_Release(&out);
    // toString not callable, valueOf answering 5: "5".
    ZVObjectBase* o = NewObject();
    o->AddRealProperty("toString", 1, 7);
    RValue five = JS_ObjectValue(JS_NewNativeFunction(
        [](RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = Value_Real(5); }, 0, false));
    o->AddValueProperty("valueOf", &five, 7);
    RValue ov = JS_ObjectValue(o);
    EXPECT_EQ(F_JS_ToString(&out, &ov), 0);
    EXPECT_EQ(Text(out), "5");
    Value_Release(&out);
    RValue number = JS_Unset();
    EXPECT_EQ(F_JS_ToNumber(&number, &ov), 0);
    EXPECT_EQ(number.real, 5);
    // Wrappers: ToObject of a number, a bool; undefined refuses.
    RValue wrapped = Value_Undefined();
    const RValue t = JS_Bool(true);
    EXPECT_EQ(F_JS_ToObject(&wrapped, &t), 0);
    EXPECT_STREQ(wrapped.obj->className, "Boolean");
    EXPECT_EQ(Get(wrapped.obj, "[[PrimitiveValue]]").real, 1);
    F_JS_ObjectToString(&out, JS_AsInstance(wrapped.obj), nullptr, 0, nullptr);
    EXPECT_EQ(Text(out), "[object Boolean]");
    Value_Release(&out);
    const RValue undefined = Value_Undefined();
    EXPECT_EQ(F_JS_ToObject(&wrapped, &undefined), 1);
}

TEST_F(JsTest, StrictEqualityAndSameValue) {
    const RValue one = Value_Real(1), t = JS_Bool(true), nan = Value_Real(NAN), pz = Value_Real(0),
                 nz = Value_Real(-0.0), undefined = Value_Undefined();
    RValue i5;
    i5.i32 = 5;
    i5.flags = 0;
    i5.kind = VALUE_INT32;
    const RValue r5 = Value_Real(5);
    RValue nul;
    nul.kind = VALUE_NULL;
    EXPECT_TRUE(JS_StrictEqualsValue(&one, &t));
    EXPECT_TRUE(JS_StrictEqualsValue(&t, &one));
    EXPECT_TRUE(JS_StrictEqualsValue(&i5, &r5));
    EXPECT_FALSE(JS_StrictEqualsValue(&nan, &nan));
    EXPECT_TRUE(JS_StrictEqualsValue(&pz, &nz));
    EXPECT_FALSE(JS_StrictEqualsValue(&undefined, &nul));
    RValue a = Str("ab"), b = Str("ab");
    EXPECT_TRUE(JS_StrictEqualsValue(&a, &b));
    EXPECT_FALSE(JS_SameValue(&nan, &nan));
    EXPECT_TRUE(JS_SameValue(&pz, &nz));
    Value_Release(&a);
    Value_Release(&b);
}

TEST(JsUtf16, SurrogatesAndMalformedText) {
    C_UTF16String s("A\xF0\x9F\x98\x80");
    ASSERT_EQ(s.length, 3);
    EXPECT_EQ(s.units[1], 0xD83D);
    EXPECT_EQ(s.units[2], 0xDE00);
    RValue v;
    Value_MakeString(&v, "A\xF0\x9F\x98\x80");
    EXPECT_EQ(JS_StringCodeUnitAt(&v, 1), 0xD83D);
    EXPECT_EQ(JS_StringCodeUnitAt(&v, 2), 0xDE00);
    EXPECT_EQ(JS_StringCodeUnitAt(&v, 3), 0);
    EXPECT_EQ(JS_StringCodeUnitAt(&v, -1), 0);
    RValue half = Value_Undefined();
    s.SubstringToValue(&half, 0, 2);
    EXPECT_STREQ(JS_TextOf(&half), "A\xED\xA0\xBD");
    C_UTF16String empty("");
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.units, nullptr);
    EXPECT_EQ(empty.IndexOf(empty, 0), 0);
    C_UTF16String cyrillic("\xD0\x96");
    EXPECT_EQ(cyrillic.length, 1);
    EXPECT_EQ(cyrillic.units[0], 0x0416);
    // A lead byte cut short by the terminator stops there.
    C_UTF16String cut("\xF0\x9F");
    EXPECT_EQ(cut.length, 1);
    Value_Release(&v);
    Value_Release(&half);
}

TEST_F(JsTest, DatesComputeInUtc) {
    auto parse = [](const char* text) {
        RValue arg;
        Value_MakeString(&arg, text);
        RValue out = Value_Undefined();
        F_JS_DateParse(&out, nullptr, nullptr, 1, &arg);
        Value_Release(&arg);
        return out.real;
    };
    EXPECT_EQ(parse(""), 0);
    EXPECT_EQ(parse("abc"), 0);
    EXPECT_EQ(parse("2000"), 946684800000.0);
    EXPECT_EQ(parse("2000-03-01"), 951868800000.0);
    // Milliseconds follow the seconds after a colon; the offset after them.
    EXPECT_EQ(parse("2000-01-01T12:00:00:000+02:00"), 946720800000.0);
    EXPECT_EQ(parse("2000-01-01T10:00:00:000Z"), 946720800000.0);
    // A text an hour ahead of UTC is an hour later in UTC.
    EXPECT_EQ(parse("2020-05-17T10:20:30:250+01:00"), parse("2020-05-17T09:20:30") + 250);
    // Written after the seconds, with no milliseconds, the offset is not read.
    EXPECT_EQ(parse("2000-01-01T12:00:00+02:00"), parse("2000-01-01T12:00:00"));
    EXPECT_EQ(parse("2015-1"), parse("2015"));
    auto utc = [](std::vector<double> parts) {
        std::vector<RValue> args;
        for (double p : parts) args.push_back(Value_Real(p));
        RValue out = Value_Undefined();
        F_JS_DateUTC(&out, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        return out.real;
    };
    EXPECT_EQ(utc({}), -2208988800000.0);
    EXPECT_EQ(utc({2016, 1, 14}), 1455408000000.0);
    EXPECT_EQ(utc({2000, 10, 1}), 973036800000.0);
    EXPECT_EQ(utc({99, 0}), utc({1999, 0}));
    EXPECT_EQ(JS_MakeDay(2000, -1, 1), 10926);
    EXPECT_EQ(JS_MakeDay(2000, 12, 1), JS_MakeDay(2001, 0, 1));
    EXPECT_EQ(JS_MakeTime(0, 0, 0, -0.5), -1);
    EXPECT_EQ(JS_TimeClip(-1.5), -2);
    EXPECT_EQ(JS_YearFromTime(-1), 1969);
    EXPECT_EQ(JS_MonthFromTime(-1), 11);
    EXPECT_EQ(JS_DateFromTime(-1), 31);
    EXPECT_TRUE(std::isnan(JS_TimeClip(8.64e15 + 2)));
    EXPECT_EQ(JS_YearFromTime(8.64e15), 275760);
    RValue big[2] = {Value_Real(275761), Value_Real(0)};
    RValue date = Value_Undefined();
    JS_DateConstruct(&date, nullptr, nullptr, 2, big);
    EXPECT_TRUE(std::isnan(Get(date.obj, "[[PrimitiveValue]]").real));
    EXPECT_STREQ(date.obj->className, "Date");
}

}  // namespace
