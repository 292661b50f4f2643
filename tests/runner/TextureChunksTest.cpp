// Texture pages and texture-page items from builder-made files, through the
// chunk dispatcher into the texture registry.
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "builder/FormVerifier.h"
#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/PngWrite.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "runner/ChunkDispatch.h"
#include "runner/TextureChunks.h"
#include "support/GfxTestEnv.h"

namespace {

std::vector<uint8_t> PagePng(uint32_t colour) {
    std::vector<uint32_t> px(8 * 8, colour);
    px[8 * 2 + 3] = 0xFF00FF00;  // red, green, blue, alpha bytes: green at (3, 2)
    uint32_t size = 0;
    uint8_t* png = PNG_Encode(reinterpret_cast<uint8_t*>(px.data()), 8, 8, &size);
    std::vector<uint8_t> v(png, png + size);
    Memory_Free(png);
    return v;
}

GameDescription Pages(uint32_t major) {
    GameDescription d;
    d.general.majorVersion = major;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    d.texturePages.push_back({PagePng(0xFF0000FF), 0, 0});
    d.texturePages.push_back({PagePng(0xFFFF0000), 1, major >= 2 ? 77u : 0u});
    d.pageItems.push_back({3, 2, 1, 1, 0, 0, 1, 1, 1, 1, 1});
    d.pageItems.push_back({0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0});
    return d;
}

TPageEntry* Item(FixtureImage& f, int i) {
    uint32_t tpag = f.Chunk("TPAG");
    return reinterpret_cast<TPageEntry*>(f.bytes.data() + f.U32(tpag + 4 + 4 * i));
}

TEST(TextureChunks, PagesBecomeTexturesAndItemsPointAtThem) {
    GfxTest_HasGL();
    TextureChunks_Install();
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        FixtureImage f = Fixture_Build(Pages(major));
        EXPECT_TRUE(Form_Verify(f.bytes.data(), f.bytes.size()).empty());
        DataImage saved = g_GameData;
        g_GameData = f.image;
        Code_Load(f.image);
        Chunk_Dispatch(f.image);
        ASSERT_EQ(Texture_GetPageCount(), 2);
        int page0 = Texture_GetPageTexture(0), page1 = Texture_GetPageTexture(1);
        EXPECT_EQ(Item(f, 0)->texture, page1);
        EXPECT_EQ(Item(f, 1)->texture, page0);
        TextureEntry* e = Texture_GetEntry(page1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->width, 8);
        EXPECT_FLOAT_EQ(e->inverseWidth, 0.125f);
        EXPECT_EQ((e->texture->flags & 0x10) != 0, major >= 2);
        if (GfxTest_HasGL()) {
            Graphics_SetViewport(0, 0, 64, 64);
            Graphics_SetViewTransform(0, 0, 64, 64, 0);
            ASSERT_TRUE(Texture_DrawPageItem(Item(f, 0), 5, 6));
            Graphics_FlushBatch();
            EXPECT_EQ(Graphics_GetPixel(5, 6), 0xFF00FF00u);
        }
        Texture_Free(page0);
        Texture_Free(page1);
        g_GameData = saved;
    }
}

TEST(TextureChunks, ItemsNamingMissingPagesAreRefusedByTheBuilder) {
    GameDescription d = Pages(1);
    d.pageItems[0].page = 2;
    EXPECT_THROW(Builder_Build(d), BuildError);
}

}  // namespace
