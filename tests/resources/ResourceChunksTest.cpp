// Sprites, backgrounds and fonts written by the builder and read back
// through the chunk dispatcher.
#include <gtest/gtest.h>

#include "builder/FormVerifier.h"
#include "core/Memory.h"
#include "gfx/CBitmap32.h"
#include "gfx/PngWrite.h"
#include "gfx/TextureRegistry.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/Fixtures.h"
#include "runner/GameHeader.h"
#include "runner/TextureChunks.h"
#include "support/GfxTestEnv.h"
#include "vm/CollisionMask.h"
#include "vm/Services.h"

namespace {
GameDescription Resources(uint32_t major) {
    GameDescription d;
    d.general.majorVersion = major;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    uint32_t size = 0;
    std::vector<uint32_t> px(16 * 16, 0xFF0000FF);
    uint8_t* png = PNG_Encode(reinterpret_cast<uint8_t*>(px.data()), 16, 16, &size);
    d.texturePages.push_back({std::vector<uint8_t>(png, png + size), 0, 0});
    Memory_Free(png);
    d.pageItems.push_back({0, 0, 4, 4, 1, 1, 4, 4, 6, 6, 0});
    d.pageItems.push_back({4, 0, 4, 4, 0, 0, 8, 8, 8, 8, 0});
    d.pageItems.push_back({0, 8, 16, 8, 0, 0, 16, 8, 16, 8, 0});

    SpriteDesc s;
    s.name = "spr_player";
    s.width = s.height = 6;
    s.bboxLeft = 1;
    s.bboxTop = 1;
    s.bboxRight = 4;
    s.bboxBottom = 4;
    s.xOrigin = s.yOrigin = 3;
    s.frames = {0, 1, -1};
    std::vector<uint8_t> mask(36, 0);
    mask[1 * 6 + 5] = 1;
    s.masks = {mask};
    d.sprites.push_back(s);
    SpriteDesc e = s;
    e.name = "spr_ext";
    e.extended = true;
    e.masks.clear();
    e.playbackSpeed = 12.5f;
    e.playbackSpeedType = 1;
    if (major < 2) e.frames.clear();
    d.sprites.push_back(e);

    BackgroundDesc b;
    b.name = "bg_tiles";
    b.item = 2;
    b.transparent = true;
    b.tileVersion = 2;
    b.tileWidth = b.tileHeight = 8;
    b.columns = 2;
    b.framesPerTile = 1;
    b.tileIds = {0, 1};
    b.tileFrameTime = 1234567890123ull;
    d.backgrounds.push_back(b);

    FontDesc f;
    f.name = "fnt_hud";
    f.face = "Sans";
    f.size = 9;
    f.item = 2;
    f.antialias = 1;
    f.glyphs = {{'b', 5, 0, 5, 8, 6, 0, {}}, {'a', 0, 0, 5, 7, 6, 1, {{'b', -1}}}, {' ', 0, 0, 0, 0, 3, 0, {}}};
    d.fonts.push_back(f);
    return d;
}

struct Loaded {
    explicit Loaded(uint32_t major) : Loaded(Resources(major)) {}
    explicit Loaded(const GameDescription& d) : f(Fixture_Build(d)) {
        Resources_InstallChunkReaders(Chunk_SetReader, [] { return g_GameHeader.Version2(); });
        saved = g_GameData;
        g_GameData = f.image;
        Code_Load(f.image);
        Chunk_Dispatch(f.image);
    }
    ~Loaded() {
        Sprite_FreeTable();
        Background_FreeTable();
        Font_FreeTable();
        g_GameData = saved;
        g_ResourcesVersion2 = nullptr;
    }
    FixtureImage f;
    DataImage saved;
};
}  // namespace

