// Fonts read from font files through FreeType, with their glyph cache, and
// fonts made from sprite frames.
#include <filesystem>
#include <string>
#include <vector>

#include "DrawTestEnv.h"
#include "support/FileSandbox.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/Text.h"

namespace {
const char* const SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFile : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        if (!std::filesystem::exists(SANS)) GTEST_SKIP() << "no DejaVu Sans (scripts/deps.sh installs it)";
        std::filesystem::copy_file(SANS, Game("sans.ttf"));
    }
    void TearDown() override {
        Text_Shutdown();
        Font_FreeTable();
        Sprite_FreeTable();
        g_FontTexturePageSize = 1024;
        g_ResourcesFrameNumber = nullptr;
        FileSandbox::TearDown();
    }
};

int32_t Width(CFontTS* f, const char16_t* text) { return f->LineWidth(reinterpret_cast<const uint16_t*>(text)); }
}  // namespace

TEST_F(FontFile, GlyphTableAndCacheSize) {
    CFontTS* f = CFontTS::CFontTSFromFile("sans.ttf", 12, false, false, -5, 400);
    EXPECT_EQ(f->GetFirst(), 0);
    EXPECT_EQ(f->GetLast(), 255);
    EXPECT_EQ(f->antialias, 3);
    EXPECT_GT(f->glyphCount, 96);
    EXPECT_GT(f->GetMaxHeight(), 12);
    for (int i = 1; i < f->glyphCount; ++i) ASSERT_LE(f->glyphs[i - 1]->code, f->glyphs[i]->code);
    FontGlyph* a = f->GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->shift, 5);
    EXPECT_EQ(Width(f, u"AA"), 2 * a->shift);
    EXPECT_EQ(Width(f, u" "), f->glyphs[0]->shift);
    // The cache side is halved while it holds more than four times the cells
    // it needs.
    const int side = f->cache.textureWidth;
    const int cells = (side * side) / ((f->cache.cellWidth + 4) * (f->cache.cellHeight + 4));
    EXPECT_LE(cells, 4 * 256);
    EXPECT_GT((2 * side) * (2 * side) / ((f->cache.cellWidth + 4) * (f->cache.cellHeight + 4)), 4 * 256);
    EXPECT_LE(f->cache.cellCount, 256);
    delete f;
}

TEST_F(FontFile, AHugeTextureSizeSettingStillGivesADeviceSizedCache) {
    for (int32_t size : {2147483647, 65536, 0, -4}) {
        g_FontTexturePageSize = size;
        CFontTS* f = CFontTS::CFontTSFromFile("sans.ttf", 10, false, false, 32, 127);
        EXPECT_GT(f->glyphCount, 90) << size;
        EXPECT_GE(f->cache.textureWidth, 1) << size;
        EXPECT_LE(f->cache.textureWidth, 16384) << size;
        delete f;
    }
}

TEST_F(FontFile, MissingAndCorruptFilesGiveEmptyFonts) {
    Write(Game("bad.ttf"), std::string(200, '\x17'));
    Write(Game("short.ttf"), std::string("\x00\x01\x00\x00\x00\x10", 6));
    for (const char* name : {"missing.ttf", "bad.ttf", "short.ttf"}) {
        CFontTS* f = CFontTS::CFontTSFromFile(name, 12, false, false, 32, 127);
        EXPECT_EQ(f->glyphCount, 0) << name;
        EXPECT_EQ(Width(f, u"abc"), 0);
        EXPECT_EQ(f->GetGlyph('a'), nullptr);
        delete f;
    }
}

TEST_F(FontFile, GlyphsEnterTheCacheWhenFirstNeededAndAreEvictedLeastRecentlyFirst) {
    g_FontTexturePageSize = 64;  // a handful of cells
    CFontTS* f = CFontTS::CFontTSFromFile("sans.ttf", 12, false, false, 32, 127);
    ASSERT_GT(f->glyphCount, 0);
    const int cells = f->cache.cellCount;
    ASSERT_GE(cells, 2);
    ASSERT_LT(cells, 20);
    static int32_t frame = 1;
    g_ResourcesFrameNumber = [] { return frame; };
    FontGlyph* a = f->glyphs[1];
    EXPECT_EQ(a->x, -1);
    f->GetGlyph(a->code);
    EXPECT_GE(a->x, 2);
    EXPECT_GE(a->y, 2);
    // Taking every other cell once pushes 'a' out last.
    for (int i = 0; i < cells - 1; ++i) f->GetGlyph(f->glyphs[2 + i]->code);
    EXPECT_NE(a->x, -1);
    f->GetGlyph(f->glyphs[2 + cells]->code);
    EXPECT_EQ(a->x, -1);
    EXPECT_EQ(a->y, -1);
    delete f;
}

