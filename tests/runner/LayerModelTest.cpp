// The layer model on rooms made in the test: ids, the depth order, depth
// changes, destruction with and without instances, instances joining and
// leaving layers as their depth and activation change, copies between rooms,
// tile map cells and animation, and the id maps under odd keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/Memory.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "runner/FrameServices.h"
#include "runner/GameTimer.h"
#include "runner/Layer.h"
#include "runner/LayerMaps.h"
#include "runner/RoomClass.h"
#include "runner/RoomDraw.h"
#include "support/ConsoleCapture.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

std::vector<int32_t> Order(const CRoom* room) {
    std::vector<int32_t> ids;
    for (const CLayer* l = room->layerFirst; l; l = l->next) ids.push_back(l->id);
    return ids;
}

std::vector<int32_t> Elements(const CLayer* layer) {
    std::vector<int32_t> ids;
    for (const LayerElement* e = layer->elements.first; e; e = e->next) ids.push_back(e->id);
    return ids;
}

class Layers : public ::testing::Test {
protected:
    void SetUp() override {
        g_GameInfo.version2 = true;
        Layers_Install();
        Layer_InitPools();
        room = Room_New();
        g_CurrentRoom = room;
    }
    void TearDown() override {
        Room_Delete(room);
        Instance_DeleteAll();
        g_CurrentRoom = nullptr;
        Layers_Uninstall();
        g_GameInfo.version2 = false;
        g_LayerGlobals.highestStoredLayerId = 0;
    }

    CInstance* Make(float depth) {
        auto* inst = new CInstance(0, 0, nextId++, -1, false);
        inst->depth = depth;
        Instance_AddToIdTable(inst);
        InstanceList_InsertByDepth(&room->active, inst);
        return inst;
    }

    CRoom* room = nullptr;
    int32_t nextId = 200000;
};

TEST_F(Layers, IdsAndTheDepthOrder) {
    g_LayerGlobals.highestStoredLayerId = g_LayerGlobals.lastLayerId + 500;
    const int32_t stored = g_LayerGlobals.highestStoredLayerId;
    CLayer* a = Layer_Create(room, 100, "Ground");
    CLayer* b = Layer_Create(room, 100, nullptr);
    CLayer* front = Layer_Create(room, -50, "Front");
    // A new id is one above the larger of the last id and the highest read
    // from the data file; a later layer of equal depth follows.
    EXPECT_EQ(a->id, stored + 1);
    EXPECT_EQ(b->id, stored + 2);
    EXPECT_EQ(Order(room), (std::vector<int32_t>{front->id, a->id, b->id}));
    EXPECT_EQ(Layer_FindByName(room, "gROUND"), a);
    EXPECT_EQ(Layer_FindByName(room, nullptr), nullptr);
    EXPECT_EQ(Layer_FindByDepth(room, 100, false), a);
    EXPECT_EQ(Layer_FindByDepth(room, 100, true), nullptr);

    // Lowering onto a shared depth goes first among them, raising last; the
    // same depth changes nothing.
    Layer_SetDepth(room, front, 100);
    EXPECT_EQ(Order(room), (std::vector<int32_t>{a->id, b->id, front->id}));
    Layer_SetDepth(room, front, -50);
    Layer_SetDepth(room, b, -50);
    EXPECT_EQ(Order(room), (std::vector<int32_t>{b->id, front->id, a->id}));
    Layer_SetDepth(room, b, -50);
    EXPECT_EQ(Order(room), (std::vector<int32_t>{b->id, front->id, a->id}));

    Layer_Destroy(room, front->id);
    EXPECT_EQ(Layer_FindById(room, front->id), nullptr);
    EXPECT_EQ(room->layerCount, 2);
}

