// SPRT entries read from hand-made bytes written straight from the layout.
#include <gtest/gtest.h>

#include <vector>

#include "FontImage.h"
#include "core/Memory.h"
#include "gfx/TextureRegistry.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/ChunkDispatch.h"

namespace {
struct SpriteFile {
    FontImage f;
    uint32_t items[2];

    SpriteFile() {
        const int16_t a[11] = {0, 0, 9, 2, 1, 0, 9, 2, 9, 2, 0};
        const int16_t b[11] = {0, 2, 4, 2, 3, 0, 4, 2, 9, 2, 0};
        items[0] = f.Item(a);
        items[1] = f.Item(b);
    }
    // Plain form, 9 x 2, two frames, two packed masks.
    uint32_t Plain(const std::string& name) {
        uint32_t n = f.Text(name);
        f.Align();
        uint32_t at = f.Here();
        for (uint32_t v : {n, 9u, 2u, 1u, 7u, 1u, 0u, 1u, 0u, 1u, 0u, 1u, 4u, 1u, 2u}) f.U32(v);
        f.U32(items[0]);
        f.U32(items[1]);
        f.U32(2);
        // Mask 0: pixel (0, 0) and (8, 1); mask 1: (4, 0).
        for (uint8_t byte : {0x80, 0x00, 0x00, 0x80, 0x08, 0x00, 0x00, 0x00}) f.bytes.push_back(byte);
        return at;
    }
    // Extended form of kind 0 in a version-2 project: the frame count
    // follows the speed words.
    uint32_t Extended(const std::string& name) {
        uint32_t n = f.Text(name);
        f.Align();
        uint32_t at = f.Here();
        for (uint32_t v : {n, 9u, 2u, 0u, 8u, 1u, 0u, 0u, 0u, 1u, 0u, 2u, 0u, 0u, 0xFFFFFFFFu, 77u, 0u}) f.U32(v);
        f.F32(15.0f);
        f.U32(1);
        f.U32(1);
        f.U32(items[1]);
        f.U32(0);
        return at;
    }

    void Read(uint32_t body, uint32_t cut = 0) {
        DataImage image{f.bytes.data(), static_cast<uint32_t>(f.bytes.size())};
        Sprite_ReadChunk(ChunkBody{image, body, image.size - body - cut, "SPRT"});
    }
};
}  // namespace

