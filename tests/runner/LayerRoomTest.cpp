// A version-2 room made by the builder, with a texture page, sprites, a tile
// set and background, instance, asset, tile map and hidden layers, read
// through the chunk dispatcher, entered, stepped once and drawn: the frame
// is compared pixel by pixel with an image computed here.
#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "core/Memory.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/PngWrite.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "resources/BackgroundTable.h"
#include "resources/Particles.h"
#include "resources/ResourceChunks.h"
#include "resources/SpriteTable.h"
#include "runner/ChunkDispatch.h"
#include "runner/FrameServices.h"
#include "runner/Layer.h"
#include "runner/ObjectChunk.h"
#include "runner/RoomClass.h"
#include "runner/RoomDraw.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/TextureChunks.h"
#include "support/GfxTestEnv.h"
#include "vm/Code.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {

// Page words are red, green, blue, alpha bytes (0xAABBGGRR); read-back
// colours 0xAARRGGBB.
constexpr uint32_t PAGE_RED = 0xFF0000FF, PAGE_GREEN = 0xFF00FF00, PAGE_BLUE = 0xFFFF0000;
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, GREY = 0xFF404040;

// Tile t of the set at (x, y): a colour that tells the tile and the pixel.
uint32_t TileWord(int t, int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(t * 80) << 16 | static_cast<uint32_t>(y * 60) << 8 |
           static_cast<uint32_t>(x * 60);
}
uint32_t TileColour(int t, int x, int y) {
    const uint32_t w = TileWord(t, x, y);
    return (w & 0xFF00FF00u) | ((w & 0xFF) << 16) | ((w >> 16) & 0xFF);
}

// A 32 x 8 page: the tile set (three 4 x 4 tiles) at (0, 0), then red,
// green and blue 4 x 4 squares at x 16, 20 and 24.
std::vector<uint8_t> Page() {
    std::vector<uint32_t> px(32 * 8, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) px[y * 32 + x] = TileWord(x / 4, x % 4, y);
    const uint32_t squares[] = {PAGE_RED, PAGE_GREEN, PAGE_BLUE};
    for (int s = 0; s < 3; ++s)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) px[y * 32 + 16 + 4 * s + x] = squares[s];
    uint32_t size = 0;
    uint8_t* png = PNG_Encode(reinterpret_cast<uint8_t*>(px.data()), 32, 8, &size);
    std::vector<uint8_t> v(png, png + size);
    Memory_Free(png);
    return v;
}

