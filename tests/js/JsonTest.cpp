// Script objects written as JSON (enumerable own properties only, nested
// objects as members) and parsed JSON made script objects and arrays.
#include <json-c/json.h>

#include <string>

#include "JsFixture.h"
#include "js/JsFunction.h"
#include "js/JsJson.h"

namespace {

// What the JSON writer of the built-ins does for these kinds; objects go
// back to the runtime.
json_object* WriteValue(const RValue* v, int32_t depth) {
    switch (Value_Kind(v)) {
        case VALUE_REAL: return json_object_new_double(v->real);
        case VALUE_STRING: return json_object_new_string(JS_TextOf(v));
        case VALUE_BOOL: return json_object_new_boolean(v->real > 0.5);
        case VALUE_OBJECT: return depth > 16 ? nullptr : JS_ObjectToJson(v, depth);
        default: return nullptr;
    }
}

class JsonTest : public JsTest {
protected:
    void SetUp() override {
        JsTest::SetUp();
        g_JsServices.jsonFromValue = WriteValue;
    }
    void TearDown() override {
        g_JsServices.jsonFromValue = nullptr;
        JsTest::TearDown();
    }
    static std::string Stringify(RValue* v) {
        RValue out = Value_Undefined();
        F_JS_JsonStringify(&out, nullptr, nullptr, 1, v);
        std::string text = Text(out);
        Value_Release(&out);
        return text;
    }
};

TEST_F(JsonTest, StringifyWritesEnumerableOwnPropertiesAndNestedObjects) {
    RValue value, inner;
    ZVObjectBase* o = JS_NewObject(&value);
    ZVObjectBase* nested = JS_NewObject(&inner);
    RValue one = Value_Real(1), yes = Value_Real(1), text = Str("x");
    yes.kind = VALUE_BOOL;
    JS_Put(o, &one, "a", false);
    JS_Put(o, &text, "s", false);
    JS_Put(nested, &yes, "t", false);
    JS_Put(o, &inner, "nested", false);
    {
        ZVObjectContextScope context(o);
        o->AddRealProperty("hidden", 2, PROPERTY_WRITABLE);     // not enumerable
        o->AddRealProperty("[[Internal]]", 3, PROPERTY_ENUMERABLE);
    }
    // An object inside itself is written as null.
    JS_Put(nested, &value, "back", false);
    const std::string written = Stringify(&value);
    json_object* parsed = json_tokener_parse(written.c_str());
    SCOPED_TRACE(written);
    ASSERT_NE(parsed, nullptr);
    json_object* member = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(parsed, "a", &member));
    EXPECT_EQ(json_object_get_double(member), 1);
    ASSERT_TRUE(json_object_object_get_ex(parsed, "s", &member));
    EXPECT_STREQ(json_object_get_string(member), "x");
    ASSERT_TRUE(json_object_object_get_ex(parsed, "nested", &member));
    json_object* t = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(member, "t", &t));
    EXPECT_TRUE(json_object_get_boolean(t));
    json_object* back = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(member, "back", &back));
    EXPECT_EQ(back, nullptr);
    EXPECT_FALSE(json_object_object_get_ex(parsed, "hidden", nullptr));
    EXPECT_FALSE(json_object_object_get_ex(parsed, "[[Internal]]", nullptr));
    json_object_put(parsed);
    Value_Release(&text);
    RValue undefined = Value_Undefined();
    EXPECT_EQ(Stringify(&undefined), "null");
}

TEST_F(JsonTest, ParsedJsonBecomesObjectsAndArrays) {
    json_object* json = json_tokener_parse(R"({"n": 1.5, "o": {"k": "v"}, "a": [1, 2], "z": null, "b": true})");
    ASSERT_NE(json, nullptr);
    RValue out = Value_Undefined();
    JS_JsonToValue(json, &out);
    json_object_put(json);
    ZVObjectBase* o = JS_ObjectOf(&out);
    ASSERT_NE(o, nullptr);
    const RValue n = Get(o, "n");
    EXPECT_EQ(n.real, 1.5);
    EXPECT_EQ(n.flags, PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
    const RValue inner = Get(o, "o");
    ASSERT_NE(JS_ObjectOf(&inner), nullptr);
    EXPECT_EQ(Text(Get(JS_ObjectOf(&inner), "k")), "v");
    const RValue a = Get(o, "a");
    ASSERT_NE(JS_ObjectOf(&a), nullptr);
    RValue length = JS_Unset();
    JS_Get(JS_ObjectOf(&a), &length, "length");
    EXPECT_EQ(length.real, 2);
    EXPECT_EQ(Get(JS_ObjectOf(&a), "1").real, 2);
    EXPECT_EQ(KindOf(o, "z"), static_cast<uint32_t>(VALUE_NULL));
    EXPECT_EQ(KindOf(o, "b"), static_cast<uint32_t>(VALUE_BOOL));
}

}  // namespace
