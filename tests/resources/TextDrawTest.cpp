// Text drawn in a data-file font whose image is an 8 x 4 texture, compared
// with images computed here.
#include <vector>

#include "DrawTestEnv.h"
#include "FontImage.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"
#include "resources/DebugFontImage.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/Text.h"
#include "runner/ChunkDispatch.h"

namespace {
// 'A': 2 x 3 at (0, 0), advance 3; 'B': 3 x 4 at (3, 0), drawn 1 right of
// the pen, advance 4; the space advances 2.
class TextDraw : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        std::vector<uint32_t> px(8 * 4, 0x00FFFFFF);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x) px[y * 8 + x] = 0xFFFFFFFF;
        for (int y = 0; y < 4; ++y)
            for (int x = 3; x < 6; ++x) px[y * 8 + x] = 0xFFFFFFFF;
        texture = Texture_CreateFromData(8, 4, reinterpret_cast<uint8_t*>(px.data()), 8 * 4 * 4);
        FontImage f;
        const int16_t item[11] = {0, 0, 8, 4, 0, 0, 8, 4, 8, 4, static_cast<int16_t>(texture)};
        uint32_t itemAt = f.Item(item);
        std::vector<TestGlyph> glyphs = {{' ', 0, 0, 0, 0, 2, 0}, {'A', 0, 0, 2, 3, 3, 0}, {'B', 3, 0, 3, 4, 4, 1}};
        uint32_t r = f.Font("fnt", "face", 10, 32, 0, 0, 127, itemAt, 1, 1, glyphs);
        uint32_t body = f.Chunk({r});
        bytes = f.bytes;
        DataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
        Font_ReadChunk(ChunkBody{image, body, image.size - body, "FONT"});
        Text_SetFont(0);
        Draw_SetColour(0x0000FF);  // red
    }
    void TearDown() override {
        Text_Shutdown();
        Font_FreeTable();
        if (texture >= 0) Texture_Free(texture);
        Draw_SetColour(0xFFFFFF);
    }
    // The expected image of "AB" with its pen starting at (x, y), scaled.
    static uint32_t AB(int px, int py, int x, int y, int s, uint32_t colour) {
        if (px >= x && px < x + 2 * s && py >= y && py < y + 3 * s) return colour;
        int bx = x + 3 * s + 1 * s;
        if (px >= bx && px < bx + 3 * s && py >= y && py < y + 4 * s) return colour;
        return 0xFF000000u;
    }
    std::vector<uint8_t> bytes;
    int texture = -1;
};
}  // namespace

TEST_F(TextDraw, PlainTextInTheDrawColour) {
    Text_Draw(10, 10, "AB", -1, -1);
    EXPECT_EQ(Mismatches([](int x, int y) { return AB(x, y, 10, 10, 1, 0xFFFF0000u); }), 0);
}

TEST_F(TextDraw, AlignmentUsesLineWidthsAndTheSeparation) {
    Text_SetHAlign(2);
    Text_SetVAlign(2);
    Text_Draw(40, 40, "AB", -1, -1);  // width 7, one line of 4
    Text_SetHAlign(1);
    Text_SetVAlign(0);
    Text_Draw(20, 20, "AB#AB", 10, -1);  // centred: 7 / 2 = 3 to the left
    Text_SetHAlign(0);
    EXPECT_EQ(Mismatches([](int x, int y) {
                  uint32_t c = AB(x, y, 33, 36, 1, 0xFFFF0000u);
                  if (c == 0xFF000000u) c = AB(x, y, 17, 20, 1, 0xFFFF0000u);
                  if (c == 0xFF000000u) c = AB(x, y, 17, 30, 1, 0xFFFF0000u);
                  return c;
              }),
              0);
}

TEST_F(TextDraw, TransformedTextAndTinyAnglesDrawAsUnrotated) {
    Text_DrawTransformed(4, 4, "AB", -1, -1, 2, 2, 0);
    Text_DrawTransformed(30, 40, "AB", -1, -1, 1, 1, 0.0005f);
    EXPECT_EQ(Mismatches([](int x, int y) {
                  uint32_t c = AB(x, y, 4, 4, 2, 0xFFFF0000u);
                  return c != 0xFF000000u ? c : AB(x, y, 30, 40, 1, 0xFFFF0000u);
              }),
              0);
}

TEST_F(TextDraw, ColourTextWithOneColourAtEveryCorner) {
    Text_DrawColour(10, 10, "A B", -1, -1, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 1.0f);
    // "A B": B's pen starts at 3 + 2.
    EXPECT_EQ(Mismatches([](int x, int y) {
                  if (x >= 10 && x < 12 && y >= 10 && y < 13) return 0xFF00FF00u;
                  if (x >= 16 && x < 19 && y >= 10 && y < 14) return 0xFF00FF00u;
                  return 0xFF000000u;
              }),
              0);
}

TEST_F(TextDraw, MissingGlyphsAndBadTextDrawNothingAndNeverCrash) {
    Text_Draw(10, 10, "\xE2\x82\xAC\xFF\xC3", -1, -1);
    Text_Draw(10, 10, nullptr, -1, -1);
    Text_DrawTransformed(10, 10, "zz\xE2", 3, 5, 1, 1, 30);
    EXPECT_EQ(Mismatches([](int, int) { return 0xFF000000u; }), 0);
}

TEST_F(TextDraw, TheBuiltInFontMapsGlyphTexelsOneToOneThroughItsHalfPixelInset) {
    Text_SetFont(-1);
    Draw_SetColour(0xFFFFFF);
    Text_Draw(10, 10, "A", -1, -1);  // 'A': 11 x 13 at (14, 32) of the image
    int w = 0, h = 0;
    uint8_t* png = Texture_DecodePNG(g_DebugFontImage, g_DebugFontImageSize, &w, &h, false);
    ASSERT_NE(png, nullptr);
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = png[i * 4 + 3];
    Texture_FreeDecodedPNG();
    Graphics_FlushBatch();
    int lit = 0;
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 11; ++i) {
            const int expected = alpha[(32 + j) * w + 14 + i];
            const int red = static_cast<int>((Pixel(10 + i, 10 + j) >> 16) & 0xFF);
            EXPECT_NEAR(red, expected, 1) << i << ", " << j;
            lit += expected > 128;
        }
    EXPECT_GT(lit, 10);
}
