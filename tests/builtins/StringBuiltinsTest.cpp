#include <string>

#include "BuiltinTest.h"
#include "core/Memory.h"
#include "core/StringUtf8.h"

namespace {

class StringBuiltins : public BuiltinTest {
protected:
    template <typename... A>
    Held S(const char* name, const A&... args) {
        return Call(name, {Held(args)...});
    }
};

// "é" (2 bytes) and "€" (3 bytes).
const char kE[] = "\xC3\xA9";
const char kEuro[] = "\xE2\x82\xAC";

}  // namespace

TEST_F(StringBuiltins, LengthsCountCharactersAndBytes) {
    const std::string two = std::string(kE) + kEuro;
    EXPECT_EQ(S("string_length", two.c_str()).Real(), 2);
    EXPECT_EQ(S("string_byte_length", two.c_str()).Real(), 5);
    EXPECT_EQ(S("string_length", "").Real(), 0);
    EXPECT_EQ(S("ord", kEuro).Real(), 0x20AC);
    EXPECT_EQ(S("ord", "").Real(), 0);
    EXPECT_EQ(S("chr", 0x20AC).Text(), kEuro);
    EXPECT_EQ(S("chr", 0xE9).Text(), kE);
    EXPECT_EQ(S("chr", 65).Text(), "A");
    EXPECT_EQ(S("chr", 0).Text(), "");
    EXPECT_EQ(S("ansi_char", 0x141).Text(), "A");
    // A number argument is read as its text.
    EXPECT_EQ(S("string_length", 12345).Real(), 5);
}

TEST_F(StringBuiltins, PositionsCountFromOneAndClamp) {
    EXPECT_EQ(S("string_pos", "", "abc").Real(), 0);
    EXPECT_EQ(S("string_pos", "b", "abc").Real(), 2);
    EXPECT_EQ(S("string_pos", kEuro, (std::string("a") + kE + kEuro).c_str()).Real(), 3);
    for (int from : {0, 1}) EXPECT_EQ(S("string_copy", "hello", from, 2).Text(), "he");
    EXPECT_EQ(S("string_copy", "hello", 4, 10).Text(), "lo");
    EXPECT_EQ(S("string_copy", "hello", 9, 2).Text(), "");
    EXPECT_EQ(S("string_copy", "hello", 2, -1).Text(), "");
    EXPECT_EQ(S("string_char_at", "abc", 0).Text(), "a");
    EXPECT_EQ(S("string_char_at", "abc", 4).Text(), "");
    EXPECT_EQ(S("string_char_at", "abc", double(INT32_MIN)).Text(), "a");
    EXPECT_EQ(S("string_ord_at", "abc", double(INT32_MIN)).Real(), 97);
    EXPECT_EQ(S("string_char_at", (std::string("a") + kEuro).c_str(), 2).Text(), kEuro);
    EXPECT_EQ(S("string_ord_at", "abc", 4).Real(), -1);
    EXPECT_EQ(S("string_byte_at", "abc", 10).Real(), 99);
    EXPECT_EQ(S("string_byte_at", "", 1).Real(), 0);
}

TEST_F(StringBuiltins, EditingRoutines) {
    EXPECT_EQ(S("string_delete", "hello", 2, 100).Text(), "h");
    EXPECT_EQ(S("string_delete", "hello", 0, 2).Text(), "hello");
    EXPECT_EQ(S("string_delete", (std::string(kE) + "x" + kEuro).c_str(), 2, 1).Text(),
              std::string(kE) + kEuro);
    EXPECT_EQ(S("string_insert", "X", "abc", 0).Text(), "Xabc");
    EXPECT_EQ(S("string_insert", "X", "abc", 99).Text(), "abcX");
    EXPECT_EQ(S("string_insert", "X", "abc", 2).Text(), "aXbc");
    EXPECT_EQ(S("string_set_byte_at", "abc", 2, 0x41).Text(), "aAc");
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(S("string_set_byte_at", "abc", 4, 0x41).Text(), "abc");
    EXPECT_EQ(errors.Only(), "string_set_byte_at : index beyond end of string");
    EXPECT_EQ(S("string_repeat", "ab", 3).Text(), "ababab");
    EXPECT_EQ(S("string_repeat", "ab", 0).Text(), "");
    EXPECT_EQ(S("string_repeat", "abc", 0x7FFFFFFF).Text(), "");
}