TEST(ResourceChunks, BuilderMadeFilesVerifyAndReadBack) {
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        Loaded l(major);
        EXPECT_TRUE(Form_Verify(l.f.bytes.data(), l.f.bytes.size()).empty());
        ASSERT_EQ(Sprite_GetCount(), 2);
        CSprite* s = Sprite_GetByIndex(Sprite_FindByName("spr_player"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->frameCount, 3);
        EXPECT_EQ(s->entries[2], nullptr);
        EXPECT_EQ(s->entries[1]->targetWidth, 8);
        EXPECT_EQ(s->bboxRight, 4);
        EXPECT_EQ(s->dataMaskCount, 1);
        EXPECT_EQ(s->maskPerFrame, 0);
        EXPECT_TRUE(s->MaskCollidePoint(2, 3, 3, 1, 1, 0, 5 - 3 + 3, 1 - 3 + 3));
        EXPECT_FALSE(s->MaskCollidePoint(2, 3, 3, 1, 1, 0, 4, 1));
        // The collision code reaches the masks through its services.
        MaskSprite ms;
        ASSERT_TRUE(g_CollisionMaskServices.sprite(0, &ms));
        EXPECT_TRUE(ms.precise);
        EXPECT_EQ(ms.box.right, 4);
        EXPECT_FALSE(g_CollisionMaskServices.sprite(5, &ms));
        const MaskPlacement at = {2, 3, 3, 1, 1, 0, {0, 0, 6, 6}};
        EXPECT_TRUE(g_CollisionMaskServices.point(0, at, 5, 1));
        EXPECT_FALSE(g_CollisionMaskServices.point(0, at, 4, 1));
        EXPECT_TRUE(g_CollisionMaskServices.rectangle(0, at, {4, 0, 6, 2}));
        SpriteInfo info;
        ASSERT_TRUE(g_ResourceServices.spriteInfo(0, &info));
        EXPECT_EQ(info.frameCount, 3);
        EXPECT_EQ(g_ResourceServices.findByName[RESOURCE_FONT]("fnt_hud"), 0);
        CSprite* e = Sprite_GetByIndex(1);
        EXPECT_EQ(e->frameCount, major >= 2 ? 3 : 0);
        EXPECT_FLOAT_EQ(e->playbackSpeed, major >= 2 ? 12.5f : 30.0f);

        CBackground* b = Background_GetByIndex(0);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(Background_GetName(0), "bg_tiles");
        EXPECT_EQ(b->GetWidth(), 16);
        EXPECT_EQ(b->GetHeight(), 8);
        EXPECT_TRUE(b->GetTransparent());
        EXPECT_EQ(b->tileWidth, major >= 2 ? 8 : 0);
        EXPECT_EQ(b->tileCount, major >= 2 ? 2 : 0);
        EXPECT_EQ(b->tileFrameTime, major >= 2 ? 1234567890123ull : 0ull);

        CFontTS* font = Font_GetByIndex(0);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(font->GetName(), "Sans");
        EXPECT_EQ(font->antialias, 1);
        EXPECT_EQ(font->bitmapWidth, 16);
        EXPECT_EQ(font->GetMaxHeight(), 8);
        EXPECT_EQ(font->glyphs[0]->code, ' ');
        EXPECT_EQ(font->GetGlyph('a')->offset, 1);
        EXPECT_EQ(font->GetGlyph('a')->pairCount, 1);
        const uint16_t ab[] = {'a', 'b', ' ', 0};
        EXPECT_EQ(font->LineWidth(ab), 15);
    }
}

TEST(ResourceChunks, TheBuilderRefusesItemsThatDoNotExist) {
    GameDescription d = Resources(1);
    d.sprites[0].frames[0] = 7;
    EXPECT_THROW(Builder_Build(d), BuildError);
    d = Resources(1);
    d.sprites[0].masks[0].pop_back();
    EXPECT_THROW(Builder_Build(d), BuildError);
}

TEST(ResourceChunks, ADuplicateOfADataFileSpriteOwnsFramesReadBackFromItsPage) {
    if (!GfxTest_HasGL()) GTEST_SKIP() << "no OpenGL context: the page cannot be read back";
    TextureChunks_Install();
    // An 8 x 8 page whose pixels are all different (red = 1 + the pixel's
    // number). Frame 0 is the 3 x 2 block at (2, 1) trimmed out of a 6 x 5
    // frame at (1, 2); frame 1 is the 2 x 2 block at (0, 4) stored at half
    // size (drawn 4 x 4).
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    std::vector<uint32_t> px(64);
    for (int i = 0; i < 64; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
    uint32_t size = 0;
    uint8_t* png = PNG_Encode(reinterpret_cast<uint8_t*>(px.data()), 8, 8, &size);
    d.texturePages.push_back({std::vector<uint8_t>(png, png + size), 0, 0});
    Memory_Free(png);
    d.pageItems.push_back({2, 1, 3, 2, 1, 2, 3, 2, 6, 5, 0});
    d.pageItems.push_back({0, 4, 2, 2, 0, 0, 4, 4, 4, 4, 0});
    SpriteDesc s;
    s.name = "spr_trimmed";
    s.width = 6;
    s.height = 5;
    s.frames = {0, 1};
    d.sprites.push_back(s);
    Loaded l(d);

    const int32_t copy = Sprite_Duplicate(0);
    ASSERT_GE(copy, 0);
    CSprite* c = Sprite_GetByIndex(copy);
    ASSERT_EQ(c->bitmapCount, 2);
    EXPECT_EQ(c->ownsEntries, 1);
    auto red = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y * 8 + x + 1) << 16; };
    const CBitmap32* f0 = c->bitmaps[0];
    ASSERT_EQ(f0->width, 6);
    ASSERT_EQ(f0->height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(f0->pixels[y * 6 + x], inside ? red(x + 1, y - 1) : 0u) << x << "," << y;
        }
    const CBitmap32* f1 = c->bitmaps[1];
    ASSERT_EQ(f1->width, 2);
    EXPECT_EQ(f1->pixels[3], red(1, 5));
    // Own entries covering each bitmap, the half-size frame scaled back up.
    EXPECT_EQ(c->entries[0]->targetWidth, 6);
    EXPECT_EQ(c->entries[1]->sourceWidth, 2);
    EXPECT_EQ(c->entries[1]->targetWidth, 4);
    EXPECT_EQ(c->entries[1]->boundingHeight, 4);
    EXPECT_NE(c->entries[0]->texture, Sprite_GetByIndex(0)->entries[0]->texture);
    // The original still draws its page items.
    EXPECT_TRUE(Sprite_GetByIndex(0)->EntriesFromData());
    EXPECT_EQ(Sprite_GetByIndex(0)->bitmapCount, 0);
    Texture_Free(Texture_GetPageTexture(0));
}