TEST_F(Layers, InstancesFollowTheirDepthOntoDynamicLayers) {
    CInstance* inst = Make(100);
    Layer_PlaceInstance(room, inst);
    CLayer* first = Layer_FindById(room, inst->layerId);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->dynamic);
    EXPECT_EQ(first->depth, 100);
    EXPECT_EQ(Layer_GetInstanceLayerId(room, inst->id), first->id);

    inst->depth = 100.7f;  // the same whole depth: it stays
    Layer_UpdateInstanceDepth(room, inst);
    EXPECT_EQ(inst->layerId, first->id);

    const int32_t left = first->id;
    inst->depth = 101;
    Layer_UpdateInstanceDepth(room, inst);
    CLayer* second = Layer_FindById(room, inst->layerId);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->depth, 101);
    EXPECT_EQ(Layer_FindById(room, left), nullptr) << "the dynamic layer it left is gone";

    // Already on a layer: nothing. On another layer than the one named: the
    // integrity message and nothing changed.
    CLayer* other = Layer_Create(room, 5, "Other");
    Layer_AddInstance(room, other, inst);
    EXPECT_EQ(other->elements.count, 0);
    ConsoleCapture console;
    Layer_RemoveInstance(room, other, inst);
    EXPECT_EQ(console.Debug(), "Layer system integrity compromised, instance " + std::to_string(inst->id) +
                                   " not on layer " + std::to_string(other->id) + "\n");
    EXPECT_EQ(inst->layerId, second->id);
}

TEST_F(Layers, DeactivatedInstancesKeepBehindTheActiveOnes) {
    CLayer* layer = Layer_Create(room, 0, "Things");
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    CInstance* c = Make(0);
    for (CInstance* i : {a, b, c}) Layer_AddInstance(room, layer, i);  // each at the front: c, b, a
    auto instances = [&] {
        std::vector<int32_t> ids;
        for (const LayerElement* e = layer->elements.first; e; e = e->next)
            ids.push_back(static_cast<const LayerInstanceElement*>(e)->instance->id);
        return ids;
    };
    EXPECT_EQ(instances(), (std::vector<int32_t>{c->id, b->id, a->id}));
    c->SetDeactivated(true);
    EXPECT_EQ(instances(), (std::vector<int32_t>{b->id, a->id, c->id}));
    c->SetDeactivated(false);
    EXPECT_EQ(instances(), (std::vector<int32_t>{c->id, b->id, a->id}));

    // Moving an element keeps the instance's depth and leaves the old layer.
    CLayer* target = Layer_Create(room, 40, "Target");
    LayerElement* e = layer->elements.first;
    Layer_MoveElement(room, e, target);
    EXPECT_EQ(c->layerId, target->id);
    EXPECT_EQ(c->depth, 0.0f);
    EXPECT_EQ(layer->elements.count, 2);
    Layer_MoveElement(room, e, target);
    EXPECT_EQ(target->elements.count, 1);
}

TEST_F(Layers, DestroyingALayerDestroysItsInstancesClearingTheRoomDoesNot) {
    CLayer* layer = Layer_Create(room, 0, "Doomed");
    CInstance* a = Make(0);
    Layer_AddInstance(room, layer, a);
    CLayer* kept = Layer_Create(room, 0, "Kept");
    CInstance* b = Make(0);
    Layer_AddInstance(room, kept, b);
    const int32_t firstElement = layer->elements.first->id;

    Layer_Destroy(room, layer->id);
    EXPECT_TRUE(a->marked);
    EXPECT_FALSE(a->onLayer);
    EXPECT_EQ(a->layerId, -1);

    Layer_DestroyAll(room);
    EXPECT_FALSE(b->marked);
    EXPECT_EQ(room->layerCount, 0);
    EXPECT_EQ(room->layerMap.entries, nullptr);

    // Element ids keep rising: nothing destroyed is given out again.
    CLayer* again = Layer_Create(room, 0, "Again");
    LayerElement* s = Layer_NewElement(LAYER_ELEMENT_SPRITE);
    EXPECT_GT(Layer_AddElement(room, again, s, true), firstElement + 1);
}