GameDescription Game() {
    GameDescription d;
    d.general.majorVersion = 2;
    d.texturePages.push_back({Page(), 0, 0});
    d.pageItems.push_back({0, 0, 12, 4, 0, 0, 12, 4, 12, 4, 0});
    for (int16_t s = 0; s < 3; ++s) d.pageItems.push_back({int16_t(16 + 4 * s), 0, 4, 4, 0, 0, 4, 4, 4, 4, 0});
    const char* names[] = {"Red", "Green", "Blue"};
    for (int s = 0; s < 3; ++s) {
        SpriteDesc sprite;
        sprite.name = names[s];
        sprite.width = sprite.height = 4;
        sprite.bboxRight = sprite.bboxBottom = 3;
        sprite.frames = {s + 1};
        d.sprites.push_back(sprite);
    }
    BackgroundDesc set;
    set.name = "Tiles";
    set.item = 0;
    set.tileVersion = 2;
    set.tileWidth = set.tileHeight = 4;
    set.columns = 3;
    set.framesPerTile = 1;
    set.tileIds = {0, 1, 2};
    d.backgrounds.push_back(set);
    d.objects.resize(1);
    d.objects[0].name = "Hero";
    d.objects[0].sprite = ResourceRef::Named("Blue");

    RoomDesc r;
    r.name = "Main";
    r.format = 2;
    r.width = r.height = 64;
    r.colour = 0;
    RoomInstanceDesc hero;
    hero.object = ResourceRef::Named("Hero");
    hero.x = 30;
    hero.y = 30;
    r.instances.push_back(hero);

    LayerDesc back;
    back.name = "Back";
    back.type = LAYER_BACKGROUND;
    back.depth = 100;
    back.background.colour = 0xFF404040;
    LayerDesc map;
    map.name = "Map";
    map.type = LAYER_TILES;
    map.depth = 50;
    map.x = 8;
    map.tileSet = ResourceRef::Named("Tiles");
    map.width = 4;
    map.height = 1;
    map.cells = {1, 1 | 0x10000000, 1 | 0x20000000, 2 | 0x40000000};
    LayerDesc moving;
    moving.name = "Moving";
    moving.depth = 20;
    moving.hspeed = 2;  // one step moves it by 2
    LayerSpriteDesc blue;
    blue.sprite = ResourceRef::Named("Blue");
    blue.y = 40;
    moving.sprites.push_back(blue);
    LayerDesc assets;
    assets.name = "Assets";
    LayerSpriteDesc red;
    red.sprite = ResourceRef::Named("Red");
    red.y = 20;
    assets.sprites.push_back(red);
    LayerTileDesc green;
    green.sprite = ResourceRef::Named("Green");
    green.left = green.top = 1;
    green.width = green.height = 2;
    green.x = 3;  // under the red square but its last column: a room lists
    green.y = 22;  // an asset layer's tiles before its sprites
    assets.tiles.push_back(green);
    LayerDesc inst;
    inst.name = "Inst";
    inst.type = LAYER_INSTANCES;
    inst.depth = -10;
    inst.instances = {0};
    LayerDesc hidden;
    hidden.name = "Hidden";
    hidden.type = LAYER_BACKGROUND;
    hidden.depth = -20;
    hidden.visible = false;
    r.layers = {back, map, moving, assets, inst, hidden};
    d.rooms.push_back(r);
    return d;
}

bool Version2() { return true; }

// The built room read and entered, with the layers and room drawing
// installed; everything is taken down again at the end of the scope.
class EnteredRoom {
public:
    EnteredRoom() : file_(Fixture_Build(Game())), saved_(g_GameData) {
        TextureChunks_Install();
        Resources_InstallChunkReaders(Chunk_SetReader, Version2);
        Layers_Install();
        RoomDraw_Install();
        g_GameInfo.version2 = true;
        g_GraphicsSettings.version2 = true;
        Texture_SetInterpolation(false);
        g_GameData = file_.image;
        Code_Load(file_.image);
        Chunk_Dispatch(file_.image);
        Room_ResizeTable(1);
        Room_Start(0, false);
    }
    ~EnteredRoom() {
        RoomState_Forget();
        Room_ResetTables();
        Instance_DeleteAll();
        Object_ResetTable();
        Code_FreeList();
        Sprite_FreeTable();
        Background_FreeTable();
        for (int p = 0; p < Texture_GetPageCount(); ++p) Texture_Free(Texture_GetPageTexture(p));
        g_FrameServices = FrameServices{};
        g_RoomDrawServices = RoomDrawServices{};
        Layers_Uninstall();
        g_GameInfo.version2 = false;
        g_GraphicsSettings.version2 = false;
        g_GameData = saved_;
    }

private:
    FixtureImage file_;
    DataImage saved_;
};