TEST_F(StringBuiltins, ReplaceAndCount) {
    EXPECT_EQ(S("string_replace_all", "aaa", "a", "b").Text(), "bbb");
    EXPECT_EQ(S("string_replace", "abab", "ab", "").Text(), "ab");
    EXPECT_EQ(S("string_replace_all", "abc", "", "x").Text(), "abc");
    EXPECT_EQ(S("string_replace_all", "aa", "a", "aa").Text(), "aaaa");
    EXPECT_EQ(S("string_replace_all", "", "a", "b").Text(), "");
    EXPECT_EQ(S("string_replace_all", (std::string(kEuro) + "x" + kEuro).c_str(), kEuro, "e").Text(), "exe");
    EXPECT_EQ(S("string_count", "aa", "aaaa").Real(), 3);
    EXPECT_EQ(S("string_count", "", "abc").Real(), 3);
    EXPECT_EQ(S("string_count", "z", "abc").Real(), 0);
}

TEST_F(StringBuiltins, CaseFiltersAndNewlines) {
    EXPECT_EQ(S("string_upper", (std::string("ab") + kE).c_str()).Text(), "AB\xC3\x89");
    EXPECT_EQ(S("string_lower", "AB\xC3\x89").Text(), std::string("ab") + kE);
    EXPECT_EQ(S("string_letters", (std::string("a1") + kE + "Z_").c_str()).Text(), "aZ");
    EXPECT_EQ(S("string_digits", "a1b2").Text(), "12");
    EXPECT_EQ(S("string_lettersdigits", "a-1 b").Text(), "a1b");
    EXPECT_EQ(S("string_hash_to_newline", "a#b\\#c").Text(), "a\r\nb\\#c");
    EXPECT_EQ(S("string_hash_to_newline", 12).Text(), "12");
    EXPECT_EQ(S("string_hash_to_newline", "").Text(), "");
}

TEST_F(StringBuiltins, InvalidUtf8StaysWithinTheText) {
    // A 3-byte lead at the end, a lone continuation byte, a 4-byte lead.
    const char* cases[] = {"ab\xE2", "\x80", "\xF0\x9F\x98\x80", "\xC3"};
    for (const char* text : cases) {
        S("string_length", text);
        S("string_upper", text);
        S("string_copy", text, 1, 5);
        S("string_count", "", text);
        S("string_replace_all", text, "\x80", "x");
        S("string_char_at", text, 2);
        EXPECT_EQ(S("string_byte_length", text).Real(), double(std::string(text).size()));
    }
    EXPECT_EQ(String_Utf8Length("ab\xE2"), 3);
}

TEST(StringUtf8, Helpers) {
    EXPECT_EQ(String_Utf8CompareN("abc", "abd", 2), 0);
    EXPECT_LT(String_Utf8CompareN("abc", "abd", 3), 0);
    EXPECT_EQ(String_Utf8CompareNoCase("AbC", "aBc"), 0);
    EXPECT_NE(String_Utf8CompareNoCase("abc", "ab"), 0);
    EXPECT_EQ(String_Utf8Find("c", "abc"), 2);
    EXPECT_EQ(String_Utf8Find(nullptr, "abc"), -1);
    const char* text = "a/b\\c";
    EXPECT_EQ(String_Utf8FindLastOf(text, '/', '\\'), text + 3);
    char* out = nullptr;
    String_Utf8Sub(&out,
                   "\xE2\x82\xAC"
                   "abc",
                   1, 2);
    EXPECT_STREQ(out, "ab");
    String_Append(&out, "!");
    EXPECT_STREQ(out, "ab!");
    Memory_Free(out);
}
