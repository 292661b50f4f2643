// Replacement text expansion over matches that PCRE found, in template and
// function modes, and the fixed-size text buffer.
#include <pcre.h>

#include <string>
#include <vector>

#include "JsFixture.h"
#include "core/StringBuilder.h"
#include "js/JsFunction.h"
#include "js/JsReplace.h"

namespace {

// The matches of a pattern in a subject, with capture texts as PCRE copies
// them (a group that took no part has none).
struct Matches {
    std::vector<std::vector<JsCapture>> captures;
    std::vector<JsMatch> matches;
    std::vector<JsMatch*> list;

    Matches(const char* pattern, const std::string& subject, bool global) {
        const char* error = nullptr;
        int at = 0;
        pcre* re = pcre_compile(pattern, 0, &error, &at, nullptr);
        int groups = 0;
        pcre_fullinfo(re, nullptr, PCRE_INFO_CAPTURECOUNT, &groups);
        int ov[90];
        for (int from = 0; from <= static_cast<int>(subject.size());) {
            const int rc = pcre_exec(re, nullptr, subject.c_str(), static_cast<int>(subject.size()), from, 0, ov, 90);
            if (rc <= 0) break;
            std::vector<JsCapture> c(static_cast<size_t>(groups) + 1);
            for (int k = 0; k <= groups; ++k) {
                c[static_cast<size_t>(k)] = {ov[2 * k], ov[2 * k + 1], nullptr};
                if (k < rc) pcre_get_substring(subject.c_str(), ov, rc, k, &c[static_cast<size_t>(k)].text);
            }
            captures.push_back(std::move(c));
            if (!global) break;
            from = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
        }
        pcre_free(re);
        for (auto& c : captures) matches.push_back({static_cast<int32_t>(c.size()), c.data()});
        for (auto& m : matches) list.push_back(&m);
    }
};

class ReplaceTest : public JsTest {
protected:
    std::string Expand(const char* pattern, const char* subject, const char* templ, bool global = false) {
        Matches m(pattern, subject, global);
        RValue s = Str(subject), t = Str(templ);
        StringBuilder b = {nullptr, 0, 0};
        JS_ExpandReplacement(&b, false, &t, &s, 0, m.list.data(), static_cast<int32_t>(m.list.size()));
        std::string out = StringBuilder_Text(&b);
        StringBuilder_Free(&b);
        Value_Release(&s);
        Value_Release(&t);
        return out;
    }
};

TEST_F(ReplaceTest, TemplateForms) {
    struct Case {
        const char* pattern;
        const char* subject;
        const char* templ;
        bool global;
        const char* expected;
    };
    const Case cases[] = {
        {"b", "abc", "[$&]", false, "a[b]c"},
        {"b", "abc", "$$", false, "a$c"},
        {"b", "abc", "$x", false, "a$xc"},
        {"b", "abc", "x$", false, "ax$c"},
        {"b", "abc", "$0", false, "abc"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk", "$11", false, "k"},
        {"(a)(b)(c)(d)", "abcd", "$11", false, "a1"},
        {"(a)(b)(c)(d)", "abcd", "[$7]", false, "[]"},
        {"(x)?b", "abc", "[$1]", false, "a[]c"},  // a group that took no part
        {"b", "abcbd", "[$`]", true, "a[a]c[abc]d"},
        {"b", "abcbd", "[$']", true, "a[cbd]c[d]d"},
        {"z", "abc", "[$&]", true, ""},  // no match: the builder is left as it was
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.pattern, c.subject, c.templ, c.global), c.expected) << c.templ;
}

std::vector<RValue> s_ReplacerArgs;
void F_Replacer(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    for (int32_t i = 0; i < argc; ++i) {
        RValue copy;
        Value_Copy(&copy, &args[i]);
        s_ReplacerArgs.push_back(copy);
    }
    *result = Value_Real(1.5);
}

TEST_F(ReplaceTest, AReplacerFunctionGetsTheMatchItsStartAndTheSubject) {
    Matches m("b", "abc", false);
    RValue s = Str("abc");
    RValue f;
    f.obj = JS_NewNativeFunction(F_Replacer, 0, false);
    f.flags = 0;
    f.kind = VALUE_OBJECT;
    StringBuilder b = {nullptr, 0, 0};
    s_ReplacerArgs.clear();
    JS_ExpandReplacement(&b, true, &f, &s, 0, m.list.data(), 1);
    EXPECT_STREQ(StringBuilder_Text(&b), "a1.50c");
    ASSERT_EQ(s_ReplacerArgs.size(), 3u);
    EXPECT_EQ(Text(s_ReplacerArgs[0]), "b");
    EXPECT_EQ(s_ReplacerArgs[1].real, 1);
    EXPECT_EQ(Text(s_ReplacerArgs[2]), "abc");
    for (RValue& v : s_ReplacerArgs) Value_Release(&v);
    StringBuilder_Free(&b);
    Value_Release(&s);
}

TEST(JsTextBuffer, AppendsUpToItsSizeAndStaysTerminated) {
    JS_TextBuffer t;
    t.Init();
    t.Append("ab");
    t.AppendChar('c');
    t.AppendChar(0);
    EXPECT_STREQ(t.text, "abc");
    const std::string big(JS_TEXT_BUFFER_BYTES, 'x');
    t.Append(big.c_str());
    EXPECT_EQ(std::string(t.text).size(), static_cast<size_t>(JS_TEXT_BUFFER_BYTES - 1));
    EXPECT_EQ(std::string(t.text).substr(0, 3), "abc");
    t.Free();
}

}  // namespace
