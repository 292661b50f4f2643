// json_encode and json_decode: round trips, the wrapping of texts that are
// no object, and bad input.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <string>

#include "builtins/DsBuiltins.h"
#include "builtins/FileFamily.h"
#include "builtins/JsonText.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/ObjectContext.h"
#include "core/ValueConvert.h"
#include "js/JsGlobal.h"
#include "js/JsJson.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "support/BuiltinHarness.h"
#include "support/ErrorCapture.h"
#include "support/JsMode.h"

namespace {
class JsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileFunctions_Register();
        DS_RegisterFunctions();
    }
    void TearDown() override {
        Builtin_Clear();
        DS_DestroyAll();
    }
    static const RValue* Member(int32_t map, const char* key) {
        CDS_Map* m = DS_MapAt(map);
        if (!m) return nullptr;
        RValue k;
        Value_MakeString(&k, key);
        CDS_MapEntry* e = m->Find(&k);
        Value_Release(&k);
        return e ? &e->value : nullptr;
    }
    static std::string TextOf(const RValue* v) {
        const char* t = v ? Value_GetStringText(v) : nullptr;
        return t ? t : "<none>";
    }
};

TEST_F(JsonTest, TextsThatAreNoObjectComeBackUnderDefault) {
    const int32_t list = static_cast<int32_t>(CallBuiltin("json_decode", {S("[1,2,3]")}).Real());
    const RValue* d = Member(list, "default");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->kind & VALUE_MARK_NESTED_LIST);
    CDS_List* l = DS_ListAt(static_cast<int32_t>(d->real));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Size(), 3);
    EXPECT_EQ(l->Get(2)->real, 3);

    const int32_t word = static_cast<int32_t>(CallBuiltin("json_decode", {S("  hello ")}).Real());
    EXPECT_EQ(TextOf(Member(word, "default")), "  hello ");
    const int32_t number = static_cast<int32_t>(CallBuiltin("json_decode", {R(3)}).Real());
    EXPECT_EQ(TextOf(Member(number, "default")), "3.00");
}

TEST_F(JsonTest, ObjectsDecodeIntoNestedMapsAndListsWithoutNulls) {
    const char* text =
        R"({"name":"Ada","level":7,"alive":true,"gone":null,"bag":{"gold":12.5},"tags":["a",null,{"x":1}]})";
    const int32_t id = static_cast<int32_t>(CallBuiltin("json_decode", {S(text)}).Real());
    ASSERT_GE(id, 0);
    EXPECT_EQ(TextOf(Member(id, "name")), "Ada");
    EXPECT_EQ(Member(id, "level")->real, 7);
    EXPECT_EQ(Member(id, "alive")->real, 1);
    EXPECT_EQ(Member(id, "gone"), nullptr);
    const RValue* bag = Member(id, "bag");
    ASSERT_TRUE(bag->kind & VALUE_MARK_NESTED_MAP);
    EXPECT_EQ(Member(static_cast<int32_t>(bag->real), "gold")->real, 12.5);
    CDS_List* tags = DS_ListAt(static_cast<int32_t>(Member(id, "tags")->real));
    ASSERT_EQ(tags->Size(), 3);
    EXPECT_EQ(Value_Kind(tags->Get(1)), VALUE_REAL);  // a null element is 0
    EXPECT_TRUE(tags->Get(2)->kind & VALUE_MARK_NESTED_MAP);
}

TEST_F(JsonTest, EncodeAndDecodeRoundTrip) {
    const char* text = R"({"a":[1,2,{"b":"c"}],"d":{"e":0.5}})";
    const int32_t id = static_cast<int32_t>(CallBuiltin("json_decode", {S(text)}).Real());
    const std::string encoded = CallBuiltin("json_encode", {R(id)}).Text();
    const int32_t again = static_cast<int32_t>(CallBuiltin("json_decode", {S(encoded.c_str())}).Real());
    EXPECT_EQ(CallBuiltin("json_encode", {R(again)}).Text(), encoded);
    EXPECT_NE(encoded.find("\"e\": 0.5"), std::string::npos) << encoded;
    EXPECT_EQ(CallBuiltin("json_encode", {R(9999)}).Text(), "");
}

