#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/PngWrite.h"
#include "gfx/TextureRegistry.h"
#include "support/GfxTestEnv.h"

namespace {

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

TEST(TextureRegistry, FreedIndicesAreReusedFirst) {
    GfxTest_HasGL();
    int a = Texture_CreateBlank(4, 4, false, false, 0);
    int b = Texture_CreateBlank(4, 4, false, false, 0);
    int c = Texture_CreateBlank(4, 4, false, false, 0);
    int count = g_TextureCount;
    Texture_Free(b);
    EXPECT_FALSE(Texture_Exists(b));
    int d = Texture_CreateBlank(4, 4, false, false, 0);
    EXPECT_EQ(d, b);
    EXPECT_EQ(g_TextureCount, count);
    for (int i : {a, c, d}) Texture_Free(i);
    Texture_Free(-1);
    Texture_Free(99999);
    EXPECT_EQ(Texture_GetHandle(a), nullptr);
}

TEST(TextureRegistry, DataOfExactlyFourBytesAPixelIsRaw) {
    GfxTest_HasGL();
    // Looks like a PNG, but its size says raw pixels.
    uint8_t bytes[16] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int i = Texture_CreateFromData(2, 2, bytes, sizeof bytes);
    ASSERT_TRUE(Texture_Exists(i));
    ASSERT_NE(Texture_GetHandle(i), nullptr);
    uint8_t* px = DeviceTexture_ReadPixels(Texture_GetHandle(i), 0, 0, 1, 1);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0x89);
    Memory_Free(px);
    Texture_Free(i);
}

TEST(TextureRegistry, PagesLoadAndItemsPointAtTheirTextures) {
    GfxTest_HasGL();
    uint32_t page[4 * 2] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333};
    uint32_t pngSize = 0;
    uint8_t* png = PNG_Encode(reinterpret_cast<uint8_t*>(page), 4, 2, &pngSize);
    ASSERT_NE(png, nullptr);
    // A file: [TPAG body at 0: count 2, item offsets 12 and 34][the two items]
    // [TXTR body at 56: count 1, record offset 64][record: flags, data offset 72][png]
    std::vector<uint8_t> file(72 + pngSize, 0);
    Put32(file, 0, 2);
    Put32(file, 4, 12);
    Put32(file, 8, 34);
    // The second item names page 5, which does not exist.
    int16_t item0[11] = {1, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0};
    int16_t item1[11] = {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 5};
    std::memcpy(file.data() + 12, item0, 22);
    std::memcpy(file.data() + 34, item1, 22);
    Put32(file, 56, 1);
    Put32(file, 60, 64);
    Put32(file, 64, 0);
    Put32(file, 68, 72);
    std::memcpy(file.data() + 72, png, pngSize);
    Memory_Free(png);
    const auto size = static_cast<uint32_t>(file.size());
    const ChunkSpan32 tpag{0, 56}, txtr{56, size - 56};
    ASSERT_TRUE(Texture_LoadPages(file.data(), size, txtr, tpag, false));
    auto* it0 = reinterpret_cast<TPageEntry*>(file.data() + 12);
    auto* it1 = reinterpret_cast<TPageEntry*>(file.data() + 34);
    EXPECT_EQ(it0->texture, Texture_GetPageTexture(0));
    EXPECT_EQ(it1->texture, 5);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(it0->texture), 1.0f);
    TextureEntry* e = Texture_GetEntry(it0->texture);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->width, 4);
    EXPECT_EQ(e->height, 2);
    uint8_t* px = DeviceTexture_ReadPixels(e->texture, 2, 0, 1, 1);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0x00);  // the PNG took the word's bytes as red, green, blue, alpha
    EXPECT_EQ(px[2], 0xFF);
    Memory_Free(px);
    Texture_Free(it0->texture);

    // Records, images and items outside their own chunks are refused, not
    // read: past the end of the file, or inside the file but in the other
    // chunk.
    const struct {
        size_t at;
        uint32_t value;
    } damage[] = {{60, size - 4}, {60, 4}, {68, 20}, {4, 60}, {8, 50}};
    for (const auto& d : damage) {
        std::vector<uint8_t> bad = file;
        Put32(bad, d.at, d.value);
        EXPECT_FALSE(Texture_LoadPages(bad.data(), size, txtr, tpag, false)) << d.at;
        for (int page = 0; page < Texture_GetPageCount(); ++page)
            if (Texture_GetPageTexture(page) >= 0) Texture_Free(Texture_GetPageTexture(page));
    }
}

TEST(TextureRegistry, EmbeddedImagesByNameAndPart) {
    std::vector<uint8_t> file(96, 0);
    Put32(file, 0, 1);
    Put32(file, 4, 2);
    Put32(file, 8, 40);
    Put32(file, 12, 64);
    Put32(file, 16, 56);
    Put32(file, 20, 0);
    std::memcpy(file.data() + 40, "pt_shape_flare", 15);
    std::memcpy(file.data() + 56, "dot", 4);
    ASSERT_TRUE(EmbeddedImages_Load(file.data(), 96, file.data(), 24));
    EXPECT_EQ(EmbeddedImages_Find("flare", false), nullptr);
    EmbeddedImage* e = EmbeddedImages_Find("flare", true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->item, reinterpret_cast<TPageEntry*>(file.data() + 64));
    EXPECT_NE(EmbeddedImages_Find("dot", false), nullptr);
    EXPECT_EQ(EmbeddedImages_Find(nullptr, true), nullptr);
    Put32(file, 0, 2);
    EXPECT_FALSE(EmbeddedImages_Load(file.data(), 96, file.data(), 24));
}

}  // namespace