TEST(LayerRoom, ABuiltRoomDrawsItsLayersInDepthOrder) {
    REQUIRE_GFX_GL();
    EnteredRoom entered;
    ASSERT_NE(g_CurrentRoom, nullptr);
    Layer_AnimateRoom(g_CurrentRoom);

    Graphics_SetViewport(0, 0, 64, 64);
    Graphics_SetViewTransform(0, 0, 64, 64, 0);
    Room_DrawView(IntRect{0, 0, 64, 64});
    Graphics_FlushBatch();
    auto expected = [](int x, int y) -> uint32_t {
        if (x >= 30 && x < 34 && y >= 30 && y < 34) return BLUE;   // the instance, nearest drawn
        if (x >= 0 && x < 4 && y >= 20 && y < 24) return RED;      // the sprite over the tile
        if (x == 4 && y >= 22 && y < 24) return GREEN;
        if (x >= 2 && x < 6 && y >= 40 && y < 44) return BLUE;     // the moved layer's sprite
        if (y < 4 && x >= 8 && x < 24) {
            const int cell = (x - 8) / 4, lx = (x - 8) % 4, ly = y;
            if (cell == 0) return TileColour(1, lx, ly);
            if (cell == 1) return TileColour(1, 3 - lx, ly);
            if (cell == 2) return TileColour(1, lx, 3 - ly);
            return TileColour(2, ly, 3 - lx);
        }
        return GREY;
    };
    int bad = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t abgr = Graphics_GetPixel(x, y);
            const uint32_t got = (abgr & 0xFF00FF00u) | ((abgr & 0xFF) << 16) | ((abgr >> 16) & 0xFF);
            if (got != expected(x, y) && ++bad <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << " not " << expected(x, y);
        }
    EXPECT_EQ(bad, 0);

}

// Particle systems become elements of the room's layers: a new system goes
// onto a dynamic layer at depth 0, one made for a layer joins it, moving
// and destroying a system moves and removes its element, and drawing the
// layers draws the system.
TEST(LayerRoom, ParticleSystemsAreElementsOfTheLayers) {
    REQUIRE_GFX_GL();
    EnteredRoom entered;
    ASSERT_NE(g_CurrentRoom, nullptr);
    ParticleLayers_Install();
    auto layerOf = [](int32_t system) -> CLayer* {
        CLayer* layer = nullptr;
        const LayerElement* e = Layer_FindElement(g_CurrentRoom, Particle_GetSystem(system)->layerElement, &layer);
        return e && e->kind == LAYER_ELEMENT_PARTICLES ? layer : nullptr;
    };
    const CLayer* hidden = Layer_FindByName(g_CurrentRoom, "Hidden");
    ASSERT_NE(hidden, nullptr);

    const int32_t free = Particle_SystemCreate(-1, true);
    ASSERT_NE(layerOf(free), nullptr);
    EXPECT_EQ(layerOf(free)->depth, 0);
    EXPECT_TRUE(layerOf(free)->dynamic);

    const int32_t onLayer = Particle_SystemCreate(hidden->id, false);
    EXPECT_EQ(layerOf(onLayer), hidden);
    EXPECT_EQ(Particle_GetSystem(onLayer)->depth, -20.0f);
    EXPECT_EQ(Particle_SystemCreate(hidden->id + 1000, false), -1);  // no such layer

    Particle_SystemDepth(free, 50);
    EXPECT_EQ(layerOf(free)->depth, 50);
    Particle_SystemLayer(free, hidden->id);
    EXPECT_EQ(layerOf(free), hidden);

    // Drawn through the layers: the hidden layer is not drawn, a visible one is.
    const int32_t type = Particle_TypeCreate();
    Particle_TypeLife(type, 100, 100);
    Particle_SystemDepth(onLayer, 7);
    Particle_Create(onLayer, 50, 10, type, 3);
    Graphics_SetViewport(0, 0, 64, 64);
    Graphics_SetViewTransform(0, 0, 64, 64, 0);
    Room_DrawView(IntRect{0, 0, 64, 64});
    Graphics_FlushBatch();
    EXPECT_NE(Graphics_GetPixel(50, 10) & 0xFFFFFFu, Graphics_GetPixel(60, 60) & 0xFFFFFFu);

    const int32_t element = Particle_GetSystem(onLayer)->layerElement;
    Particle_SystemDestroy(onLayer);
    EXPECT_EQ(Layer_FindElement(g_CurrentRoom, element, nullptr), nullptr);
    Particle_FreeAll();
    g_ParticleLayerHooks = ParticleLayerHooks{};
    g_LayerServices = LayerServices{};
}

}  // namespace