// The encoder writes containers itself and their members through json-c:
// its text must be exactly what json-c writes for the same document.
TEST_F(JsonTest, EncodingIsLaidOutExactlyAsTheJsonLibraryWritesIt) {
    const char* text =
        R"({"plain":"abc","escapes":"q\"b\\s/n\nt\tr\rf\fb\bc\u0001\u001f end","utf8":"\u00e9\u4e2d\ud83d\ude00",)"
        R"("numbers":[0,-0.0,0.1,1.5,-2,1e300,-1e-300,123456789012345678,9007199254740993,1e21,0.30000000000000004,5e-324],)"
        R"("empty":{},"none":[],"texts":["a text longer than the first","","x",""],"deep":[[[{"a":[{}]}]]],"flags":[true,false],"k/ey\"":{"x\n":1}})";
    const int32_t id = static_cast<int32_t>(CallBuiltin("json_decode", {S(text)}).Real());
    ASSERT_GE(id, 0);
    // A map with a real key inside: that map goes through json-c's tree.
    const int32_t inner = DS_MapCreate();
    RValue realKey = Value_Real(4), v = Value_Real(0.25);
    DS_MapAdd(inner, &realKey, &v);
    RValue name, marked = Value_Real(inner);
    marked.kind |= VALUE_MARK_NESTED_MAP;
    Value_MakeString(&name, "realkeys");
    DS_MapAt(id)->Add(&name, &marked);
    Value_Release(&name);

    std::string encoded;
    ASSERT_TRUE(Json_EncodeMapTo(id, &encoded));
    json_object* parsed = json_tokener_parse(encoded.c_str());
    ASSERT_NE(parsed, nullptr) << encoded;
    EXPECT_EQ(encoded, json_object_to_json_string_ext(parsed, JSON_C_TO_STRING_SPACED));
    json_object_put(parsed);
    EXPECT_NE(encoded.find("\"empty\": { }"), std::string::npos) << encoded;
    EXPECT_NE(encoded.find("\"none\": [ ]"), std::string::npos) << encoded;
    EXPECT_NE(encoded.find("\"texts\": [ \"a text longer than the first\", \"\", \"x\", \"\" ]"),
              std::string::npos)
        << encoded;
    EXPECT_NE(encoded.find("\"realkeys\": { \"4\": 0.25 }"), std::string::npos) << encoded;
}

TEST_F(JsonTest, RealKeysAreWrittenAsWholeNumbers) {
    const int32_t id = DS_MapCreate();
    RValue key = Value_Real(2.7), value = Value_Real(1);
    DS_MapAdd(id, &key, &value);
    EXPECT_EQ(CallBuiltin("json_encode", {R(id)}).Text(), "{ \"2\": 1.0 }");
}

TEST_F(JsonTest, AMapHoldingItselfIsWrittenWithoutEndlessRecursion) {
    const int32_t id = DS_MapCreate();
    RValue key;
    Value_MakeString(&key, "self");
    RValue value = Value_Real(id);
    value.kind |= VALUE_MARK_NESTED_MAP;
    DS_GetMap(id)->Add(&key, &value);
    Value_Release(&key);
    const std::string text = CallBuiltin("json_encode", {R(id)}).Text();
    EXPECT_NE(text.find("null"), std::string::npos);
    // Forget the loop before the tables are destroyed.
    DS_GetMap(id)->Clear();
}

