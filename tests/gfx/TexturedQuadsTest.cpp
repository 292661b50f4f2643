#include <gtest/gtest.h>

#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "support/GfxTestEnv.h"

namespace {

// A 4 x 4 page: column c, row r holds 0xFF000000 | r << 16 | c << 8 | 0x40.
int MakePage() {
    uint32_t px[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) px[r * 4 + c] = 0xFF000000u | r << 16 | c << 8 | 0x40;
    return Texture_CreateFromData(4, 4, reinterpret_cast<uint8_t*>(px), sizeof px);
}

class TexturedQuadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GFX_GL();
        Texture_SetInterpolation(false);
        Graphics_SetViewport(0, 0, 64, 64);
        Graphics_SetViewTransform(0, 0, 64, 64, 0);
        Graphics_Clear(0xFF000000, 1.0f, 0, 1);
        page = MakePage();
    }
    void TearDown() override {
        if (page >= 0) Texture_Free(page);
        Shader_CornerIdEnabled = false;
        Draw_SetAlpha(1.0f);
    }
    static uint32_t Pixel(int x, int y) {
        uint32_t abgr = Graphics_GetPixel(x, y);
        return Colour(abgr);
    }
    static uint32_t Colour(uint32_t abgr) { return (abgr & 0xFF00FF00u) | ((abgr & 0xFF) << 16) | ((abgr >> 16) & 0xFF); }
    int page = -1;
};

TEST_F(TexturedQuadsTest, PageItemDrawsItsSourceRectangleAtExactPixels) {
    // The 2 x 2 part at (1, 1) of the page, trimmed into a 5 x 5 image at (2, 1).
    TPageEntry item = {1, 1, 2, 2, 2, 1, 2, 2, 5, 5, static_cast<int16_t>(page)};
    ASSERT_TRUE(Texture_DrawPageItem(&item, 10, 20));
    Graphics_FlushBatch();
    EXPECT_EQ(Pixel(12, 21), 0xFF010140u);
    EXPECT_EQ(Pixel(13, 21), 0xFF010240u);
    EXPECT_EQ(Pixel(12, 22), 0xFF020140u);
    EXPECT_EQ(Pixel(13, 22), 0xFF020240u);
    EXPECT_EQ(Pixel(11, 21), 0xFF000000u);
    EXPECT_EQ(Pixel(14, 22), 0xFF000000u);
    EXPECT_EQ(Pixel(12, 23), 0xFF000000u);
    TPageEntry bad = item;
    bad.texture = 999;
    EXPECT_FALSE(Texture_DrawPageItem(&bad, 0, 0));
    EXPECT_FALSE(Texture_DrawPageItem(nullptr, 0, 0));
}

TEST_F(TexturedQuadsTest, WholeTextureScaledAndTinted) {
    ASSERT_TRUE(Texture_DrawTransformed(page, 0, 0, 8, 8, 2, 2, 0, 0x0000FF, 1.0f));
    Graphics_FlushBatch();
    // Red tint keeps only the red channel of the page: row 1 has red 0x01.
    EXPECT_EQ(Pixel(8, 10), 0xFF010000u);
    EXPECT_EQ(Pixel(15, 15), 0xFF030000u);
    EXPECT_EQ(Pixel(16, 16), 0xFF000000u);
}

TEST_F(TexturedQuadsTest, CornerIdsMarkTheLowBitsOfRedAndBlue) {
    uint32_t white[16];
    for (uint32_t& p : white) p = 0xFFFFFFFF;
    int tex = Texture_CreateFromData(4, 4, reinterpret_cast<uint8_t*>(white), sizeof white);
    TPageEntry item = {0, 0, 4, 4, 0, 0, 4, 4, 4, 4, static_cast<int16_t>(tex)};
    Shader_CornerIdEnabled = true;
    GPUState_SetRenderState(3, 1);  // flat: each triangle takes its first corner
    ASSERT_TRUE(Texture_DrawPageItem(&item, 0, 0));
    Graphics_FlushBatch();
    GPUState_SetRenderState(3, 2);
    Graphics_FlushBatch();
    // The first triangle starts at the top-left corner (0), the second at
    // the bottom-right (2).
    EXPECT_EQ(Pixel(2, 0), 0xFFFEFFFEu);
    EXPECT_EQ(Pixel(0, 3), 0xFFFFFFFEu);
    Texture_Free(tex);
}

TEST_F(TexturedQuadsTest, PartsOutsideTheTrimmedAreaQueueNothing) {
    TPageEntry item = {0, 0, 2, 2, 2, 2, 2, 2, 8, 8, static_cast<int16_t>(page)};
    Graphics_DrawCallCount = 0;
    EXPECT_TRUE(Texture_DrawPageItemPart(&item, 5, 5, 2, 2, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    Graphics_FlushBatch();
    EXPECT_EQ(Graphics_DrawCallCount, 0);
    // A part starting left of the trimmed area begins at its edge.
    EXPECT_TRUE(Texture_DrawPageItemPart(&item, 0, 0, 4, 4, 30, 30, 1, 1, 0, 0xFFFFFF, 1));
    Graphics_FlushBatch();
    EXPECT_EQ(Pixel(32, 32), 0xFF000040u);
    EXPECT_EQ(Pixel(31, 32), 0xFF000000u);
    EXPECT_EQ(Pixel(33, 33), 0xFF010140u);
    EXPECT_FALSE(Texture_DrawPageItemTiled(&item, 0, 0, 0, 0, -1, 1, true, true, 0xFFFFFF, 1));
}

TEST_F(TexturedQuadsTest, DrawAlphaBlendsWholeTextures) {
    Graphics_SetBlendMode(0);
    Draw_SetAlpha(0.5f);
    ASSERT_TRUE(Texture_Draw(page, 40, 40));
    Graphics_FlushBatch();
    uint32_t p = Pixel(43, 43);
    EXPECT_NEAR(static_cast<int>(p & 255), 0x40 * 127 / 255, 1);
}

}  // namespace