TEST_F(Layers, CopiesListElementsInReverseAndTileMapsKeepCellsButNotMasks) {
    CLayer* layer = Layer_Create(room, 3, "Map");
    auto* map = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->width = map->height = 2;
    map->cells = TileMap_NewCells(2, 2);
    map->ownsCells = 1;
    TileMap_SetCell(map, 3, 0x40000007);
    map->mask = 0xFF;
    LayerElement* sprite = Layer_NewElement(LAYER_ELEMENT_SPRITE);
    Layer_AddElement(room, layer, map, false);
    Layer_AddElement(room, layer, sprite, false);
    layer->beginScript = 4;

    CRoom* copy = Room_New();
    Layer_CopyRoomLayers(copy, room);
    CLayer* c = Layer_FindById(copy, layer->id);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "Map");
    EXPECT_NE(c->name, layer->name);  // an owned name is copied
    EXPECT_EQ(Elements(c), (std::vector<int32_t>{map->id, sprite->id}));
    EXPECT_NE(g_LayerGlobals.scriptInstance, nullptr);  // a layer script needs its instance
    auto* m = static_cast<LayerTileMapElement*>(Layer_FindElement(copy, map->id, nullptr));
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->cells, map->cells);
    EXPECT_EQ(TileMap_GetCell(m, 3), 0x40000007u);
    EXPECT_EQ(m->mask, TILE_MASK_ALL);
    EXPECT_FALSE(m->ready);
    Room_Delete(copy);
    Layer_DeleteScriptInstance();
}

TEST_F(Layers, LegacyTileBlocksAreBuiltFromTheStoredTiles) {
    // 33 stored tiles: two blocks, the second holding one.
    constexpr uint32_t n = 33;
    const size_t bytes = 4 + n * (sizeof(void*) + 48);
    auto* stored = static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(bytes), "test", 0, true));
    std::memcpy(stored, &n, 4);
    uint8_t* records = stored + 4 + n * sizeof(void*);
    for (uint32_t i = 0; i < n; ++i) {
        int32_t words[9] = {static_cast<int32_t>(i), 2, 7, 0, 0, 16, 16, 5, static_cast<int32_t>(1000 + i)};
        std::memcpy(records + i * 48, words, sizeof words);
        const float one = 1;
        std::memcpy(records + i * 48 + 36, &one, 4);
        std::memcpy(records + i * 48 + 40, &one, 4);
        const uint32_t colour = 0x80112233;
        std::memcpy(records + i * 48 + 44, &colour, 4);
    }
    CLayer* layer = Layer_Create(room, 0, "Old");
    auto* e = static_cast<LayerOldTilesElement*>(Layer_NewElement(LAYER_ELEMENT_OLD_TILES));
    e->stored = stored;
    Layer_AddElement(room, layer, e, true);
    ASSERT_TRUE(e->ready);
    EXPECT_EQ(e->tileCount, 33);
    EXPECT_EQ(e->blockCount, 2);
    EXPECT_EQ(e->lastBlock->count, 1);
    const LegacyTile& last = e->lastBlock->tiles[0];
    EXPECT_EQ(last.x, 32.0f);
    EXPECT_EQ(last.id, 1032);
    EXPECT_EQ(last.blend, 0x112233u);
    EXPECT_FLOAT_EQ(last.alpha, 128 / 255.0f);

    CRoom* copy = Room_New();
    Layer_CopyRoomLayers(copy, room);
    const auto* c = static_cast<const LayerOldTilesElement*>(Layer_FindElement(copy, e->id, nullptr));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->blockCount, 2);
    EXPECT_TRUE(c->ready);
    Room_Delete(copy);
    Layer_ReleaseElementRuntime(e);
    EXPECT_EQ(e->firstBlock, nullptr);
}

