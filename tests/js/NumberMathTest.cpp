#include <bit>
#include <cmath>
#include <cstdio>

#include "JsCallFixture.h"
#include "js/JsMath.h"

namespace {

using NumberTest = JsCallTest;
using MathTest = JsCallTest;

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

TEST_F(NumberTest, CalledAndConstructed) {
    EXPECT_EQ(Bits(Real(CallGlobal("Number"))), Bits(0.0));
    EXPECT_EQ(Real(CallGlobal("Number", {S("  12  ")})), 12);
    EXPECT_EQ(Real(CallGlobal("Number", {S("0x1f")})), 31);
    EXPECT_TRUE(std::isnan(Real(CallGlobal("Number", {Undef()}))));
    RValue nul = Value_Undefined();
    nul.kind = VALUE_NULL;
    EXPECT_EQ(Real(CallGlobal("Number", {nul})), 0);
    const RValue five = New("Number", {Num(5)});
    EXPECT_STREQ(five.obj->className, "Number");
    EXPECT_EQ(Real(Call(five, "valueOf")), 5);
    EXPECT_EQ(Get(New("Number").obj, "[[PrimitiveValue]]").real, 0);
    EXPECT_EQ(Real(CallOn(Get(g_JsPrototypes.number, "valueOf"), g_JsPrototypes.number)), 0);
    CallOn(Get(g_JsPrototypes.number, "valueOf"), New("String", {S("a")}).obj);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // An object with no primitive value.
    ZVObjectBase* odd = NewObject();
    const RValue valueOf = Get(g_JsPrototypes.object, "valueOf");
    JS_AddProperty(odd, "toString", &valueOf, 6);
    CallGlobal("Number", {JS_ObjectValue(odd)});
    EXPECT_EQ(Thrown(), "TypeError: Could not convert to a number");

    const RValue c = Global("Number");
    EXPECT_EQ(Bits(Get(c.obj, "MIN_VALUE").real), 1u);
    EXPECT_EQ(Bits(Get(c.obj, "MAX_VALUE").real), 0x7FEFFFFFFFFFFFFFu);
    EXPECT_EQ(Bits(Get(c.obj, "NaN").real), 0x7FFFFFFFFFFFFFFFu);
    EXPECT_EQ(Get(c.obj, "POSITIVE_INFINITY").real, INFINITY);
    EXPECT_EQ(Get(c.obj, "NEGATIVE_INFINITY").flags, 0u);
    EXPECT_EQ(c.obj->prototype, g_JsPrototypes.object);
    EXPECT_EQ(c.obj->Slot(0)->obj, g_JsPrototypes.number);
}

TEST_F(NumberTest, TextInRadicesAndFormats) {
    const struct {
        double x;
        const char* method;
        std::vector<RValue> args;
        const char* expected;
    } cases[] = {
        {255, "toString", {Value_Real(16)}, "ff"},
        {255, "toString", {Value_Real(2)}, "11111111"},
        {-255, "toString", {Value_Real(36)}, "-73"},
        {0.5, "toString", {Value_Real(2)}, "0.1"},
        {-0.5, "toString", {Value_Real(2)}, "-0.1"},
        {-1.5, "toString", {Value_Real(2)}, "-1.1"},
        {0, "toString", {Value_Real(2)}, "0"},
        {-0.0, "toString", {Value_Real(2)}, "0"},
        {NAN, "toString", {Value_Real(2)}, "NaN"},
        {-INFINITY, "toString", {Value_Real(16)}, "-Infinity"},
        {10, "toString", {Value_Real(10)}, "10"},
        {10, "toString", {}, "10"},
        {10, "toString", {Value_Undefined()}, "10"},
        {255, "toString", {Value_Real(16.9)}, "ff"},
        {1.5, "toLocaleString", {}, "1.5"},
        {2.5, "toFixed", {Value_Real(0)}, "2"},
        {1.25, "toFixed", {Value_Real(1)}, "1.2"},
        {1e21, "toFixed", {Value_Real(2)}, "1e+21"},
        {-1e21, "toFixed", {Value_Real(2)}, "-1e+21"},
        {NAN, "toFixed", {Value_Real(2)}, "NaN"},
        {1, "toFixed", {Value_Real(20)}, "1.00000000000000000000"},
        {123.456, "toExponential", {}, "1.23456e+02"},
        {123.456, "toExponential", {Value_Real(0)}, "1e+02"},
        {INFINITY, "toExponential", {Value_Real(2)}, "Infinity"},
        {5, "toPrecision", {Value_Real(3)}, "5.00"},
        {-5, "toPrecision", {Value_Real(3)}, "-5.0"},
        {123, "toPrecision", {Value_Real(5)}, "123.00"},
        {1.5, "toPrecision", {Value_Real(3)}, "1.5"},
        {1.5, "toPrecision", {Value_Real(1)}, "2"},
        {0.1, "toPrecision", {}, "0.1"},
        {0.1, "toPrecision", {Value_Undefined()}, "0.1"},
    };
    for (const auto& c : cases) {
        char label[64];
        std::snprintf(label, sizeof label, "%g.%s", c.x, c.method);
        EXPECT_EQ(Text(Call(Num(c.x), c.method, c.args)), c.expected) << label;
        EXPECT_EQ(Thrown(), "") << label;
    }
    const struct {
        const char* method;
        double argument;
        const char* error;
    } errors[] = {
        {"toString", 1, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {"toString", 37, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {"toString", NAN, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {"toString", 1e10, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {"toFixed", -1, "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {"toFixed", 21, "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {"toExponential", 21, "RangeError: Number.prototype.toExponential fraction digits should be >= 1 and <= 20"},
        {"toPrecision", 0, "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
        {"toPrecision", 21, "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
    };
    for (const auto& e : errors) {
        Call(Num(1), e.method, {Num(e.argument)});
        EXPECT_EQ(Thrown(), e.error) << e.method << " " << e.argument;
    }
    CallOn(Get(g_JsPrototypes.number, "toString"), NewObject());
    EXPECT_EQ(Thrown(), "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number.");
    // An odd radix may never end a fraction: the text stops at its buffer.
    EXPECT_LT(Text(Call(Num(0.1), "toString", {Num(3)})).size(), 1280u);
}

TEST_F(MathTest, ConstantsAndFunctionsAtTheirSpecialValues) {
    const RValue math = Global("Math");
    ASSERT_EQ(Value_Kind(&math), VALUE_OBJECT);
    EXPECT_STREQ(math.obj->className, "Math");
    EXPECT_EQ(Bits(Get(math.obj, "PI").real), 0x400921FB54442D18u);
    EXPECT_EQ(Bits(Get(math.obj, "SQRT1_2").real), 0x3FE6A09E667F3BCDu);
    EXPECT_EQ(Get(math.obj, "PI").flags, 0u);
    auto call = [&](const char* name, std::vector<RValue> args) { return Real(CallOn(Get(math.obj, name), math.obj, args)); };
    EXPECT_TRUE(std::isnan(call("abs", {})));
    EXPECT_EQ(Bits(call("abs", {Num(-0.0)})), Bits(0.0));
    EXPECT_EQ(call("abs", {S("-3")}), 3);
    EXPECT_EQ(call("abs", {Num(-INFINITY)}), INFINITY);
    EXPECT_TRUE(std::isnan(call("sqrt", {Num(NAN)})));
    EXPECT_TRUE(std::isnan(call("acos", {Num(2)})));
    EXPECT_EQ(call("log", {Num(0)}), -INFINITY);
    EXPECT_EQ(call("floor", {Num(-0.5)}), -1);
    EXPECT_EQ(Bits(call("ceil", {Num(-0.5)})), Bits(-0.0));
    EXPECT_EQ(call("exp", {Num(-INFINITY)}), 0);
    EXPECT_EQ(call("max", {}), -INFINITY);
    EXPECT_EQ(call("min", {}), INFINITY);
    EXPECT_TRUE(std::isnan(call("max", {Num(1), Num(NAN), Num(3)})));
    EXPECT_EQ(call("max", {Num(INFINITY), Num(1)}), INFINITY);
    EXPECT_EQ(call("max", {S("5"), Num(2)}), 5);
    EXPECT_EQ(Bits(call("max", {Num(-0.0), Num(0.0)})), Bits(-0.0));
    EXPECT_EQ(Bits(call("max", {Num(0.0), Num(-0.0)})), Bits(0.0));
    EXPECT_EQ(call("pow", {Num(NAN), Num(0)}), 1);
    EXPECT_TRUE(std::isnan(call("pow", {Num(1), Num(INFINITY)})));
    EXPECT_TRUE(std::isnan(call("pow", {Num(-8), Num(1.0 / 3)})));
    EXPECT_EQ(call("pow", {Num(-2), Num(3)}), -8);
    EXPECT_EQ(call("pow", {Num(-0.0), Num(-3)}), -INFINITY);
    EXPECT_TRUE(std::isnan(call("pow", {Num(2)})));
    EXPECT_TRUE(std::isnan(call("pow", {Num(-2), Num(2147483648.0)})));
    EXPECT_EQ(call("pow", {Num(0.5), Num(-INFINITY)}), INFINITY);
    EXPECT_EQ(Bits(call("pow", {Num(-INFINITY), Num(-3)})), Bits(-0.0));
    EXPECT_EQ(call("round", {Num(2.5)}), 2);
    EXPECT_EQ(call("round", {Num(3.5)}), 4);
    EXPECT_EQ(call("round", {Num(-2.5)}), -2);
    EXPECT_EQ(call("round", {Num(2.6)}), 3);
    EXPECT_EQ(Bits(call("round", {Num(-0.4)})), Bits(0.0));
    EXPECT_EQ(call("round", {Num(3000000000.4)}), 3000000000.0);
    EXPECT_TRUE(std::isnan(call("atan2", {Num(1)})));
    EXPECT_EQ(call("atan2", {Num(0), Num(-0.0)}), std::atan2(0.0, -0.0));
    const double r = call("random", {});
    EXPECT_TRUE(r >= 0 && r < 1);
    for (const char* name : {"abs", "max", "pow", "random", "tan"}) {
        const RValue f = Get(math.obj, name);
        EXPECT_EQ(Get(f.obj, "length").real, 0) << name;
        EXPECT_EQ(f.flags, 0u) << name;
    }
    // An object whose valueOf gives 0, and one with no primitive at all.
    ZVObjectBase* zero = NewObject();
    const RValue zeroValue = Num(0);
    const RValue objectValueOf = Get(g_JsPrototypes.object, "valueOf");
    EXPECT_EQ(call("sin", {JS_ObjectValue(New("Number", {zeroValue}).obj)}), 0);
    JS_AddProperty(zero, "toString", &objectValueOf, 6);
    call("sin", {JS_ObjectValue(zero)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

}  // namespace
