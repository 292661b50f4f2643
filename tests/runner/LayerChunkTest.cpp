// Layers of a version-2 room written by the builder: what the ROOM chunk
// reader builds in the stored room, what a running room made from it holds,
// and layer data pointing outside the file.
#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "runner/ChunkDispatch.h"
#include "runner/FrameServices.h"
#include "runner/Layer.h"
#include "runner/ObjectChunk.h"
#include "runner/RoomClass.h"
#include "runner/RoomDraw.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "vm/Code.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {

GameDescription Game() {
    GameDescription d;
    d.general.majorVersion = 2;
    d.objects.resize(1);
    d.objects[0].name = "Thing";
    RoomDesc r;
    r.name = "Main";
    r.format = 2;
    for (int x : {1, 2}) {
        RoomInstanceDesc in;
        in.object = ResourceRef::Named("Thing");
        in.x = x;
        r.instances.push_back(in);
    }
    LayerDesc back;
    back.name = "Back";
    back.type = LAYER_BACKGROUND;
    back.depth = 1000;
    back.background.sprite = ResourceRef::Index(3);
    back.background.colour = 0x80FF0000;  // red, half alpha
    back.background.tileH = true;
    LayerDesc inst;
    inst.name = "Inst";
    inst.type = LAYER_INSTANCES;
    inst.instances = {0, 1};
    LayerDesc assets;
    assets.name = "Assets";
    assets.depth = -10;
    assets.hspeed = 1.5f;
    for (int i : {1, 2}) {
        LayerTileDesc t;
        t.x = i;
        t.sprite = ResourceRef::Index(i);
        t.colour = 0x40123456;
        assets.tiles.push_back(t);
        LayerSpriteDesc s;
        s.name = i == 1 ? "first" : "second";
        s.sprite = ResourceRef::Index(i);
        s.rotation = 45;
        assets.sprites.push_back(s);
    }
    LayerDesc map;
    map.name = "Map";
    map.type = LAYER_TILES;
    map.id = 40;
    map.depth = 500;
    map.tileSet = ResourceRef::Index(0);
    map.width = 3;
    map.height = 2;
    map.cells = {1, 2, 3, 0x10000004, 5};
    r.layers = {back, inst, assets, map};
    d.rooms.push_back(r);
    return d;
}

std::vector<int32_t> Kinds(const CLayer* layer) {
    std::vector<int32_t> kinds;
    for (const LayerElement* e = layer->elements.first; e; e = e->next) kinds.push_back(static_cast<int32_t>(e->kind));
    return kinds;
}

class LayerChunks : public ::testing::Test {
protected:
    void Load(const GameDescription& d) {
        file = Fixture_Build(d);
        g_GameData = file.image;
        Code_Load(file.image);
        Chunk_Dispatch(file.image);
    }
    void SetUp() override {
        saved = g_GameData;
        Layers_Install();
        g_GameInfo.version2 = true;
    }
    void TearDown() override {
        RoomState_Forget();
        Room_ResetTables();
        Instance_DeleteAll();
        Object_ResetTable();
        Code_FreeList();
        g_FrameServices = FrameServices{};
        Layers_Uninstall();
        g_GameInfo.version2 = false;
        g_GameData = saved;
    }
    // The offset of the first room's layer list.
    uint32_t LayerList() const {
        const uint32_t room = file.U32(file.Chunk("ROOM") + 4);
        return file.U32(room + 88);
    }
    FixtureImage file;
    DataImage saved;
};