TEST_F(FontFile, SpriteFontsTakeFramesAndAppendASpace) {
    // Ten 4 x 6 frames; frame d is opaque from column 0 to column d / 3.
    std::vector<uint32_t> px(40 * 6, 0x00000000);
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x <= d / 3; ++x) px[y * 40 + d * 4 + x] = 0xFFFFFFFF;
    int s = Sprite_AddNew();
    Sprite_GetByIndex(s)->CreateFromPixels(px.data(), 40, 6, 10, false, true, false, 0, 0, true);
    CFontTS* mono = CFontTS::CFontTSFromSprite(s, "0123456789", false, 1);
    EXPECT_EQ(mono->glyphCount, 11);
    EXPECT_EQ(mono->GetGlyph(' ')->shift, 5);  // the widest digit: 4 + 1
    EXPECT_EQ(mono->GetGlyph('7')->w, 7);
    EXPECT_EQ(mono->GetMaxHeight(), 6);
    EXPECT_EQ(mono->GetFirst(), ' ');
    CFontTS* prop = CFontTS::CFontTSFromSprite(s, "0123456789", true, 1);
    // Run-time sprites own items covering their frames whole: 4 wide.
    EXPECT_EQ(prop->GetGlyph('3')->shift, 5);
    CFontTS* cut = CFontTS::CFontTSFromSprite(s, "abcdefghijklmnop", false, 0);
    EXPECT_EQ(cut->glyphCount, 11);
    EXPECT_EQ(cut->GetGlyph('k'), nullptr);
    CFontTS* none = CFontTS::CFontTSFromSprite(99, "abc", false, 0);
    EXPECT_EQ(none->glyphCount, 0);
    delete mono;
    delete prop;
    delete cut;
    delete none;
}

namespace {
std::vector<uint32_t> Target() {
    Graphics_FlushBatch();
    std::vector<uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) px[y * 64 + x] = Graphics_GetPixel(x, y);
    return px;
}

void ClearTarget() {
    Graphics_SetViewport(0, 0, 64, 64);
    Graphics_SetViewTransform(0, 0, 64, 64, 0);
    Graphics_Clear(0xFF000000, 1.0f, 0, 1);
}
}  // namespace

TEST_F(FontFile, MoreDistinctGlyphsThanCellsInOneFrameStillDrawEach) {
    REQUIRE_GFX_GL();
    g_FontTexturePageSize = 64;
    static int32_t frame = 7;
    g_ResourcesFrameNumber = [] { return frame; };
    Texture_SetInterpolation(false);
    Draw_SetColour(0xFFFFFF);
    Draw_SetAlpha(1.0f);
    int font = Font_Add(CFontTS::CFontTSFromFile("sans.ttf", 6, false, false, 32, 40));
    ASSERT_TRUE(Text_SetFont(font));
    CFontTS* f = Font_GetByIndex(font);
    ASSERT_LT(f->cache.cellCount, 16);
    const char* lines[] = {"ABCDEFG", "HIJKLMN", "OPQRSTU", "VWXYZab"};
    const int32_t step = f->GetMaxHeight();

    // Reference: one glyph at a time, each in a frame of its own.
    ClearTarget();
    for (int l = 0; l < 4; ++l) {
        float pen = 2;
        for (const char* c = lines[l]; *c; ++c) {
            char one[2] = {*c, 0};
            ++frame;
            Text_Draw(pen, static_cast<float>(2 + l * step), one, -1, -1);
            Graphics_FlushBatch();
            pen += static_cast<float>(f->GetGlyphAdvance(*c));
        }
    }
    std::vector<uint32_t> expected = Target();

    // All of it in one frame through a cache with fewer cells than glyphs.
    ClearTarget();
    ++frame;
    for (int l = 0; l < 4; ++l) Text_Draw(2, static_cast<float>(2 + l * step), lines[l], -1, -1);
    std::vector<uint32_t> drawn = Target();
    int lit = 0, differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        lit += (expected[i] & 0xFFFFFF) != 0;
        differ += drawn[i] != expected[i];
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(differ, 0);
}
