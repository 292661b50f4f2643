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
    // JSON null reads as undefined, true and false as the reals 1 and 0.
    EXPECT_EQ(KindOf(o, "z"), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(KindOf(o, "b"), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(Get(o, "b").real, 1);
    // An array's elements are not enumerable.
    EXPECT_EQ(JS_ElementsOf(JS_ObjectOf(&a))->slots[0].flags, PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
}

TEST_F(JsonTest, StringifyRefusesAValueThatHoldsItself) {
    RValue value;
    ZVObjectBase* o = JS_NewObject(&value);
    RValue inner;
    ZVObjectBase* nested = JS_NewObject(&inner);
    JS_Put(o, &inner, "nested", false);
    JS_Put(nested, &value, "back", false);
    RValue out = Value_Undefined();
    F_JS_JsonStringify(&out, nullptr, nullptr, 1, &value);
    EXPECT_EQ(Value_Kind(&out), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_NE(errors.Only().find("TypeError: JSON.stringify cannot write a value that holds itself"),
              std::string::npos);
    // The same object twice side by side is no cycle.
    RValue twice;
    ZVObjectBase* t = JS_NewObject(&twice);
    RValue leaf;
    JS_NewObject(&leaf);
    JS_Put(t, &leaf, "a", false);
    JS_Put(t, &leaf, "b", false);
    errors.Clear();
    const std::string text = Stringify(&twice);
    EXPECT_TRUE(text == R"({ "a": { }, "b": { } })" || text == R"({ "b": { }, "a": { } })") << text;
}

TEST_F(JsonTest, AnArrayIsWrittenAsAJsonArray) {
    json_object* json = json_tokener_parse(R"([1, [2], {"a": null}])");
    RValue parsed = Value_Undefined();
    JS_JsonToValue(json, &parsed);
    json_object_put(json);
    // A hole is written as null.
    ZVObjectBase* store = JS_ElementsOf(JS_ObjectOf(&parsed));
    ASSERT_NE(store, nullptr);
    Value_Release(&store->slots[1]);
    store->slots[1] = JS_Unset();
    EXPECT_EQ(Stringify(&parsed), R"([ 1.0, null, { "a": null } ])");
}

class JsonParseTest : public JsonTest {
protected:
    RValue Parse(const char* text) {
        RValue arg = Str(text), out = Value_Undefined();
        JS_JSON_parse(&out, nullptr, nullptr, 1, &arg);
        Value_Release(&arg);
        return out;
    }
};

TEST_F(JsonParseTest, ScalarsArraysAndObjectsBecomeScriptValues) {
    const struct {
        const char* text;
        uint32_t kind;
        double real;
    } scalars[] = {
        {"null", VALUE_UNDEFINED, 0}, {"true", VALUE_REAL, 1}, {"false", VALUE_REAL, 0}, {"12", VALUE_REAL, 12},
        {" 1.5 ", VALUE_REAL, 1.5},   {"5000000000", VALUE_REAL, 5e9}, {"-7", VALUE_REAL, -7},
    };
    for (const auto& row : scalars) {
        SCOPED_TRACE(row.text);
        const RValue v = Parse(row.text);
        EXPECT_EQ(errors.Messages().size(), 0u);
        EXPECT_EQ(Value_Kind(&v), row.kind);
        if (row.kind == VALUE_REAL) EXPECT_EQ(v.real, row.real);
    }
    RValue s = Parse("\"a\"");
    EXPECT_EQ(Text(s), "a");
    Value_Release(&s);
    RValue a = Parse("[1,2,3]");
    ZVObjectBase* array = JS_ObjectOf(&a);
    ASSERT_NE(array, nullptr);
    EXPECT_STREQ(array->className, "Array");
    RValue length = JS_Unset();
    JS_Get(array, &length, "length");
    EXPECT_EQ(length.real, 3);
    RValue empty = Parse("[]");
    JS_Get(JS_ObjectOf(&empty), &length, "length");
    EXPECT_EQ(length.real, 0);
    RValue o = Parse(R"({"a": [1, {"b": null}]})");
    ZVObjectBase* obj = JS_ObjectOf(&o);
    ASSERT_NE(obj, nullptr);
    const RValue member = Get(obj, "a");
    EXPECT_EQ(member.flags, 7u);
    const RValue second = Get(JS_ObjectOf(&member), "1");
    EXPECT_EQ(KindOf(JS_ObjectOf(&second), "b"), static_cast<uint32_t>(VALUE_UNDEFINED));
}

TEST_F(JsonParseTest, BadTextThrowsTheSyntaxErrorForWhereItStopped) {
    const struct {
        const char* text;
        const char* message;
    } table[] = {
        {"[1]x", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
        {"undefined", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 0 of input"},
        {"[1", "SyntaxError: JSON.parse - error parsing input data"},
        {"", "SyntaxError: JSON.parse - error parsing input data"},
        {"{\"a\":}", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 5 of input"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const RValue v = Parse(row.text);
        EXPECT_EQ(Value_Kind(&v), static_cast<uint32_t>(VALUE_UNDEFINED));
        EXPECT_NE(errors.Only().find(row.message), std::string::npos) << errors.Only();
        errors.Clear();
    }
    // Nesting deeper than the tokener's limit is refused, however deep.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Parse(deep.c_str());
    EXPECT_NE(errors.Only().find("SyntaxError: JSON.parse"), std::string::npos);
    errors.Clear();
    const std::string ok = std::string(30, '[') + std::string(30, ']');
    Parse(ok.c_str());
    EXPECT_TRUE(errors.Messages().empty());
    // No argument parses the text "undefined".
    RValue out = Value_Undefined();
    JS_JSON_parse(&out, nullptr, nullptr, 0, nullptr);
    EXPECT_NE(errors.Only().find("SyntaxError"), std::string::npos);
}

}  // namespace