// In JavaScript mode a map can hold script objects: each is written as its
// enumerable own properties, and an object met again inside itself as null.
TEST_F(JsonTest, AScriptObjectIsWrittenAsItsEnumerableProperties) {
    JsMode_Start();
    g_JsServices.jsonFromValue = Json_FromValue;
    RValue outer, inner;
    ZVObjectBase* o = JS_NewObject(&outer);
    ZVObjectBase* nested = JS_NewObject(&inner);
    RValue one = Value_Real(1);
    JS_Put(o, &one, "a", false);
    JS_Put(o, &inner, "b", false);
    JS_Put(nested, &outer, "back", false);
    {
        ZVObjectContextScope context(o);
        o->AddRealProperty("hidden", 2, PROPERTY_WRITABLE);
    }
    const int32_t id = DS_MapCreate();
    RValue key;
    Value_MakeString(&key, "o");
    DS_GetMap(id)->Add(&key, &outer);
    Value_Release(&key);
    // Members come in the order of the object's slot map (by name number).
    const std::string text = CallBuiltin("json_encode", {R(id)}).Text();
    EXPECT_TRUE(text == "{ \"o\": { \"a\": 1.0, \"b\": { \"back\": null } } }" ||
                text == "{ \"o\": { \"b\": { \"back\": null }, \"a\": 1.0 } }")
        << text;
    g_JsServices.jsonFromValue = nullptr;
    DS_GetMap(id)->Clear();
    JsMode_Stop();
}

// JSON.stringify writes its text as it goes: the same text json-c writes of
// the value's tree, Arrays as arrays (a hole as null), and a value that
// holds itself refused.
TEST_F(JsonTest, StringifyWritesTheTreesTextAsItGoes) {
    ErrorCapture errors;
    JsMode_Start();
    g_JsServices.jsonFromValue = Json_FromValue;
    g_JsServices.jsonText = Json_WriteText;
    RValue text;
    Value_MakeString(&text,
                     R"({"a": [1, 2.5, "caf\u00e9 \"q\"", null, true, {"b": []}], "c": {}, "d": -0.1})");
    RValue parsed = Value_Undefined();
    JS_JSON_parse(&parsed, nullptr, nullptr, 1, &text);
    Value_Release(&text);
    ASSERT_NE(JS_ObjectOf(&parsed), nullptr);
    RValue written = Value_Undefined();
    F_JS_JsonStringify(&written, nullptr, nullptr, 1, &parsed);
    json_object* tree = Json_FromValue(&parsed, 0);
    EXPECT_EQ(std::string(Value_GetStringText(&written)), json_object_to_json_string(tree));
    json_object_put(tree);
    Value_Release(&written);
    written = Value_Undefined();
    RValue self = Value_Undefined();
    ZVObjectBase* o = JS_NewObject(&self);
    JS_Put(o, &self, "me", false);
    F_JS_JsonStringify(&written, nullptr, nullptr, 1, &self);
    EXPECT_EQ(Value_Kind(&written), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_NE(errors.Only().find("TypeError: JSON.stringify cannot write a value that holds itself"),
              std::string::npos);
    g_ScriptException.pending = false;
    g_JsServices.jsonFromValue = nullptr;
    g_JsServices.jsonText = nullptr;
    JsMode_Stop();
}

TEST_F(JsonTest, BadInputGivesAMapOrMinusOneNeverACrash) {
    std::string deep(100000, '[');
    const char* bad[] = {"{\"a\":", "{\"a\":1e999999}", "{\"a\":\"\xff\xfe\"}",
                         "{\"a\":123456789012345678901234567890}"};
    EXPECT_EQ(CallBuiltin("json_decode", {S(("{\"a\":" + deep + "}").c_str())}).Real(), -1);
    for (const char* text : bad) {
        const double id = CallBuiltin("json_decode", {S(text)}).Real();
        EXPECT_TRUE(id == -1 || DS_MapAt(static_cast<int32_t>(id)) != nullptr) << text;
    }
    // The secure loads' reader takes only an object, unwrapped.
    EXPECT_EQ(Json_DecodeToMap("hello", -1), -1);
    EXPECT_EQ(Json_DecodeToMap("[1,2]", -1), -1);
    EXPECT_GE(Json_DecodeToMap("{}", -1), 0);
}
}  // namespace
