#include "core/JsNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/ObjectRuntime.h"
#include "core/Utf8.h"
#include "core/ValueTestUtil.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct TextCase {
    const char* text;
    double expected;  // NaN means "no number"
};

TEST(JsNumber, StringGrammar) {
    const TextCase cases[] = {
        {"", 0},           {"  \t\n", 0},      {" 12 ", 12},        {"12px", NAN},    {"1 2", NAN},
        {"+-1", NAN},      {".", NAN},         {"e5", NAN},         {"0x1A", 26},     {"0X1a", 26},
        {"0x", NAN},       {"0xG", NAN},       {"0x1G", NAN},       {"-0x10", NAN},   {"+0x10", NAN},
        {"1X5", NAN},      {"0x7FFFFFFF", 2147483647.0},            {"0xFFFFFFFF", -1}, {"0x100000000", 0},
        {"+Infinity", INF}, {" -Infinity ", -INF}, {"Infinity", INF}, {"infinity", NAN}, {"INFINITY", NAN},
        {"Infinityx", NAN}, {"1e400", INF},    {".5", 0.5},         {"5.", 5},        {"1e3", 1000},
        {"1d3", 1000},     {"1D3", 1000},      {"1e", NAN},         {"1e+", NAN},     {"-1e400", -INF},
        {"0.1", 0.1},      {"-2.5e-3", -0.0025}, {"\xC2\xA0" "7\xE2\x80\xA8", 7}, {"\xEF\xBB\xBF" "3", 3},
        {"nan", NAN},      {"inf", NAN},       {"0x1p3", NAN},      {"\xC2", NAN},
    };
    for (const TextCase& c : cases) {
        const double got = JS_StringToNumber(c.text);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << "\" gave " << got;
        else
            EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
    }
}

TEST(JsNumber, SignedZeros) {
    EXPECT_TRUE(std::signbit(JS_StringToNumber("-0")));
    EXPECT_FALSE(std::signbit(JS_StringToNumber("-1e-400")));
    EXPECT_EQ(JS_StringToNumber("-1e-400"), 0.0);
}

TEST(JsNumber, ValuesByKind) {
    RValue out = OfKind(VALUE_UNSET);
    RValue undefined = Value_Undefined();
    EXPECT_EQ(F_JS_ToNumber(&out, &undefined), 0);
    EXPECT_EQ(std::bit_cast<uint64_t>(out.real), 0x7FFFFFFFFFFFFFFFu);

    const RValue numbers[][2] = {
        {OfKind(VALUE_NULL), Value_Real(0)}, {Bool(1), Value_Real(1)}, {Int32(5), Value_Real(5)},
        {Int64(-7), Value_Real(-7)},
    };
    for (const auto& c : numbers) {
        out = OfKind(VALUE_UNSET);
        EXPECT_EQ(F_JS_ToNumber(&out, &c[0]), 0);
        EXPECT_EQ(Value_Kind(&out), VALUE_REAL);
        EXPECT_EQ(out.real, c[1].real);
    }

    RValue s = Str("0x10");
    EXPECT_EQ(F_JS_ToNumber(&out, &s), 0);
    EXPECT_EQ(out.real, 16);
    Value_Release(&s);

    for (uint32_t k : {VALUE_ARRAY, VALUE_PTR, VALUE_VEC3, VALUE_ACCESSOR, VALUE_ITERATOR, VALUE_UNSET}) {
        out = Value_Real(42);
        RValue v = OfKind(k);
        EXPECT_EQ(F_JS_ToNumber(&out, &v), 0);
        EXPECT_EQ(out.real, 42) << k;
    }
}

TEST(JsNumber, ObjectsGoThroughTheirPrimitive) {
    RValue object = OfKind(VALUE_OBJECT);
    object.obj = reinterpret_cast<ZVObjectBase*>(0x100);
    RValue out = Value_Real(42);
    EXPECT_EQ(F_JS_ToNumber(&out, &object), 1);  // no object runtime: no primitive
    EXPECT_EQ(out.real, 42);

    ObjectRuntimeHooks hooks{};
    hooks.toPrimitive = [](RValue* primitive, const RValue*, int hint) {
        EXPECT_EQ(hint, 0);
        Value_MakeString(primitive, "42");
        return 0;
    };
    ObjectRuntime_SetHooks(&hooks);
    EXPECT_EQ(F_JS_ToNumber(&out, &object), 0);
    EXPECT_EQ(out.real, 42);
    hooks.toPrimitive = [](RValue*, const RValue*, int) { return 2; };
    ObjectRuntime_SetHooks(&hooks);
    out = Value_Real(1);
    EXPECT_EQ(F_JS_ToNumber(&out, &object), 2);
    EXPECT_EQ(out.real, 1);
    ObjectRuntime_SetHooks(nullptr);
}

TEST(JsNumber, WhiteSpaceClasses) {
    for (int32_t c : {9, 10, 11, 12, 13, 32, 0xA0, 0x2028, 0x2029, 0x3000, 0xFEFF, 0x0903, 0xE000, 0xD800})
        EXPECT_TRUE(JS_IsWhiteSpace(c)) << std::hex << c;
    for (int32_t c : {0, 0x61, 0x30, 0x7F, 0x85, 0x9F, 0x4E00, 0x0301, 0x10FFFF + 5})
        EXPECT_FALSE(JS_IsWhiteSpace(c)) << std::hex << c;
}

