#include <chrono>
#include <string>

#include "JsCallFixture.h"
#include "js/JsRegExp.h"

namespace {

class RegExpTest : public JsCallTest {
protected:
    RValue Re(const char* pattern, const char* flags = nullptr) {
        return flags ? New("RegExp", {S(pattern), S(flags)}) : New("RegExp", {S(pattern)});
    }
    void SetLastIndex(const RValue& rx, double x) {
        const RValue v = Num(x);
        JS_Put(rx.obj, &v, "lastIndex", false);
    }
    double LastIndex(const RValue& rx) { return Get(rx.obj, "lastIndex").real; }
};

TEST_F(RegExpTest, ConstructionFlagsAndText) {
    EXPECT_EQ(Text(Call(New("RegExp"), "toString")), "//");
    EXPECT_EQ(Text(Call(New("RegExp", {Undef()}), "toString")), "//");
    EXPECT_EQ(Text(Call(Re("a", "gim"), "toString")), "/a/gim");
    EXPECT_EQ(Text(Call(Re("a", "mig"), "toString")), "/a/gim");
    EXPECT_EQ(Text(Call(Re("a+b", "mi"), "toString")), "/a+b/im");
    EXPECT_EQ(Text(Call(Re("a/b"), "toString")), "/a/b/");
    EXPECT_EQ(Text(Get(Re("a/b").obj, "source")), "a/b");
    for (const char* flags : {"gg", "G", "g ", "x"}) {
        Re("a", flags);
        EXPECT_EQ(Thrown(), "SyntaxError: malformed flags in RegExp") << flags;
    }
    Re("(");
    EXPECT_EQ(Thrown(), "SyntaxError: missing )");
    Re("a**");
    EXPECT_EQ(Thrown(), "SyntaxError: nothing to repeat");

    const RValue xi = Re("x", "i");
    const RValue copy = New("RegExp", {xi});
    EXPECT_NE(copy.obj, xi.obj);
    EXPECT_EQ(Text(Get(copy.obj, "source")), "x");
    EXPECT_EQ(Get(copy.obj, "ignoreCase").real, 1);
    New("RegExp", {xi, S("g")});
    EXPECT_EQ(Thrown(), "TypeError: flags is not undefined at RegExp construction");
    New("RegExp", {xi, Undef()});
    EXPECT_EQ(Thrown(), "");
    const RValue called = CallGlobal("RegExp", {xi});
    EXPECT_NE(called.obj, xi.obj);
    EXPECT_STREQ(called.obj->className, "RegExp");

    RValue nul = Value_Undefined();
    nul.kind = VALUE_NULL;
    EXPECT_EQ(Text(Get(New("RegExp", {Num(12)}).obj, "source")), "12");
    EXPECT_EQ(Text(Get(New("RegExp", {nul}).obj, "source")), "null");
    EXPECT_EQ(Text(Get(New("RegExp", {JS_Bool(true)}).obj, "source")), "true");

    const RValue a = Re("a");
    EXPECT_EQ(Get(a.obj, "lastIndex").real, 0);
    EXPECT_EQ(Get(a.obj, "lastIndex").flags, PROPERTY_WRITABLE);
    const RValue t = JS_Bool(true);
    JS_Put(a.obj, &t, "global", false);
    EXPECT_EQ(Get(a.obj, "global").real, 0);

    CallOn(Get(g_JsPrototypes.regexp, "toString"), NewObject());
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(RegExpTest, TestMatchesBytesFromLastIndexWhenGlobal) {
    EXPECT_EQ(Call(Re("a"), "test", {S("bab")}).real, 1);
    EXPECT_EQ(Call(Re("^a"), "test", {S("ba")}).real, 0);
    EXPECT_EQ(Call(Re("undefined"), "test").real, 1);
    EXPECT_EQ(Call(Re("\xC3\xA9"), "test", {S("\xC3\xA9")}).real, 1);
    EXPECT_EQ(Call(Re("^.$"), "test", {S("\xC3\xA9")}).real, 0);  // a dot is one byte

    const struct {
        const char* subject;
        double lastIndex;
        bool expected;
    } cases[] = {{"aab", 2, false}, {"aaba", 2, true}, {"aab", 4, false}, {"aab", -1, false}};
    for (const auto& c : cases) {
        const RValue g = Re("a", "g");
        SetLastIndex(g, c.lastIndex);
        EXPECT_EQ(Call(g, "test", {S(c.subject)}).real, c.expected ? 1 : 0) << c.subject << " " << c.lastIndex;
        EXPECT_EQ(LastIndex(g), c.lastIndex);
    }
    const RValue plain = Re("a");
    SetLastIndex(plain, 5);
    EXPECT_EQ(Call(plain, "test", {S("a")}).real, 1);
}

TEST_F(RegExpTest, ExecBuildsTheMatchArrayAndMovesLastIndex) {
    const RValue b = Re("b");
    RValue m = Call(b, "exec", {S("abc")});
    EXPECT_EQ(Elements(m), std::vector<std::string>{"b"});
    EXPECT_EQ(Get(m.obj, "index").real, 1);
    EXPECT_EQ(Text(Get(m.obj, "input")), "abc");
    EXPECT_EQ(LastIndex(b), 2);  // also though it is not global

    const RValue x = Re("x");
    SetLastIndex(x, 7);
    EXPECT_EQ(Value_Kind(&(m = Call(x, "exec", {S("abc")}))), VALUE_NULL);
    EXPECT_EQ(LastIndex(x), 0);

    for (double start : {5.0, -1.0}) {
        const RValue g = Re("a", "g");
        SetLastIndex(g, start);
        m = Call(g, "exec", {S("abc")});
        EXPECT_EQ(Value_Kind(&m), VALUE_NULL);
        EXPECT_EQ(LastIndex(g), 0);
    }

    const RValue ab = Re("(a)b", "g");
    const RValue abab = S("abab");
    m = Call(ab, "exec", {abab});
    EXPECT_EQ(Elements(m), (std::vector<std::string>{"ab", "a"}));
    EXPECT_EQ(Get(m.obj, "index").real, 0);
    EXPECT_EQ(LastIndex(ab), 2);
    m = Call(ab, "exec", {abab});
    EXPECT_EQ(Get(m.obj, "index").real, 2);
    EXPECT_EQ(LastIndex(ab), 4);
    EXPECT_EQ(Value_Kind(&(m = Call(ab, "exec", {abab}))), VALUE_NULL);
    EXPECT_EQ(LastIndex(ab), 0);

    const RValue either = Re("(a)|(b)");
    m = Call(either, "exec", {S("b")});
    EXPECT_EQ(Elements(m), (std::vector<std::string>{"b", "", "b"}));
    m = Call(either, "exec", {S("a")});
    EXPECT_EQ(Elements(m), (std::vector<std::string>{"a", "a", "undefined"}));
    EXPECT_EQ(GetReal(m, "length"), 3);

    const RValue star = Re("x*", "g");
    m = Call(star, "exec", {S("abc")});
    EXPECT_EQ(Elements(m), std::vector<std::string>{""});
    EXPECT_EQ(LastIndex(star), 0);

    const RValue e = Re("\xC3\xA9");
    m = Call(e, "exec", {S("x\xC3\xA9")});
    EXPECT_EQ(Get(m.obj, "index").real, 1);
    EXPECT_EQ(LastIndex(e), 3);
    EXPECT_EQ(Elements(Call(Re("undefined"), "exec")), std::vector<std::string>{"undefined"});

    // Forty groups all taking part do not fit the pairs: a match without texts.
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "(a)";
    const RValue many = Re(forty.c_str());
    m = Call(many, "exec", {S(std::string(40, 'a').c_str())});
    EXPECT_EQ(GetReal(m, "length"), 41);
    EXPECT_EQ(Elements(m), std::vector<std::string>(41, "undefined"));
    EXPECT_EQ(LastIndex(many), 40);

    CallOn(Get(g_JsPrototypes.regexp, "exec"), NewObject(), {S("a")});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(RegExpTest, CatastrophicPatternsEndAtTheMatchLimit) {
    const RValue evil = Re("(a+)+b");
    const std::string subject(40, 'a');
    const auto started = std::chrono::steady_clock::now();
    const RValue m = Call(evil, "exec", {S(subject.c_str())});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(Value_Kind(&m), VALUE_NULL);
    EXPECT_LT(seconds, 30);  // bounded, not the hours the backtracking would take
    EXPECT_EQ(Call(Re("(x+x+)+y"), "test", {S(std::string(5000, 'x').c_str())}).real, 0);
    // Huge repeat counts are refused when compiled.
    Re("a{99999999}");
    EXPECT_EQ(Thrown(), "SyntaxError: number too big in {} quantifier");
}

}  // namespace
