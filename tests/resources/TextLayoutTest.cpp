#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontImage.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Text.h"
#include "runner/ChunkDispatch.h"

namespace {
// Font 0: letters and digits advance 10, the space 5, maxHeight 14.
class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        FontImage f;
        uint32_t r = f.Font("test", "test", 12, 32, 0, 0, 128, 0, 1, 1, TestFontGlyphs());
        uint32_t body = f.Chunk({r});
        bytes = f.bytes;
        DataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
        Font_ReadChunk(ChunkBody{image, body, image.size - body, "FONT"});
        ASSERT_TRUE(Text_SetFont(0));
        g_ResourcesVersion2 = nullptr;
    }
    void TearDown() override {
        Text_Shutdown();
        Font_FreeTable();
        g_ResourcesVersion2 = nullptr;
    }

    static std::vector<std::u16string> Lines(const std::string& text, int wrap = -1) {
        std::vector<char> copy(text.begin(), text.end());
        copy.push_back(0);
        TextLineList list;
        Text_SplitLines(copy.data(), wrap, &list);
        std::vector<std::u16string> out;
        for (TextLine* l = list.first; l; l = l->next) out.emplace_back(reinterpret_cast<char16_t*>(l->text));
        EXPECT_EQ(static_cast<size_t>(list.count), out.size());
        return out;
    }

    std::vector<uint8_t> bytes;
};

using L = std::vector<std::u16string>;
}  // namespace

TEST_F(TextLayout, LineBreaksWithoutWrapping) {
    struct Case {
        const char* text;
        L lines;
    } cases[] = {
        {"", {}},
        {"A", {u"A"}},
        {"A\n", {u"A"}},
        {"A\n\n", {u"A", u""}},
        {"A\r\nB", {u"A", u"B"}},
        {"A\n\rB", {u"A", u"B"}},
        {"A\rB", {u"A", u"B"}},
        {"A\r\n\r\nB", {u"A", u"", u"B"}},
        {"A\n\nB", {u"A", u"", u"B"}},
        {"A#B", {u"A", u"B"}},
        {"A\\#B", {u"A#B"}},
        {"\nA", {u"", u"A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.text;
}

TEST_F(TextLayout, HashIsPlainInVersion2Projects) {
    g_ResourcesVersion2 = [] { return true; };
    EXPECT_EQ(Lines("A#B"), (L{u"A#B"}));
    EXPECT_EQ(Lines("A\\#B"), (L{u"A\\#B"}));
}

TEST_F(TextLayout, WrappingByWidth) {
    struct Case {
        const char* text;
        int wrap;
        L lines;
    } cases[] = {
        // "one two" measures 3 x 10 + 5 + 3 x 10 = 65.
        {"one two three", 65, {u"one two", u"three"}},
        {"one two three", 70, {u"one two", u"three"}},
        {"one two three", 64, {u"one", u"two", u"three"}},
        // A word wider than the width stays whole on its own line.
        {"a abcdefgh b", 40, {u"a", u"abcdefgh", u"b"}},
        // Trailing spaces go; of several spaces at the break the first ends
        // the line and the others start the next one.
        {"ab   cd", 30, {u"ab", u"  cd"}},
        {"ab    ", 100, {u"ab"}},
        // LF is an ordinary character here; CR breaks.
        {"ab\ncd", 100, {u"ab\ncd"}},
        {"ab\rcd", 100, {u"ab", u"cd"}},
        {"ab#cd", 100, {u"ab", u"cd"}},
        // Nothing fits: splitting stops, unless the text starts with a CR.
        {"abc", 0, {}},
        {"\rabc", 0, {u""}},
        {"ab cd", 5, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << c.text << " @" << c.wrap;
}

TEST_F(TextLayout, WidthAndHeight) {
    EXPECT_EQ(Text_StringWidth("", -1, -1), 0);
    EXPECT_EQ(Text_StringWidth("ab c", -1, -1), 35);
    EXPECT_EQ(Text_StringWidth("a\nabc\nab", -1, -1), 30);
    EXPECT_EQ(Text_StringWidth("one two three", -1, 65), 65);
    EXPECT_EQ(Text_StringHeight("", -1, -1), 0);
    EXPECT_EQ(Text_StringHeight("A", -1, -1), 14);
    EXPECT_EQ(Text_StringHeight("A\n", -1, -1), 14);
    EXPECT_EQ(Text_StringHeight("A\n\n", -1, -1), 28);
    EXPECT_EQ(Text_StringHeight("A#B#C", 20, -1), 14 + 40);
    EXPECT_EQ(Text_StringHeight("one two three", -1, 64), 42);
    EXPECT_EQ(Text_StringWidth(nullptr, -1, -1), 0);
}

TEST_F(TextLayout, InvalidUtf8NeverReadsPastTheText) {
    const char* texts[] = {"\xE2\x82", "\xC3", "a\xFF\xFF\xFF", "\xF0\x9F\x98\x80", "\xE2\x82\xAC\xE2"};
    for (const char* t : texts) {
        EXPECT_GE(Text_StringWidth(t, -1, -1), 0);
        EXPECT_GE(Text_StringHeight(t, -1, 20), 0);
    }
}

TEST_F(TextLayout, UnknownFontFallsBackToTheBuiltInFont) {
    EXPECT_FALSE(Text_SetFont(7));
    EXPECT_EQ(g_TextState.font, -1);
    CFontTS* font = Text_PickFont();
    ASSERT_EQ(font, Text_GetDefaultFont());
    EXPECT_STREQ(font->GetName(), "debug");
    EXPECT_EQ(font->glyphCount, 105);
    EXPECT_EQ(font->GetMaxHeight(), 15);
    EXPECT_FLOAT_EQ(font->texelInset, 0.5f);
    EXPECT_EQ(font->GetGlyph('A')->x, 14);
    EXPECT_EQ(font->GetGlyph('A')->shift, 11);
    EXPECT_EQ(font->GetGlyph(136)->y, 103);
    EXPECT_EQ(Text_StringWidth("AB", -1, -1), 22);
    Text_SetHAlign(2);
    Text_SetVAlign(3);
    EXPECT_EQ(g_TextState.halign, 2);
    EXPECT_EQ(g_TextState.valign, 0);
}