TEST_F(LayerChunks, TheStoredRoomHoldsEveryLayerTypeAndARunningRoomItsCopy) {
    Load(Game());
    CRoom* stored = Room_GetByIndex(0);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->layerCount, 4);
    CLayer* assets = Layer_FindByName(stored, "assets");
    CLayer* inst = Layer_FindByName(stored, "Inst");
    CLayer* map = Layer_FindById(stored, 40);
    CLayer* back = Layer_FindByName(stored, "Back");
    ASSERT_TRUE(assets && inst && map && back);
    // Sorted by depth, the names and cells in place in the file.
    EXPECT_EQ(stored->layerFirst, assets);
    EXPECT_EQ(stored->layerLast, back);
    EXPECT_TRUE(file.image.Contains(assets->name));
    EXPECT_FALSE(assets->ownsName);
    EXPECT_EQ(assets->hspeed, 1.5f);
    EXPECT_GE(g_LayerGlobals.highestStoredLayerId, 40);

    // Each element went to the front: sprites (last first) before tiles.
    EXPECT_EQ(Kinds(assets), (std::vector<int32_t>{4, 4, 7, 7}));
    const auto* s = static_cast<const LayerSpriteElement*>(assets->elements.first);
    EXPECT_STREQ(s->name, "second");
    EXPECT_EQ(s->angle, 45.0f);
    const auto* t = static_cast<const LayerTileElement*>(assets->elements.last);
    EXPECT_EQ(t->x, 1.0f);
    EXPECT_EQ(t->blend, 0x123456u);
    EXPECT_FLOAT_EQ(t->alpha, 0x40 / 255.0f);
    const auto* i = static_cast<const LayerInstanceElement*>(inst->elements.first);
    ASSERT_NE(stored->storedInstances, nullptr);
    const int32_t firstId = RoomEntry_I32(stored->storedInstances->entries[0], 12);
    EXPECT_EQ(i->instanceId, firstId + 1);
    EXPECT_FALSE(i->ready);
    const auto* b = static_cast<const LayerBackgroundElement*>(back->elements.first);
    ASSERT_NE(b->background, nullptr);
    EXPECT_EQ(b->background->blend, 0x0000FFu);  // red and blue exchanged
    EXPECT_FLOAT_EQ(b->background->alpha, 0x80 / 255.0f);
    EXPECT_TRUE(b->background->htiled);
    EXPECT_STREQ(b->name, "Back");
    const auto* m = static_cast<const LayerTileMapElement*>(map->elements.first);
    EXPECT_TRUE(file.image.Contains(m->cells));
    EXPECT_FALSE(m->ownsCells);
    EXPECT_EQ(TileMap_GetCell(m, 3), 0x10000004u);
    EXPECT_EQ(TileMap_GetCell(m, 5), 0u);  // cells the description left out are empty

    // The running room lists the stored order and binds its instances.
    Room_ResizeTable(1);
    Room_Start(0, false);
    CRoom* running = g_CurrentRoom;
    ASSERT_NE(running, stored);
    CLayer* runningAssets = Layer_FindByName(running, "Assets");
    EXPECT_EQ(Kinds(runningAssets), (std::vector<int32_t>{7, 7, 4, 4}));
    CLayer* runningInst = Layer_FindByName(running, "Inst");
    const auto* first = static_cast<const LayerInstanceElement*>(runningInst->elements.first);
    EXPECT_EQ(first->instanceId, firstId);
    ASSERT_NE(first->instance, nullptr);
    EXPECT_TRUE(first->instance->onLayer);
    EXPECT_EQ(first->instance->layerId, runningInst->id);
    EXPECT_EQ(first->instance->depth, 0.0f);
    for (const LayerElement* e = runningAssets->elements.first; e; e = e->next) EXPECT_TRUE(e->ready);
    const auto* runningMap = static_cast<const LayerTileMapElement*>(Layer_FindById(running, 40)->elements.first);
    EXPECT_TRUE(runningMap->ownsCells);
    EXPECT_EQ(TileMap_GetCell(runningMap, 3), 0x10000004u);
}

TEST_F(LayerChunks, LayerDataOutsideTheFileIsRefused) {
    Load(Game());
    const std::vector<uint8_t> good = file.bytes;
    const uint32_t list = LayerList();
    RoomState_Forget();
    Room_ResetTables();
    Object_ResetTable();
    Code_FreeList();

    // Each case damages one word; the reader must raise, never read past.
    struct Damage {
        const char* what;
        uint32_t at;
        uint32_t value;
    };
    const uint32_t mapRecord = file.U32(list + 4 + 4 * 3);
    const uint32_t assetsRecord = file.U32(list + 4 + 4 * 2);
    const Damage cases[] = {
        {"the list count", list, 0x40000000},
        {"a layer offset", list + 4, static_cast<uint32_t>(good.size()) - 8},
        {"the map width", mapRecord + 40, 0x7FFFFFFF},
        {"a negative map height", mapRecord + 44, 0xFFFFFFFF},
        {"the tile list offset", assetsRecord + 36, 0xFFFFFFF0},
        {"the layer name", mapRecord, static_cast<uint32_t>(good.size()) + 4},
    };
    for (const Damage& d : cases) {
        FixtureImage bad(good);
        bad.Put(d.at, d.value);
        g_GameData = bad.image;
        Code_Load(bad.image);
        EXPECT_THROW(Chunk_Dispatch(bad.image), DataFileError) << d.what;
        RoomState_Forget();
        Room_ResetTables();
        Object_ResetTable();
        Code_FreeList();
    }
}

}  // namespace