TEST(Utf8, DecodesOneToThreeBytesAndStopsAtTheEnd) {
    const char* p = "a\xC3\xA9\xE2\x82\xAC";
    EXPECT_EQ(String_DecodeUtf8Char(&p), 'a');
    EXPECT_EQ(String_DecodeUtf8Char(&p), 0xE9);
    EXPECT_EQ(String_DecodeUtf8Char(&p), 0x20AC);
    EXPECT_EQ(String_DecodeUtf8Char(&p), 0);
    EXPECT_EQ(*p, '\0');
    const char* cut = "\xE2\x82";
    EXPECT_EQ(String_DecodeUtf8Char(&cut), 0);
    EXPECT_EQ(*cut, '\0');
}

}  // namespace

namespace {
struct IntegerCase {
    RValue value;
    double toInteger, toInt32, toUint32;
};

double Int32Of(const RValue& v) {
    RValue out = OfKind(VALUE_UNSET);
    EXPECT_EQ(F_JS_ToInt32(&out, &v), 0);
    EXPECT_EQ(Value_Kind(&out), VALUE_REAL);
    return out.real;
}

double Uint32Of(const RValue& v) {
    RValue out = OfKind(VALUE_UNSET);
    EXPECT_EQ(F_JS_ToUint32(&out, &v), 0);
    EXPECT_EQ(Value_Kind(&out), VALUE_REAL);
    return out.real;
}
}  // namespace

TEST(JsNumber, IntegerConversions) {
    const double two63 = 9223372036854775808.0;
    const IntegerCase cases[] = {
        {Value_Real(2147483648.0), 2147483648.0, -2147483648.0, 2147483648.0},
        {Value_Real(4294967295.0), 4294967295.0, -1, 4294967295.0},
        {Value_Real(4294967296.0 + 5), 4294967301.0, 5, 5},
        {Value_Real(-1.5), -1, -1, 4294967295.0},
        {Value_Real(-1), -1, -1, 4294967295.0},
        {Value_Real(-2.7), -2, -2, 4294967294.0},
        {Value_Real(1e19), 1e19, 0, 0},
        {Value_Real(two63), two63, 0, 0},
        {Value_Real(-two63), -two63, 0, 0},
        {Value_Real(-4294967296.0 * 2 - 3), -8589934595.0, -3, 4294967293.0},
        {Value_Real(INF), INF, 0, 0},
        {Value_Real(-INF), -INF, 0, 0},
        {Value_Real(NAN), 0, 0, 0},
        {Value_Undefined(), 0, 0, 0},
        {OfKind(VALUE_NULL), 0, 0, 0},
        {Bool(1), 1, 1, 1},
        {Int32(-7), -7, -7, 4294967289.0},
        {Int64(int64_t{1} << 40 | 9), 1099511627785.0, 9, 9},
        // Kinds without a number read as 0.
        {OfKind(VALUE_ARRAY), 0, 0, 0},
        {OfKind(VALUE_PTR), 0, 0, 0},
        {OfKind(VALUE_ACCESSOR), 0, 0, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.value.real);
        EXPECT_EQ(F_JS_ToInteger(&c.value), c.toInteger);
        EXPECT_EQ(Int32Of(c.value), c.toInt32);
        EXPECT_EQ(Uint32Of(c.value), c.toUint32);
    }
    RValue text = Str(" 0x1F ");
    EXPECT_EQ(F_JS_ToInteger(&text), 31);
    EXPECT_EQ(Int32Of(text), 31);
    Value_Release(&text);
    text = Str("-3000000000.9");
    EXPECT_EQ(F_JS_ToInteger(&text), -3000000000.0);
    EXPECT_EQ(Int32Of(text), 1294967296);
    EXPECT_EQ(Uint32Of(text), 1294967296);
    Value_Release(&text);
}

TEST(JsNumber, IntegerConversionsKeepTheSignOfZero) {
    const RValue negativeHalf = Value_Real(-0.5), negativeZero = Value_Real(-0.0);
    EXPECT_TRUE(std::signbit(F_JS_ToInteger(&negativeHalf)));
    EXPECT_TRUE(std::signbit(F_JS_ToInteger(&negativeZero)));
    // The 32-bit forms give +0 for every zero.
    for (const RValue* v : {&negativeHalf, &negativeZero}) {
        EXPECT_FALSE(std::signbit(Int32Of(*v)));
        EXPECT_FALSE(std::signbit(Uint32Of(*v)));
    }
}

TEST(JsNumber, IntegerConversionsPassObjectStatusesThrough) {
    RValue object = OfKind(VALUE_OBJECT);
    object.obj = reinterpret_cast<ZVObjectBase*>(0x100);
    ObjectRuntimeHooks hooks{};
    for (int status : {1, 2}) {
        hooks.toPrimitive = status == 1 ? +[](RValue*, const RValue*, int) { return 1; }
                                        : +[](RValue*, const RValue*, int) { return 2; };
        ObjectRuntime_SetHooks(&hooks);
        RValue out = Value_Real(42);
        EXPECT_EQ(F_JS_ToInt32(&out, &object), status);
        EXPECT_EQ(out.real, 42);
        EXPECT_EQ(F_JS_ToUint32(&out, &object), status);
        EXPECT_EQ(out.real, 42);
        EXPECT_EQ(F_JS_ToInteger(&object), 0);
    }
    hooks.toPrimitive = [](RValue* primitive, const RValue*, int) {
        Value_MakeString(primitive, "-1.9");
        return 0;
    };
    ObjectRuntime_SetHooks(&hooks);
    RValue out = OfKind(VALUE_UNSET);
    EXPECT_EQ(F_JS_ToUint32(&out, &object), 0);
    EXPECT_EQ(out.real, 4294967295.0);
    EXPECT_EQ(F_JS_ToInteger(&object), -1);
    ObjectRuntime_SetHooks(nullptr);
}
