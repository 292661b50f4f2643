#include <string>

#include "JsCallFixture.h"
#include "js/JsRegExp.h"

namespace {

class StringPatternTest : public JsCallTest {
protected:
    RValue Re(const char* pattern, const char* flags = nullptr) {
        return flags ? New("RegExp", {S(pattern), S(flags)}) : New("RegExp", {S(pattern)});
    }
    using List = std::vector<std::string>;
    // A script function that answers with what the native routine gives.
    RValue Function(BuiltinRoutine routine) { return Keep(JS_ObjectValue(JS_NewNativeFunction(routine, 0, false))); }
};

// The replacer of the tests: its arguments joined with "|" (this tells
// whether it got the global object).
std::string s_ReplacerArguments;
bool s_ReplacerThisWasGlobal = false;
void RecordingReplacer(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    s_ReplacerThisWasGlobal = JS_This(self) == g_GlobalObject;
    s_ReplacerArguments.clear();
    for (int32_t i = 0; i < argc; ++i) {
        RValue t = JS_Unset();
        F_JS_ToString(&t, &args[i]);
        s_ReplacerArguments += (i ? "|" : "") + std::string(JS_TextOf(&t));
        Value_Release(&t);
    }
    // Answers with the match's offset (the argument before the subject).
    Value_Release(result);
    Value_Copy(result, &args[argc - 2]);
}

TEST_F(StringPatternTest, SearchGivesTheByteOffsetOfTheFirstMatch) {
    EXPECT_EQ(Real(Call(S("abcabc"), "search", {S("c")})), 2);
    EXPECT_EQ(Real(Call(S("abc"), "search", {S("x")})), -1);
    EXPECT_EQ(Real(Call(S("abc"), "search")), 0);
    EXPECT_EQ(Real(Call(S("a.c"), "search", {S(".")})), 0);
    EXPECT_EQ(Real(Call(S("\xC3\xA9x"), "search", {S("x")})), 2);
    EXPECT_EQ(Real(Call(S("ab"), "search", {Re("$")})), 2);
    const RValue g = Re("a", "g");
    const RValue five = Num(5);
    JS_Put(g.obj, &five, "lastIndex", false);
    EXPECT_EQ(Real(Call(S("abc"), "search", {g})), 0);
    EXPECT_EQ(Get(g.obj, "lastIndex").real, 5);
    Call(S("("), "search", {S("(")});
    EXPECT_EQ(Thrown(), "SyntaxError: missing )");
}

TEST_F(StringPatternTest, MatchListsWholeMatchesOrGivesExecsArray) {
    const RValue x = Re("X", "g");
    EXPECT_EQ(Elements(Call(S("aXbX"), "match", {x})), (List{"X", "X"}));
    const RValue none = Re("x", "g");
    RValue m = Call(S("abc"), "match", {none});
    EXPECT_EQ(Value_Kind(&m), VALUE_NULL);
    EXPECT_EQ(Get(none.obj, "lastIndex").real, 0);
    EXPECT_EQ(Elements(Call(S("abc"), "match", {Re("(?:)", "g")})), (List{"", "", "", ""}));
    m = Call(S("xay"), "match", {S("a")});
    EXPECT_EQ(Elements(m), List{"a"});
    EXPECT_EQ(Get(m.obj, "index").real, 1);
    EXPECT_EQ(Elements(Call(S("a1b2"), "match", {Re("[a-z](\\d)", "g")})), (List{"a1", "b2"}));
    Call(S("x"), "match", {S("(")});
    EXPECT_EQ(Thrown(), "SyntaxError: missing )");
    // An empty match cannot hold the loop even where "lastIndex" is read-only.
    const RValue stuck = Re("(?:)", "g");
    RValue d = Value_Real(0);
    d.flags = 0;
    stuck.obj->AddValueProperty("lastIndex", &d, 0);
    EXPECT_EQ(Elements(Call(S("ab"), "match", {stuck})).size(), 3u);
    Thrown();
}

TEST_F(StringPatternTest, SplitByTextRegExpAndLimit) {
    RValue nul = Value_Undefined();
    nul.kind = VALUE_NULL;
    const struct {
        const char* subject;
        std::vector<RValue> args;
        List expected;
    } cases[] = {
        {"a,b,c", {Str(",")}, {"a", "b", "c"}},
        {"a,b,c", {Str(","), Num(2)}, {"a", "b"}},
        {"a,b,c", {Str(","), Num(0)}, {}},
        {"abc", {}, {"abc"}},
        {"abc", {Undef(), Num(0)}, {"abc"}},
        {"a,b,c", {Str(","), Num(-1)}, {"a", "b", "c"}},
        {"a,b,c", {Str(","), Num(1.9)}, {"a"}},
        {"", {Str(",")}, {""}},
        {"", {Str("")}, {}},
        {",a,", {Str(",")}, {"", "a", ""}},
        {"abc", {Str("")}, {"a", "b", "c"}},
        {"abc", {Str(""), Num(2)}, {"a", "b"}},
        {"\xC3\xA9", {Str("")}, {"\xC3", "\xA9"}},
        {"ab", {Str("abc")}, {"ab"}},
        {"a1b", {Num(1)}, {"a", "b"}},
        {"anullb", {nul}, {"a", "b"}},
        {"aXXbXXc", {Str("XX")}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        std::vector<RValue> args = c.args;
        for (RValue& a : args) Keep(a);
        EXPECT_EQ(Elements(Call(S(c.subject), "split", args)), c.expected) << c.subject;
    }
    const struct {
        const char* subject;
        const char* pattern;
        double limit;
        List expected;
    } patterns[] = {
        {"a1b2c", "(\\d)", -1, {"a", "1", "b", "2", "c"}},
        {"a12b", "(\\d)(\\d)", -1, {"a", "1", "2", "b"}},
        {"abc", "(x)?(b)", -1, {"a", "", "b", "c"}},
        {"abc", "(x)?b", -1, {"a", "c"}},
        {"a1b", "(\\d)", 2, {"a", "1"}},
        {"", "x", -1, {""}},
        {"", "(?:)", -1, {}},
        {"abc", "(?:)", -1, {"a", "b", "c"}},
        {"ab", "$", -1, {"ab", ""}},
        {"a, b ,c", "\\s*,\\s*", -1, {"a", "b", "c"}},
    };
    for (const auto& c : patterns) {
        std::vector<RValue> args = {Re(c.pattern)};
        if (c.limit >= 0) args.push_back(Num(c.limit));
        EXPECT_EQ(Elements(Call(S(c.subject), "split", args)), c.expected) << c.pattern;
    }
    const RValue g = Re(",", "g");
    const RValue three = Num(3);
    JS_Put(g.obj, &three, "lastIndex", false);
    EXPECT_EQ(Elements(Call(S("a,b"), "split", {g})), (List{"a", "b"}));
    EXPECT_EQ(Get(g.obj, "lastIndex").real, 3);
}

TEST_F(StringPatternTest, ReplaceByTextAndByRegExp) {
    RValue nul = Value_Undefined();
    nul.kind = VALUE_NULL;
    const struct {
        const char* subject;
        std::vector<RValue> args;
        const char* expected;
    } cases[] = {
        {"aXbX", {Str("X"), Str("-")}, "a-bX"},
        {"abc", {Str("x"), Str("-")}, "abc"},
        {"abc", {Str(""), Str("-")}, "-abc"},
        {"", {Str(""), Str("-")}, ""},
        {"abc", {Str("b"), Str("[$&|$$|$1]")}, "a[b|$|$1]c"},
        {"abc", {Str("b"), Str("[$`|$']")}, "a[a|c]c"},
        {"x", {Str("x"), Str("a$")}, "a$"},
        {"aXb", {Str("X"), Num(1.5)}, "a1.5b"},
        {"aXb", {Str("X"), JS_Bool(true)}, "atrueb"},
        {"aXb", {Str("X")}, "aundefinedb"},
        {"a.c", {Str("."), Str("-")}, "a-c"},
    };
    for (const auto& c : cases) {
        std::vector<RValue> args = c.args;
        for (RValue& a : args) Keep(a);
        EXPECT_EQ(Text(Call(S(c.subject), "replace", args)), c.expected) << c.subject;
    }
    const struct {
        const char* subject;
        const char* pattern;
        const char* flags;
        RValue replacement;
        const char* expected;
    } patterns[] = {
        {"aXbX", "X", "g", Str("-"), "a-b-"},
        {"aXbX", "X", nullptr, Str("-"), "a-bX"},
        {"abc", "x", nullptr, Str("-"), "abc"},
        {"abc", "x", "g", Str("-"), "abc"},
        {"abc", "x*", "g", Str("-"), "-a-b-c-"},
        {"", "x*", "g", Str("-"), "-"},
        {"ab", "$", "g", Str("-"), "ab-"},
        {"John Smith", "(\\w+)\\s(\\w+)", nullptr, Str("$2, $1"), "Smith, John"},
        {"abc", "b", nullptr, Str("[$0]"), "a[b]c"},
        {"abc", "(b)", nullptr, Str("$2"), "ac"},
        {"abc", "b", nullptr, Str("$x"), "a$xc"},
        {"abc", "b", nullptr, Str("[$`|$'|$&|$$]"), "a[a|c|b|$]c"},
        {"x", "x", nullptr, Str("a$"), "a$"},
        {"aXb", "X", nullptr, Num(1.5), "a1.50b"},
        {"aXb", "X", nullptr, JS_Bool(true), "a1b"},
        {"abcdefghijk", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", nullptr, Str("$10|$1x"), "j|ax"},
        {"ab", "(a)(b)", nullptr, Str("$10"), "a0"},
    };
    for (const auto& c : patterns) {
        RValue replacement = Keep(c.replacement);
        EXPECT_EQ(Text(Call(S(c.subject), "replace", {Re(c.pattern, c.flags), replacement})), c.expected)
            << c.pattern;
    }
    // Every match of a global pattern is replaced (not the first hundred).
    EXPECT_EQ(Text(Call(S(std::string(150, 'a').c_str()), "replace", {Re("a", "g"), S("b")})), std::string(150, 'b'));
    const RValue all = Re("a", "g");
    Call(S("aXa"), "replace", {all, S("-")});
    EXPECT_EQ(Get(all.obj, "lastIndex").real, 0);
    const RValue one = Re("X");
    Call(S("aXa"), "replace", {one, S("-")});
    EXPECT_EQ(Get(one.obj, "lastIndex").real, 2);
}

TEST_F(StringPatternTest, ReplacerFunctionsGetByteOffsets) {
    const RValue f = Function(RecordingReplacer);
    EXPECT_EQ(Text(Call(S("\xC3\xA9X"), "replace", {S("X"), f})), "\xC3\xA9" "2");
    EXPECT_EQ(s_ReplacerArguments, "X|2|\xC3\xA9X");
    EXPECT_TRUE(s_ReplacerThisWasGlobal);
    EXPECT_EQ(Text(Call(S("aXbX"), "replace", {Re("X", "g"), f})), "a1b3");
    Call(S("ab"), "replace", {Re("(a)|(b)"), f});
    EXPECT_EQ(s_ReplacerArguments, "a|a|0|ab");
    EXPECT_TRUE(s_ReplacerThisWasGlobal);
}

}  // namespace
