#include "JsFixture.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"

namespace {

RValue Desc(double value, uint32_t flags) {
    RValue d = Value_Real(value);
    d.flags = flags;
    return d;
}

TEST_F(JsTest, DefineOwnPropertyFollowsTheAttributeRules) {
    ZVObjectBase* o = NewObject();
    RValue d = Desc(1, 0);
    EXPECT_EQ(JS_DefineOwnProperty(o, "a", &d, false), 1);
    // Same value and flags on a frozen property: accepted, nothing changes.
    EXPECT_EQ(JS_DefineOwnProperty(o, "a", &d, false), 1);
    struct Case {
        double value;
        uint32_t flags;
        int32_t expected;
    } cases[] = {{1, 2, 0}, {1, 1, 0}, {2, 0, 0}, {1, 4, 0}};
    for (const Case& c : cases) {
        RValue x = Desc(c.value, c.flags);
        EXPECT_EQ(JS_DefineOwnProperty(o, "a", &x, false), c.expected) << c.value << " " << c.flags;
        EXPECT_EQ(JS_DefineOwnProperty(o, "a", &x, true), c.expected == 0 ? 2 : c.expected);
    }
    // Non-configurable enumerable: dropping enumerable is accepted.
    RValue e = Desc(5, 1 | 4);
    JS_DefineOwnProperty(o, "b", &e, false);
    RValue noEnum = Desc(5, 4);
    EXPECT_EQ(JS_DefineOwnProperty(o, "b", &noEnum, false), 1);
    EXPECT_EQ(Get(o, "b").flags, 4u);
    // Not extensible: a new property is rejected.
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    RValue n = Desc(1, 7);
    EXPECT_EQ(JS_DefineOwnProperty(o, "c", &n, false), 0);
    EXPECT_EQ(JS_DefineOwnProperty(o, "c", &n, true), 2);
}

TEST_F(JsTest, UndefinedPropertiesHidePrototypesButCountAsAbsentForDefine) {
    ZVObjectBase* proto = NewObject();
    proto->AddRealProperty("p", 3, 7);
    RValue holder;
    ZVObjectBase* o = JS_NewObjectOf(&holder, proto, "Object");
    const RValue undefined = Value_Undefined();
    o->AddValueProperty("p", &undefined, 0);
    EXPECT_EQ(KindOf(o, "p"), VALUE_UNDEFINED);
    RValue d = Desc(9, 0);
    EXPECT_EQ(JS_DefineOwnProperty(o, "p", &d, false), 1);
    EXPECT_EQ(Get(o, "p").real, 9);
}

TEST_F(JsTest, CanPutConsultsOwnInheritedAndExtensible) {
    ZVObjectBase* proto = NewObject();
    proto->AddRealProperty("ro", 1, 0);
    RValue accessor = JS_ObjectValue(JS_NewAccessorObject());
    proto->AddValueProperty("acc", &accessor, 7);
    RValue holder;
    ZVObjectBase* o = JS_NewObjectOf(&holder, proto, "Object");
    EXPECT_FALSE(JS_CanPut(o, "ro"));
    EXPECT_TRUE(JS_CanPut(o, "acc"));
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    EXPECT_FALSE(JS_CanPut(o, "acc"));
    EXPECT_FALSE(JS_CanPut(o, "fresh"));
}

TEST_F(JsTest, PutKeepsAWritablePropertysBitsAndRefusesReadOnlyOnes) {
    ZVObjectBase* proto = NewObject();
    proto->AddRealProperty("inheritedReadOnly", 1, 0);
    RValue holder;
    ZVObjectBase* o = JS_NewObjectOf(&holder, proto, "Object");
    o->AddRealProperty("writable", 1, PROPERTY_WRITABLE | PROPERTY_ENUMERABLE);
    o->AddRealProperty("readOnly", 1, PROPERTY_ENUMERABLE);
    const RValue undefined = Value_Undefined();
    o->AddValueProperty("undefinedOne", &undefined, PROPERTY_WRITABLE);
    struct Case {
        const char* name;
        double expected;
        uint32_t flags;
    } cases[] = {
        {"writable", 8, PROPERTY_WRITABLE | PROPERTY_ENUMERABLE},  // the value, with the property's own bits
        {"readOnly", 1, PROPERTY_ENUMERABLE},                      // unchanged
        {"undefinedOne", 8, 7},                                    // undefined counts as absent: a new property
        {"fresh", 8, 7},
        {"inheritedReadOnly", 1, 0},  // the prototype's, and no own one made
    };
    for (const Case& c : cases) {
        const RValue eight = Value_Real(8);
        JS_Put(o, &eight, c.name, false);
        const RValue v = Get(o, c.name);
        EXPECT_EQ(v.real, c.expected) << c.name;
        EXPECT_EQ(v.flags, c.flags) << c.name;
    }
    const RValue eight = Value_Real(8);
    JS_Put(o, &eight, "readOnly", true);
    EXPECT_TRUE(g_JsException.exceptionInFlight);
}

TEST_F(JsTest, DeleteAnswersForAbsentConfigurableAndArrayElements) {
    ZVObjectBase* o = NewObject();
    o->AddRealProperty("fixed", 1, 0);
    o->AddRealProperty("loose", 1, 7);
    RValue r;
    EXPECT_TRUE(JS_Delete(o, &r, "absent", false));
    EXPECT_FALSE(JS_Delete(o, &r, "fixed", false));
    EXPECT_TRUE(JS_Delete(o, &r, "loose", false));
    EXPECT_EQ(KindOf(o, "loose"), VALUE_UNSET);
    RValue arrayValue;
    ZVObjectBase* a = JS_NewArray(&arrayValue, 3);
    for (int i = 0; i < 3; ++i) {
        const RValue v = Value_Real(i);
        JS_Array_Push(a, &v);
    }
    EXPECT_FALSE(JS_Delete(a, &r, "5", false));
    EXPECT_TRUE(JS_Delete(a, &r, "1", false));
    EXPECT_EQ(JS_ElementsOf(a)->slotCount, 3);
    EXPECT_EQ(KindOf(a, "1"), VALUE_UNDEFINED);
}

TEST_F(JsTest, StrictDeleteOfAFixedPropertyThrowsATypeError) {
    ZVObjectBase* o = NewObject();
    o->AddRealProperty("fixed", 1, 0);
    RValue r;
    EXPECT_FALSE(JS_Delete(o, &r, "fixed", true));
    EXPECT_NE(errors.Only().find("TypeError: Trying to delete a non-configurable variable in a strict mode script."),
              std::string::npos);
}

TEST_F(JsTest, NewObjectPairsAndAccessorLiterals) {
    RValue args[4] = {Str("a"), Value_Real(1), Str("a"), Value_Real(2)};
    RValue o = Value_Undefined();
    F_JS_NewObject(&o, nullptr, nullptr, 4, args);
    const RValue a = Get(o.obj, "a");
    EXPECT_EQ(a.real, 2);
    EXPECT_EQ(a.flags, 7u);
    RValue odd = Value_Undefined();
    F_JS_NewObject(&odd, nullptr, nullptr, 1, args);
    EXPECT_EQ(KindOf(odd.obj, "a"), VALUE_UNDEFINED);
    for (RValue& v : args) Value_Release(&v);
}

TEST_F(JsTest, DescriptorsConvertBothWays) {
    ZVObjectBase* d = NewObject();
    d->AddBoolProperty("enumerable", true, 7);
    RValue desc;
    const RValue dv = JS_ObjectValue(d);
    EXPECT_EQ(JS_ToPropertyDescriptor(&desc, &dv), 0);
    EXPECT_EQ(Value_Kind(&desc), VALUE_UNDEFINED);
    EXPECT_EQ(desc.flags, 1u);
    // get together with value is invalid; get: undefined alone is valid.
    ZVObjectBase* bad = NewObject();
    bad->AddRealProperty("value", 1, 7);
    const RValue undefined = Value_Undefined();
    bad->AddValueProperty("get", &undefined, 7);
    const RValue bv = JS_ObjectValue(bad);
    EXPECT_EQ(JS_ToPropertyDescriptor(&desc, &bv), 1);
    ZVObjectBase* getOnly = NewObject();
    getOnly->AddValueProperty("get", &undefined, 7);
    const RValue gv = JS_ObjectValue(getOnly);
    EXPECT_EQ(JS_ToPropertyDescriptor(&desc, &gv), 0);
    EXPECT_NE(JS_AccessorOf(&desc), nullptr);
    // From a data descriptor: value, writable, enumerable, configurable.
    RValue back;
    RValue data = Desc(4, 4 | 2);
    JS_FromPropertyDescriptor(&back, &data);
    EXPECT_EQ(Get(back.obj, "value").real, 4);
    EXPECT_EQ(Get(back.obj, "writable").real, 1);
    EXPECT_EQ(Get(back.obj, "enumerable").real, 0);
    EXPECT_EQ(Get(back.obj, "configurable").real, 1);
    RValue none = Value_Undefined();
    JS_FromPropertyDescriptor(&back, &none);
    EXPECT_EQ(Value_Kind(&back), VALUE_UNDEFINED);
}

TEST_F(JsTest, CyclicPrototypeChainsEndInsteadOfLooping) {
    ZVObjectBase* a = NewObject();
    ZVObjectBase* b = NewObject();
    a->prototype = b;
    b->prototype = a;
    const RValue missing = Get(a, "missing");
    EXPECT_TRUE(JS_IsUnset(&missing));
    EXPECT_TRUE(JS_CanPut(a, "missing"));
    RValue v = JS_ObjectValue(a);
    RValue text = JS_Unset();
    EXPECT_EQ(F_JS_ToString(&text, &v), 1);  // neither method is found
    a->prototype = nullptr;
}

}  // namespace
