#include <cmath>

#include "JsCallFixture.h"
#include "js/JsString.h"

namespace {

using StringTest = JsCallTest;

const char* const EMOJI = "\xF0\x9F\x98\x80";  // U+1F600: two code units

TEST_F(StringTest, StringObjectsHoldTheirTextLengthAndIndexCharacters) {
    RValue a = New("String", {S("a")});
    ASSERT_EQ(Value_Kind(&a), VALUE_OBJECT);
    EXPECT_STREQ(a.obj->className, "String");
    EXPECT_EQ(Get(a.obj, "length").real, 1);
    EXPECT_EQ(Text(Get(a.obj, "[[PrimitiveValue]]")), "a");
    RValue own = JS_Unset();
    JS_GetOwnProperty(a.obj, &own, "0");
    EXPECT_EQ(Text(own), "a");
    EXPECT_EQ(own.flags, PROPERTY_ENUMERABLE);
    EXPECT_EQ(KindOf(a.obj, "1"), VALUE_UNDEFINED);

    const std::string text = std::string("x") + EMOJI + "y";
    RValue e = New("String", {S(text.c_str())});
    EXPECT_EQ(Get(e.obj, "length").real, 4);
    EXPECT_EQ(Text(Get(e.obj, "1")), "\xED\xA0\xBD");  // the high half alone
    EXPECT_EQ(Text(Get(e.obj, "2")), "\xED\xB8\x80");  // the low half alone
    // Only canonical decimal texts are index names.
    RValue ten = New("String", {S("abcdefghijkl")});
    EXPECT_EQ(Text(Get(ten.obj, "10")), "k");
    for (const char* name : {"01", "-0", "1.0", "+1", "1e0", " 1"}) {
        own = Get(ten.obj, name);
        EXPECT_TRUE(JS_IsAbsent(&own)) << name;
    }

    // for-in lists the indices first, then no internal or hidden names.
    ForInIterator it(ten.obj);
    RValue key;
    std::string keys;
    while (it.Next(&key)) {
        keys += Text(key) + ",";
        Value_Release(&key);
    }
    EXPECT_EQ(keys, "0,1,2,3,4,5,6,7,8,9,10,11,");

    RValue empty = New("String");
    EXPECT_EQ(Get(empty.obj, "length").real, 0);
    EXPECT_EQ(Text(CallGlobal("String")), "");
    EXPECT_EQ(Text(CallGlobal("String", {Undef()})), "undefined");
    EXPECT_EQ(Text(Call(a, "toString")), "a");
    EXPECT_EQ(Text(Call(a, "valueOf")), "a");
}

TEST_F(StringTest, PrototypeAndConstructorProperties) {
    ZVObjectBase* proto = g_JsPrototypes.string;
    EXPECT_STREQ(proto->className, "[[String]]");
    CallOn(Get(proto, "toString"), proto);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    CallOn(Get(proto, "valueOf"), proto);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    const RValue c = Global("String");
    EXPECT_EQ(Get(c.obj, "fromCharCode").flags, 0u);
    EXPECT_EQ(Get(proto, "constructor").obj, c.obj);
    EXPECT_EQ(c.obj->Slot(0)->obj, proto);
    EXPECT_EQ(Global("String").flags, 0u);
    const RValue split = Get(proto, "split");
    EXPECT_EQ(Get(split.obj, "length").real, 2);
}

TEST_F(StringTest, FromCharCodeJoinsSurrogatesAndStopsAtZero) {
    const RValue c = Global("String");
    auto from = [&](std::vector<RValue> units) { return Text(CallOn(Get(c.obj, "fromCharCode"), c.obj, units)); };
    EXPECT_EQ(from({}), "");
    EXPECT_EQ(from({Num(65), Num(66)}), "AB");
    EXPECT_EQ(from({Num(65.9)}), "A");
    EXPECT_EQ(from({Num(-1)}), "\xEF\xBF\xBF");
    EXPECT_EQ(from({Num(65601)}), "A");
    EXPECT_EQ(from({Num(NAN)}), "");
    EXPECT_EQ(from({Num(0), Num(65)}), "");
    EXPECT_EQ(from({Num(0xD83D), Num(0xDE00)}), EMOJI);
    EXPECT_EQ(from({Num(0xD83D), Num(65)}), "A");
    EXPECT_EQ(from({Num(0xD83D)}), "\xED\xA0\xBD");
    EXPECT_EQ(from({Num(0xE000), Num(65)}), "\xEE\x80\x80" "A");
    EXPECT_EQ(from({Num(127)}), "\x7F");
    EXPECT_EQ(from({Num(0x7FF)}), "\xDF\xBF");
    EXPECT_EQ(from({S("66")}), "B");
}

TEST_F(StringTest, PositionsCountCodeUnits) {
    const RValue abc = S("abc");
    EXPECT_EQ(Text(Call(abc, "charAt", {Num(5)})), "");
    EXPECT_EQ(Text(Call(abc, "charAt", {Num(-1)})), "");
    EXPECT_EQ(Text(Call(abc, "charAt")), "a");
    EXPECT_EQ(Text(Call(abc, "charAt", {Num(INFINITY)})), "");
    EXPECT_EQ(Real(Call(abc, "charCodeAt", {Num(1)})), 98);
    EXPECT_EQ(Real(Call(abc, "charCodeAt", {Num(5)})), 0);
    const RValue emoji = S(EMOJI);
    EXPECT_EQ(Real(Call(emoji, "charCodeAt", {Num(0)})), 0xD83D);
    EXPECT_EQ(Real(Call(emoji, "charCodeAt", {Num(1)})), 0xDE00);
    EXPECT_EQ(Text(Call(emoji, "charAt", {Num(0)})), "\xED\xA0\xBD");
    EXPECT_EQ(Text(Call(emoji, "slice", {Num(0), Num(2)})), EMOJI);

    const struct {
        const char* method;
        const char* subject;
        std::vector<RValue> args;
        double expected;
    } searches[] = {
        {"indexOf", "abc", {Str("c"), Num(-5)}, 2},
        {"indexOf", "abc", {Str(""), Num(10)}, 3},
        {"indexOf", "abc", {Str("bc"), Num(2)}, -1},
        {"indexOf", "abc", {Str("")}, 0},
        {"indexOf", "xab", {Str("ac")}, -1},
        {"lastIndexOf", "abcabc", {Str("abc")}, 3},
        {"lastIndexOf", "abcabc", {Str("abc"), Num(2)}, 0},
        {"lastIndexOf", "abcabc", {Str("abc"), Num(-1)}, -1},
        {"lastIndexOf", "abcabc", {Str("abc"), Num(NAN)}, 0},
        {"lastIndexOf", "abcabc", {Str("")}, 6},
        {"lastIndexOf", "xab", {Str("ac")}, -1},
    };
    for (const auto& c : searches) {
        std::vector<RValue> args = c.args;
        for (RValue& a : args) Keep(a);
        EXPECT_EQ(Real(Call(S(c.subject), c.method, args)), c.expected) << c.method << " on " << c.subject;
    }

    const RValue abcdef = S("abcdef");
    const struct {
        const char* method;
        std::vector<RValue> args;
        const char* expected;
    } cuts[] = {
        {"slice", {Num(-2)}, "ef"},
        {"slice", {Num(2), Num(-1)}, "cde"},
        {"slice", {Num(4), Num(2)}, ""},
        {"slice", {Num(0), Num(INFINITY)}, "abcdef"},
        {"slice", {Num(3000000000.0)}, ""},
        {"substring", {Num(4), Num(1)}, "bcd"},
        {"substring", {Num(-3), Num(2)}, "ab"},
        {"substring", {Num(NAN), Num(2)}, "ab"},
        {"substring", {Num(2), Undef()}, "cdef"},
    };
    for (const auto& c : cuts) EXPECT_EQ(Text(Call(abcdef, c.method, c.args)), c.expected) << c.method;
}

TEST_F(StringTest, CaseTrimCompareAndConcat) {
    EXPECT_EQ(Text(Call(S("\xC3\x9F"), "toUpperCase")), "\xC3\x9F");          // sharp s stays
    EXPECT_EQ(Text(Call(S("\xCE\xA3\xCE\xA3"), "toLowerCase")), "\xCF\x83\xCF\x83");  // no final sigma
    EXPECT_EQ(Text(Call(S("\xC7\x86"), "toUpperCase")), "\xC7\x84");          // U+01C6 -> U+01C4
    EXPECT_EQ(Text(Call(S("\xC9\x90"), "toUpperCase")), "\xE2\xB1\xAF");      // two bytes to three
    EXPECT_EQ(Text(Call(S("Mixed Case"), "toLowerCase")), "mixed case");
    EXPECT_EQ(Text(Call(S(""), "toUpperCase")), "");
    // The locale forms are named but have no body of their own.
    for (const char* name : {"toLocaleLowerCase", "toLocaleUpperCase"}) {
        Call(S("Abc"), name);
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function") << name;
    }

    EXPECT_EQ(Text(Call(S("\x0B" "a\x0B"), "trim")), "\x0B" "a\x0B");
    EXPECT_EQ(Text(Call(S(" a\xE3\x80\x80"), "trim")), "a\xE3\x80\x80");
    EXPECT_EQ(Text(Call(S("   "), "trim")), "");
    EXPECT_EQ(Text(Call(S("\t a b \xC2\xA0\xE2\x80\xA9"), "trim")), "a b");

    const struct {
        const char* a;
        const char* b;
        double expected;
    } compares[] = {{"a", "b", -1}, {"b", "a", 1}, {"a", "a", 0}, {"a", "ab", -1}, {"\xC3\xA9", "z", 1}};
    for (const auto& c : compares) EXPECT_EQ(Real(Call(S(c.a), "localeCompare", {S(c.b)})), c.expected) << c.a;

    RValue nul = Value_Undefined();
    nul.kind = VALUE_NULL;
    EXPECT_EQ(Text(Call(S("a"), "concat", {Num(1), nul, JS_Bool(true)})), "a1nulltrue");
    EXPECT_EQ(Text(Call(S("a"), "concat")), "a");
}

TEST_F(StringTest, AThisWithoutAPrimitiveThrowsTypeError) {
    // toString and valueOf both give objects.
    ZVObjectBase* odd = NewObject();
    RValue self = Keep(JS_ObjectValue(odd));
    const RValue objectToString = Get(g_JsPrototypes.object, "valueOf");
    JS_AddProperty(odd, "toString", &objectToString, 6);
    for (const char* method : {"charAt", "trim", "indexOf", "slice", "split", "replace", "match", "search"}) {
        CallOn(Get(g_JsPrototypes.string, method), odd);
        EXPECT_EQ(Thrown(), "TypeError: NoMessage") << method;
    }
    (void)self;
}

}  // namespace
