#include <gtest/gtest.h>

#include "FontImage.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "runner/ChunkDispatch.h"

namespace {
struct LoadedFonts {
    explicit LoadedFonts(FontImage& f, uint32_t body) : bytes(f.bytes) {
        image.bytes = bytes.data();
        image.size = static_cast<uint32_t>(bytes.size());
        ChunkBody chunk{image, body, image.size - body, "FONT"};
        Font_ReadChunk(chunk);
    }
    ~LoadedFonts() { Font_FreeTable(); }
    std::vector<uint8_t> bytes;
    DataImage image;
};
}  // namespace

TEST(FontRecord, FieldsComeFromTheRecordAndItsItem) {
    FontImage f;
    const int16_t item[11] = {100, 200, 64, 32, 0, 0, 64, 32, 64, 32, 0};
    uint32_t itemAt = f.Item(item);
    uint32_t r = f.Font("fnt_main", "Arial", 14, 32, 0, 3, 127, itemAt, 2.0f, 0.5f, TestFontGlyphs());
    uint32_t body = f.Chunk({0, r});
    LoadedFonts fonts(f, body);

    ASSERT_EQ(Font_GetCount(), 2);
    EXPECT_FALSE(Font_Exists(0));
    EXPECT_STREQ(Font_GetName(0), "<undefined>");
    ASSERT_TRUE(Font_Exists(1));
    EXPECT_STREQ(Font_GetName(1), "fnt_main");
    EXPECT_EQ(Font_FindByName("fnt_main"), 1);
    EXPECT_EQ(Font_FindByName("Arial"), -1);
    CFontTS* font = Font_GetByIndex(1);
    EXPECT_STREQ(font->GetName(), "Arial");
    EXPECT_EQ(font->GetSize(), 14);
    EXPECT_TRUE(font->GetBold());
    EXPECT_FALSE(font->GetItalic());
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->GetLast(), 127);
    EXPECT_EQ(font->charset, 0);
    EXPECT_EQ(font->antialias, 2);
    EXPECT_EQ(font->bitmapWidth, 64);
    EXPECT_EQ(font->bitmapHeight, 32);
    EXPECT_FLOAT_EQ(font->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(font->scaleY, 0.5f);
    EXPECT_EQ(font->GetMaxHeight(), 14);
    // Records are used in place inside the file.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(font->GetGlyph('A')) - fonts.bytes.data() > 0, true);
    EXPECT_EQ(font->GetGlyph('A')->shift, 10);
}

TEST(FontRecord, MissingGlyphsFallBackToTheBoxGlyphWhenTheFontHasIt) {
    FontImage f;
    std::vector<TestGlyph> glyphs = {{65, 0, 0, 8, 12, 10, 0}, {FONT_MISSING_GLYPH, 0, 0, 6, 12, 7, 0}};
    uint32_t a = f.Font("with_box", "x", 12, 32, 1, 0, 128, 0, 1, 1, glyphs);
    uint32_t b = f.Font("without_box", "x", 12, 32, 1, 0, 128, 0, 1, 1, {{65, 0, 0, 8, 12, 10, 0}});
    LoadedFonts fonts(f, f.Chunk({a, b}));
    CFontTS* withBox = Font_GetByIndex(0);
    CFontTS* withoutBox = Font_GetByIndex(1);
    EXPECT_EQ(withBox->charset, 1);
    EXPECT_EQ(withBox->antialias, 0);
    EXPECT_EQ(withBox->GetGlyph('Z')->code, FONT_MISSING_GLYPH);
    EXPECT_EQ(withBox->GetGlyphAdvance('Z'), 7);
    EXPECT_EQ(withoutBox->GetGlyph('Z'), nullptr);
    EXPECT_EQ(withoutBox->GetGlyphAdvance('Z'), 0);
    const uint16_t line[] = {'A', 'Z', 'A', 0};
    EXPECT_EQ(withBox->LineWidth(line), 27);
    EXPECT_EQ(withoutBox->LineWidth(line), 20);
    EXPECT_EQ(withoutBox->LineWidth(nullptr), 0);
}

TEST(FontRecord, OffsetsOutsideTheChunkRaiseADataFileError) {
    FontImage f;
    uint32_t r = f.Font("f", "x", 12, 32, 0, 0, 128, 0, 1, 1, TestFontGlyphs());
    uint32_t body = f.Chunk({r});
    std::vector<uint8_t> bytes = f.bytes;
    for (uint32_t field : {28u, 44u}) {  // texture-page item, first glyph
        std::vector<uint8_t> bad = bytes;
        uint32_t far = 0x7FFFFFF0;
        std::memcpy(bad.data() + r + field, &far, 4);
        DataImage badImage{bad.data(), static_cast<uint32_t>(bad.size())};
        EXPECT_THROW(Font_ReadChunk(ChunkBody{badImage, body, badImage.size - body, "FONT"}), DataFileError) << field;
    }
    // A glyph inside the file but in front of the chunk (a texture-page item
    // lies in another chunk and may).
    std::vector<uint8_t> early = bytes;
    const uint32_t before = 2;
    std::memcpy(early.data() + r + 44, &before, 4);
    DataImage earlyImage{early.data(), static_cast<uint32_t>(early.size())};
    EXPECT_THROW(Font_ReadChunk(ChunkBody{earlyImage, body, earlyImage.size - body, "FONT"}), DataFileError);
    // A chunk cut short before its records: the bytes after it are not its.
    DataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
    for (uint32_t length : {8u, r - body, r + 40 - body, image.size - body - 1})
        EXPECT_THROW(Font_ReadChunk(ChunkBody{image, body, length, "FONT"}), DataFileError) << length;
    std::vector<uint8_t> huge = bytes;
    uint32_t count = 0x40000000;
    std::memcpy(huge.data() + r + 40, &count, 4);
    DataImage hugeImage{huge.data(), static_cast<uint32_t>(huge.size())};
    EXPECT_THROW(Font_ReadChunk(ChunkBody{hugeImage, body, hugeImage.size - body, "FONT"}), DataFileError);
    Font_FreeTable();
}

TEST(FontTable, AddReplaceAndDeleteKeepIndicesAndGrowByFive) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Font_Add(new CFontTS()), i);
    EXPECT_STREQ(Font_GetName(3), "__newfont3");
    EXPECT_TRUE(Font_Delete(3));
    EXPECT_FALSE(Font_Delete(3));
    EXPECT_FALSE(Font_Exists(3));
    EXPECT_EQ(Font_Add(new CFontTS()), 5);
    EXPECT_TRUE(Font_Replace(3, new CFontTS()));
    EXPECT_STREQ(Font_GetName(3), "__newfont3");
    CFontTS* stray = new CFontTS();
    EXPECT_FALSE(Font_Replace(9, stray));
    delete stray;
    Font_FreeTable();
    EXPECT_EQ(Font_GetCount(), 0);
}