TEST(TileMaps, ResizingKeepsTheTopLeftCells) {
    LayerTileMapElement map{};
    map.width = map.height = 10;
    map.cells = TileMap_NewCells(10, 10);
    map.ownsCells = 1;
    for (int32_t i = 0; i < 100; ++i) TileMap_SetCell(&map, i, static_cast<uint32_t>(i + 1));
    TileMap_Resize(&map, 5, 20);
    ASSERT_EQ(map.width, 5);
    ASSERT_EQ(map.height, 20);
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 5; ++c)
            EXPECT_EQ(TileMap_GetCell(&map, c + r * 5), r < 10 ? static_cast<uint32_t>(r * 10 + c + 1) : 0u);
    TileMap_Resize(&map, 0, 20);
    EXPECT_EQ(map.width, 1);
    // Too many cells to hold: no cells at all, read as an empty map.
    TileMap_Resize(&map, 0x10000, 0x10000);
    EXPECT_EQ(map.cells, nullptr);
    EXPECT_EQ(map.width, 0);
}

TEST(TileMaps, PixelsToCells) {
    LayerTileMapElement map{};
    map.x = 10;
    map.width = 4;
    map.height = 2;
    CLayer layer{};
    layer.y = 100;
    int32_t cx = -1, cy = -1;
    ASSERT_TRUE(TileMap_CellAtPixel(&map, &layer, 16, 8, 10 + 16 * 3 + 15.9f, 100 + 15.9f, &cx, &cy));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 1);
    // The right and bottom edges are outside, as are NaN positions.
    EXPECT_FALSE(TileMap_CellAtPixel(&map, &layer, 16, 8, 10 + 64, 100, &cx, &cy));
    EXPECT_FALSE(TileMap_CellAtPixel(&map, &layer, 16, 8, 10, 116, &cx, &cy));
    EXPECT_FALSE(TileMap_CellAtPixel(&map, &layer, 16, 8, 9.99f, 100, &cx, &cy));
    EXPECT_FALSE(TileMap_CellAtPixel(&map, &layer, 16, 8, std::nanf(""), 100, &cx, &cy));
    EXPECT_FALSE(TileMap_CellAtPixel(&map, &layer, 0, 8, 10, 100, &cx, &cy));
}

TEST_F(Layers, TileMapsAnimateByTheirTileSetsFrameTime) {
    const int32_t index = Background_AddNew();
    CBackground* set = Background_GetByIndex(index);
    set->framesPerTile = 4;
    set->tileFrameTime = 100000;
    Time_SetGameSpeed(&g_GameTimer, 60, 0);
    CLayer* layer = Layer_Create(room, 0, "Animated");
    layer->hspeed = 2;
    auto* map = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->tileSet = index;
    Layer_AddElement(room, layer, map, true);
    Layer_AnimateRoom(room);
    EXPECT_NEAR(map->frame, 1.0 / 6.0, 1e-6);
    EXPECT_EQ(layer->x, 2.0f);
    for (int i = 1; i < 24; ++i) Layer_AnimateRoom(room);
    EXPECT_NEAR(map->frame, 0.0, 1e-4);  // 24 steps are four whole frames
    set->tileFrameTime = 0;  // no time per frame: no animation rather than an infinite clock
    Layer_AnimateRoom(room);
    EXPECT_NEAR(map->frame, 0.0, 1e-4);
    Background_DeleteIndex(index);
}

TEST(LayerMaps, OddKeysAreRefusedOrToldApart) {
    OpenHashMap<int32_t, CLayer*> map;
    CLayer a{}, b{};
    IdMap_Insert(map, -1, &a);
    IdMap_Insert(map, INT32_MAX, &a);
    EXPECT_EQ(map.entries, nullptr);
    EXPECT_EQ(IdMap_Find(map, -1), nullptr);
    // -2 and 2147483646 share a stored hash.
    IdMap_Insert(map, -2, &a);
    IdMap_Insert(map, 2147483646, &b);
    EXPECT_EQ(IdMap_Find(map, -2), &a);
    EXPECT_EQ(IdMap_Find(map, 2147483646), &b);
    IdMap_Remove(map, -2);
    EXPECT_EQ(IdMap_Find(map, -2), nullptr);
    EXPECT_EQ(IdMap_Find(map, 2147483646), &b);
    map.Free();
}

}  // namespace
