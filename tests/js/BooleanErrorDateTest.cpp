#include <cmath>

#include "JsCallFixture.h"

namespace {

using BooleanErrorTest = JsCallTest;
using DateTest = JsCallTest;

TEST_F(BooleanErrorTest, BooleansConvertAndPrint) {
    ZVObjectBase* proto = g_JsPrototypes.boolean;
    EXPECT_EQ(Text(CallOn(Get(proto, "toString"), proto)), "false");
    CallOn(Get(proto, "toString"), NewObject());
    EXPECT_EQ(Thrown(), "TypeError: Boolean.toString : object is not a Boolean");
    CallOn(Get(proto, "valueOf"), NewObject());
    EXPECT_EQ(Thrown(), "TypeError: Boolean.valueOf : object is not a Boolean");
    const RValue zero = Call(New("Boolean", {Num(0)}), "valueOf");
    EXPECT_EQ(Value_Kind(&zero), VALUE_BOOL);
    EXPECT_EQ(zero.real, 0);
    EXPECT_EQ(Text(Call(New("Boolean", {S("a")}), "toString")), "true");
    EXPECT_EQ(CallGlobal("Boolean").real, 0);
    EXPECT_EQ(Get(proto, "toString").flags, 0u);
    EXPECT_EQ(Global("Boolean").obj->Slot(0)->obj, proto);
}

TEST_F(BooleanErrorTest, ErrorTypesTheirPrototypesAndText) {
    EXPECT_EQ(Text(Call(New("TypeError", {S("bad")}), "toString")), "TypeError: bad");
    EXPECT_EQ(Text(Call(New("Error"), "toString")), "Error");
    CallOn(Get(g_JsPrototypes.error, "toString"), g_JsPrototypes.error);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    const RValue called = CallGlobal("Error", {S("x")});
    EXPECT_STREQ(called.obj->className, "Error");
    EXPECT_EQ(Text(Get(called.obj, "message")), "x");
    const RValue range = New("RangeError", {S("r")});
    EXPECT_EQ(range.obj->prototype, g_JsPrototypes.rangeError);
    EXPECT_EQ(g_JsPrototypes.rangeError->prototype, g_JsPrototypes.error);
    EXPECT_EQ(g_JsPrototypes.error->prototype, g_JsPrototypes.object);
    EXPECT_STREQ(g_JsPrototypes.rangeError->className, "[[Error]]");
    const RValue errorConstructor = Global("Error");
    EXPECT_EQ(JS_OrdinaryHasInstance(JS_FunctionOf(&errorConstructor), &range), 1);
    EXPECT_EQ(Text(Get(New("Error", {Num(1.5)}).obj, "message")), "1.50");
    EXPECT_EQ(Text(Get(New("Error", {JS_Bool(true)}).obj, "message")), "1");
    // A runtime throw builds on the prototypes installed here.
    JS_ThrowTypeErrorText("made by the runtime");
    const RValue thrown = g_JsException.pendingException;
    EXPECT_EQ(thrown.obj->prototype, g_JsPrototypes.typeError);
    EXPECT_EQ(Text(Get(thrown.obj, "callstack")), "");
    EXPECT_EQ(Thrown(), "TypeError: made by the runtime");
    for (const char* name : {"Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"}) {
        const RValue c = Global(name);
        ASSERT_EQ(Value_Kind(&c), VALUE_OBJECT) << name;
        EXPECT_EQ(c.flags, 0u);
        const RValue proto = JS_ObjectValue(c.obj->Slot(0)->obj);
        EXPECT_EQ(Text(Get(proto.obj, "name")), name);
        EXPECT_EQ(Get(proto.obj, "constructor").obj, c.obj);
    }
}

TEST_F(DateTest, MadeFromNumbersComponentsAndText) {
    auto iso = [&](std::vector<RValue> args) { return Text(Call(New("Date", args), "toISOString")); };
    EXPECT_EQ(iso({Num(0)}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(iso({Num(-1)}), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(iso({Num(2000), Num(1), Num(29)}), "2000-02-29T00:00:00.000Z");
    EXPECT_EQ(iso({Num(2020), Num(2), Num(1)}), "2020-03-01T00:00:00.000Z");
    EXPECT_EQ(iso({Num(99), Num(0)}).substr(0, 4), "1999");
    EXPECT_EQ(iso({Num(100), Num(0)}).substr(0, 4), "0100");
    EXPECT_EQ(iso({Num(2020), Num(12), Num(1)}), "2021-01-01T00:00:00.000Z");
    EXPECT_EQ(iso({Num(2020), Num(-1), Num(1)}), "2019-12-01T00:00:00.000Z");
    EXPECT_EQ(iso({S("2020-05-17")}), "2020-05-17T00:00:00.000Z");
    EXPECT_EQ(iso({S("May 17")}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(iso({Num(NAN)}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(iso({Num(1.5)}), "1970-01-01T00:00:00.001Z");
    EXPECT_EQ(iso({Num(10000), Num(0)}).substr(0, 6), "10000-");

    const RValue c = Global("Date");
    const RValue utc = CallOn(Get(c.obj, "UTC"), c.obj);
    EXPECT_EQ(Real(utc), -2208988800000.0);
    EXPECT_TRUE(std::isnan(Real(CallOn(Get(c.obj, "UTC"), c.obj, {Num(300000), Num(0)}))));
    EXPECT_EQ(std::fmod(Real(CallOn(Get(c.obj, "now"), c.obj)), 1000), 0);
    EXPECT_EQ(Get(c.obj, "UTC").flags, 0u);

    CallGlobal("Date");
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    Call(New("Date"), "getTime");
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    CallOn(Get(g_JsPrototypes.date, "toISOString"), NewObject());
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    CallOn(Get(g_JsPrototypes.date, "toISOString"), g_JsPrototypes.date);
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    // Components past the time range hold NaN; printing one ends in an error.
    Call(New("Date", {Num(275761), Num(0)}), "toISOString");
    EXPECT_EQ(Thrown(), "RangeError: Invalid time value");
}

}  // namespace