TEST(SpriteData, PlainEntryAndLazyPackedMasks) {
    SpriteFile s;
    uint32_t a = s.Plain("spr_a");
    uint32_t body = s.f.Chunk({a, 0});
    s.Read(body);
    ASSERT_EQ(Sprite_GetCount(), 2);
    EXPECT_FALSE(Sprite_Exists(1));
    EXPECT_EQ(Sprite_FindByName("spr_a"), 0);
    CSprite* sp = Sprite_GetByIndex(0);
    EXPECT_STREQ(sp->name, "spr_a");
    EXPECT_EQ(sp->width, 9);
    EXPECT_EQ(sp->bboxLeft, 1);
    EXPECT_EQ(sp->bboxRight, 7);
    EXPECT_EQ(sp->bboxBottom, 1);
    EXPECT_EQ(sp->bboxTop, 0);
    EXPECT_EQ(sp->precise, 1);
    EXPECT_EQ(sp->xOrigin, 4);
    EXPECT_EQ(sp->frameCount, 2);
    EXPECT_TRUE(sp->EntriesFromData());
    EXPECT_EQ(sp->boundRadius, Sprite_BoundRadius(9, 2, 4, 1));
    EXPECT_EQ(sp->GetTexture(-1), reinterpret_cast<intptr_t>(s.f.bytes.data() + s.items[1]));
    SpriteRect* r = sp->GetFrameRect(1);
    EXPECT_EQ(r->left, 3);
    EXPECT_EQ(r->right, 7);
    Memory_Free(r);

    // The masks stay packed until the first test.
    EXPECT_EQ(sp->hasMasks, 0);
    SpriteRect box = {-10, -10, 10, 10};
    EXPECT_TRUE(sp->MaskCollidePoint(0, 4, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(sp->hasMasks, 1);
    EXPECT_EQ(sp->maskPerFrame, 1);
    EXPECT_TRUE(sp->MaskCollidePoint(0, 4, 1, 1, 1, 0, 8, 1));
    EXPECT_FALSE(sp->MaskCollidePoint(0, 4, 1, 1, 1, 0, 1, 0));
    EXPECT_TRUE(sp->MaskCollideRect(1, box, 4, 1, 1, 1, 0, {4, 0, 4, 0}));
    // A sprite from the data file keeps no masks of its own.
    sp->SetCollisionMask(true, 1, {}, 1, 0);
    EXPECT_EQ(sp->hasMasks, 0);
    Sprite_FreeTable();
}

TEST(SpriteData, ExtendedEntryInAVersion2Project) {
    SpriteFile s;
    uint32_t a = s.Extended("spr_b");
    uint32_t body = s.f.Chunk({a});
    g_ResourcesVersion2 = [] { return true; };
    s.Read(body);
    g_ResourcesVersion2 = nullptr;
    CSprite* sp = Sprite_GetByIndex(0);
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->kind, SPRITE_BITMAP);
    EXPECT_EQ(sp->frameCount, 1);
    EXPECT_FLOAT_EQ(sp->playbackSpeed, 15.0f);
    EXPECT_EQ(sp->playbackSpeedType, 1);
    EXPECT_EQ(sp->rotatedBoxCheck, 1);
    EXPECT_EQ(sp->precise, 0);
    EXPECT_EQ(sp->dataMaskCount, 0);
    EXPECT_EQ(sp->entries[0], reinterpret_cast<TPageEntry*>(s.f.bytes.data() + s.items[1]));
    Sprite_FreeTable();
}

TEST(SpriteData, DamagedEntriesRaiseDataFileErrors) {
    SpriteFile s;
    uint32_t a = s.Plain("spr_a");
    uint32_t body = s.f.Chunk({a});
    for (uint32_t field : {56u, 60u, 68u}) {  // frame count, first item, mask count
        SpriteFile bad = s;
        uint32_t v = 0x7FFFFF00;
        std::memcpy(bad.f.bytes.data() + a + field, &v, 4);
        EXPECT_THROW(bad.Read(body), DataFileError) << field;
        Sprite_FreeTable();
    }
    // A chunk cut short inside its masks or its record: the bytes after it
    // are not its.
    for (uint32_t cut : {1u, 8u, 20u}) {
        EXPECT_THROW(s.Read(body, cut), DataFileError) << cut;
        Sprite_FreeTable();
    }
}

TEST(SpriteTable, AddDeleteAndNamesKeepIndices) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Sprite_AddNew(), i);
    EXPECT_EQ(Sprite_FindByName("__newsprite3"), 3);
    EXPECT_TRUE(Sprite_Delete(3));
    EXPECT_FALSE(Sprite_Exists(3));
    EXPECT_STREQ(Sprite_GetName(3), "<undefined>");
    EXPECT_EQ(Sprite_FindByName("__newsprite3"), -1);
    EXPECT_EQ(Sprite_FindByName("__newsprite4"), 4);
    EXPECT_EQ(Sprite_AddFromFile("no such file.png", 1, false, true, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_GetCount(), 5);
    EXPECT_EQ(Sprite_AddNew(), 5);
    EXPECT_FALSE(Sprite_Assign(2, 3));
    EXPECT_TRUE(Sprite_Assign(3, 2));
    EXPECT_TRUE(Sprite_Exists(3));
    EXPECT_EQ(Sprite_Duplicate(9), -1);
    EXPECT_EQ(Sprite_Duplicate(0), 6);
    EXPECT_STREQ(Sprite_GetName(6), "__newsprite6");
    Sprite_FreeTable();
}
