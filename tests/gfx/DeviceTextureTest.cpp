#include <gtest/gtest.h>

#include <cstring>

#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/TextureRegistry.h"
#include "support/GfxTestEnv.h"

namespace {

TEST(DeviceTexture, SizesRoundUpToPowersOfTwoAndKeepTheUsedFraction) {
    GfxTest_HasGL();
    DeviceTexture* t = DeviceTexture_Create(100, 60, 0, 6);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 128);
    EXPECT_EQ(t->height, 64);
    DeviceTexture_Free(t);
    DeviceTexture* rt = DeviceTexture_Create(100, 60, 2, 6);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width, 100);
    DeviceTexture_Free(rt);
    int i = Texture_CreateBlank(100, 60, false, false, 0);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(i), 0.78125f);
    EXPECT_FLOAT_EQ(Texture_GetUVHeight(i), 60.0f / 64.0f);
    Texture_Free(i);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(i), 1.0f);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(12345), 1.0f);
}

TEST(DeviceTexture, RawDataIsConvertedToTheDeviceByteOrder) {
    GfxTest_HasGL();
    uint8_t raw16[16 + 2] = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0xCD, 0xAB};
    ImageInfo info;
    DeviceTexture* t = DeviceTexture_CreateFromMemory(raw16, sizeof raw16, &info, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(raw16[16] | raw16[17] << 8, 0xDCBA);
    EXPECT_EQ(info.depth, 16);
    EXPECT_EQ(info.formatCode, 11);
    DeviceTexture_Free(t);

    uint8_t raw32[16 + 4] = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44};
    t = DeviceTexture_CreateFromMemory(raw32, sizeof raw32, &info, 0, 0);
    ASSERT_NE(t, nullptr);
    uint8_t* px = DeviceTexture_ReadPixels(t, 0, 0, 1, 1);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0x33);  // R, G, B, A became B, G, R, A
    EXPECT_EQ(px[2], 0x11);
    EXPECT_EQ(px[3], 0x44);
    Memory_Free(px);
    DeviceTexture_Free(t);

    uint8_t shortRaw[16] = {'R', 'A', 'W', ' ', 100, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DeviceTexture_CreateFromMemory(shortRaw, sizeof shortRaw, &info, 0, 0), nullptr);
}

TEST(DeviceTexture, ReadsClampTheirRectangle) {
    GfxTest_HasGL();
    uint32_t px[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    ImageInfo info;
    DeviceTexture* t = DeviceTexture_CreateFromPixels(px, 2, 2, &info);
    ASSERT_NE(t, nullptr);
    auto* a = reinterpret_cast<uint32_t*>(DeviceTexture_ReadPixels(t, -5, 0, 2, 1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 0xFF000001u);
    EXPECT_EQ(a[1], 0xFF000002u);
    Memory_Free(a);
    // Wider than the texture: the rest of the row stays zero.
    auto* b = reinterpret_cast<uint32_t*>(DeviceTexture_ReadPixels(t, 1, 1, 4, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], 0xFF000004u);
    EXPECT_EQ(b[1], 0u);
    Memory_Free(b);
    EXPECT_EQ(DeviceTexture_ReadPixels(t, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(DeviceTexture_ReadPixels(t, 5, 0, 1, 1), nullptr);
    DeviceTexture_Free(t);
}

TEST(DeviceTexture, TargetStackRefusesAFreeAndANinthLevel) {
    GfxTest_HasGL();
    DeviceTexture* rt = DeviceTexture_Create(16, 16, 2, 6);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(RenderTargetStack_Push());
    ASSERT_TRUE(DeviceTexture_SetRenderTarget(0, rt));
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(RenderTargetStack_Push());
    EXPECT_FALSE(RenderTargetStack_Push());
    EXPECT_EQ(RenderTargetStack_Depth(), 8);
    // The texture is saved on the stack now: freeing it is refused.
    DeviceTexture_Free(rt);
    bool listed = false;
    for (DeviceTexture* t = g_DeviceTextureList; t; t = t->next) listed |= t == rt;
    EXPECT_TRUE(listed);
    RenderTargetStack_Clear();
    EXPECT_EQ(Graphics_CurrentTarget[0], nullptr);
    DeviceTexture_Free(rt);
}

TEST(DeviceTexture, OnDemandTexturesAreMadeAgainAfterAFlush) {
    GfxTest_HasGL();
    DeviceTexture_OnDemand = true;
    auto* raw = static_cast<uint8_t*>(Memory_Alloc(20, __FILE__, __LINE__, true));
    const uint8_t header[16] = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(raw, header, 16);
    raw[16] = 9;
    raw[19] = 255;
    ImageInfo info;
    DeviceTexture* t = DeviceTexture_CreateFromMemory(raw, 20, &info, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, nullptr);
    DeviceTexture_SetStage(0, t);
    EXPECT_NE(t->texture, nullptr);
    DeviceTexture_Flush(t);
    EXPECT_EQ(t->texture, nullptr);
    uint8_t* px = DeviceTexture_ReadPixels(t, 0, 0, 1, 1);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[2], 9);
    Memory_Free(px);
    DeviceTexture_SetStage(0, nullptr);
    DeviceTexture_Free(t);  // frees the kept bytes too
    DeviceTexture_OnDemand = false;
}

}  // namespace
