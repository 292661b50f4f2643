// The layer, element, tile map, cell and tile element built-ins on a room
// made in the test: their defaults and messages, the target room, and the
// edge cases of each family.
#include <vector>

#include "BuiltinTest.h"
#include "builtins/LayerBuiltins.h"
#include "core/Array.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "runner/FrameServices.h"
#include "runner/Layer.h"
#include "runner/RoomClass.h"
#include "runner/RoomDraw.h"
#include "runner/RoomTable.h"
#include "support/ConsoleCapture.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

std::vector<double> Row(const Held& h) {
    std::vector<double> out;
    if (h.Kind() != VALUE_ARRAY || !h.v.arr || h.v.arr->rowCount < 1) return out;
    const ArrayRow& row = h.v.arr->rows[0];
    for (int32_t i = 0; i < row.length; ++i) out.push_back(row.values[i].real);
    return out;
}

class LayerBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Layer_RegisterBuiltins();
        g_GameInfo.version2 = true;
        Layers_Install();
        room = Room_New();
        g_CurrentRoom = room;
        g_LayerGlobals.targetRoom = -1;
        g_LayerGlobals.globalTileMask = TILE_MASK_ALL;
    }
    void TearDown() override {
        g_LayerGlobals.targetRoom = -1;
        Room_Delete(room);
        Room_ResetTables();
        Instance_DeleteAll();
        g_CurrentRoom = nullptr;
        Layers_Uninstall();
        g_GameInfo.version2 = false;
        BuiltinTest::TearDown();
    }
    CInstance* Make() {
        auto* inst = new CInstance(0, 0, nextId++, -1, false);
        Instance_AddToIdTable(inst);
        InstanceList_InsertByDepth(&room->active, inst);
        return inst;
    }
    double Create(int depth, const char* name) { return Real("layer_create", {Held(depth), Held(name)}); }

    CRoom* room = nullptr;
    int32_t nextId = 300000;
};

TEST_F(LayerBuiltins, LayersByNameIdAndDepth) {
    Call("layer_create");
    EXPECT_EQ(errors.Only(), "layer_create() - must have at least 1 argument");
    const double ground = Real("layer_create", {Held(10), Held("Ground"), Held(99)});  // the third is ignored
    EXPECT_EQ(Real("layer_get_id", {Held("gROUND")}), ground);
    EXPECT_EQ(Real("layer_get_depth", {Held(ground)}), 10);
    EXPECT_EQ(Real("layer_exists", {Held(-1)}), 0);
    const double unnamed = Real("layer_create", {Held(20)});
    EXPECT_EQ(Call("layer_get_name", {Held(unnamed)}).Text(), "");
    EXPECT_EQ(Call("layer_get_name", {Held("Ground")}).Text(), "Ground");

    // Dynamic layers are never listed.
    CInstance* inst = Make();
    inst->depth = 30;
    Layer_PlaceInstance(room, inst);
    EXPECT_EQ(Row(Call("layer_get_id_at_depth", {Held(30)})), std::vector<double>{-1});
    EXPECT_EQ(Row(Call("layer_get_id_at_depth", {Held(10)})), std::vector<double>{ground});
    EXPECT_EQ(Row(Call("layer_get_all")), (std::vector<double>{ground, unnamed}));
    EXPECT_EQ(Real("layer_has_instance", {Held(ground), Held(inst->id)}), -1);  // not 0
    EXPECT_EQ(Real("layer_has_instance", {Held(inst->layerId), Held(inst->id)}), 1);

    errors.Clear();
    ConsoleCapture console;
    EXPECT_EQ(Real("layer_get_depth", {Held("Nowhere")}), -1);
    EXPECT_EQ(console.Debug(), "layer_get_depth() - layer not found in current room\n");
    Call("layer_x", {Held(ground)});
    EXPECT_EQ(errors.Only(), "layer_x() - wrong number of arguments");
    Call("layer_x", {Held(ground), Held(4.5)});
    EXPECT_EQ(Real("layer_get_x", {Held(ground)}), 4.5);
    Call("layer_depth", {Held(ground), Held(25)});
    EXPECT_EQ(Row(Call("layer_get_all")), (std::vector<double>{unnamed, ground}));
}

TEST_F(LayerBuiltins, TheTargetRoomIsTheStoredDefinition) {
    const int32_t index = Room_Add();
    CRoom* stored = Room_GetByIndex(index);
    CInstance* inst = Make();
    Call("layer_set_target_room", {Held(index)});
    EXPECT_EQ(Real("layer_get_target_room"), index);
    const double id = Create(0, "There");
    EXPECT_NE(Layer_FindById(stored, static_cast<int32_t>(id)), nullptr);
    EXPECT_EQ(Layer_FindById(room, static_cast<int32_t>(id)), nullptr);
    // Recorded by id, the instance untouched; elements wait for the room to run.
    Call("layer_add_instance", {Held(id), Held(inst->id)});
    EXPECT_FALSE(inst->onLayer);
    EXPECT_EQ(Layer_GetInstanceLayerId(stored, inst->id), static_cast<int32_t>(id));
    const double sprite = Real("layer_sprite_create", {Held(id), Held(1), Held(2), Held(0)});
    EXPECT_FALSE(Layer_FindElement(stored, static_cast<int32_t>(sprite), nullptr)->ready);
    Call("layer_reset_target_room");
    EXPECT_EQ(Real("layer_get_target_room"), -1);
    const double here = Create(0, "Here");
    const double ready = Real("layer_sprite_create", {Held(here), Held(1), Held(2), Held(0)});
    EXPECT_TRUE(Layer_FindElement(room, static_cast<int32_t>(ready), nullptr)->ready);
}

TEST_F(LayerBuiltins, LayerActivationStopsAtTheFirstInstanceAlreadyChanged) {
    const double id = Create(0, "Crowd");
    CLayer* layer = Layer_FindById(room, static_cast<int32_t>(id));
    std::vector<CInstance*> crowd;
    for (int i = 0; i < 3; ++i) {
        crowd.push_back(Make());
        Layer_AddInstance(room, layer, crowd.back());
    }
    Call("instance_deactivate_layer", {Held(id)});
    for (CInstance* i : crowd) EXPECT_TRUE(i->deactivated);
    Call("instance_activate_layer", {Held(id)});
    for (CInstance* i : crowd) EXPECT_FALSE(i->deactivated);
    // The first instance of the list already deactivated (its flag set, the
    // list not yet sorted): nothing changes.
    static_cast<LayerInstanceElement*>(layer->elements.first)->instance->deactivated = 1;
    Call("instance_deactivate_layer", {Held(id)});
    int deactivated = 0;
    for (CInstance* i : crowd) deactivated += i->deactivated;
    EXPECT_EQ(deactivated, 1);
}

TEST_F(LayerBuiltins, BackgroundAndSpriteElements) {
    const double layer = Create(0, "Sky");
    const double bg = Real("layer_background_create", {Held(layer), Held(7)});
    EXPECT_EQ(Real("layer_background_get_sprite", {Held(bg)}), 7);
    // Made by the built-in it has no name, so the layer's id lookup misses it.
    EXPECT_EQ(Real("layer_background_get_id", {Held(layer)}), -1);
    Call("layer_background_blend", {Held(bg), Held(-1)});
    EXPECT_EQ(Real("layer_background_get_blend", {Held(bg)}), -1);
    const double sprite = Real("layer_sprite_create", {Held(layer), Held(3), Held(4), Held(5)});
    Call("layer_sprite_blend", {Held(sprite), Held(-1)});
    EXPECT_EQ(Real("layer_sprite_get_blend", {Held(sprite)}), 4294967295.0);
    EXPECT_EQ(Real("layer_sprite_get_x", {Held(sprite)}), 3);

    // Unknown elements give the family's defaults; a wrong count gives -1.
    EXPECT_EQ(Real("layer_background_get_visible", {Held(12345)}), 1);
    EXPECT_EQ(Real("layer_background_get_index", {Held(12345)}), -1);
    EXPECT_EQ(Real("layer_sprite_get_xscale", {Held(12345)}), 1);
    EXPECT_EQ(Real("layer_sprite_get_xscale"), -1);
    EXPECT_EQ(errors.Only(), "layer_sprite_get_xscale() - wrong number of arguments");
    EXPECT_EQ(Real("layer_sprite_exists", {Held(layer), Held(bg)}), 0);
    EXPECT_EQ(Real("layer_background_exists", {Held(layer), Held(bg)}), 1);

    // The destroyers take any kind.
    Call("layer_sprite_destroy", {Held(bg)});
    EXPECT_EQ(Real("layer_background_exists", {Held(layer), Held(bg)}), 0);
    EXPECT_EQ(Real("layer_get_element_type", {Held(sprite)}), LAYER_ELEMENT_SPRITE);
    EXPECT_EQ(Real("layer_get_element_layer", {Held(sprite)}), layer);
    const double other = Create(5, "Other");
    Call("layer_element_move", {Held(sprite), Held(other)});
    EXPECT_EQ(Real("layer_get_element_layer", {Held(sprite)}), other);
    EXPECT_EQ(Row(Call("layer_get_all_elements", {Held(other)})), std::vector<double>{sprite});
}

TEST_F(LayerBuiltins, TileMapsAndCells) {
    // Cell values.
    EXPECT_EQ(Real("tile_set_index", {Held(double(0x10000000)), Held(5)}), double(0x10000005));
    EXPECT_EQ(Real("tile_get_mirror", {Held(double(0x10000005))}), 1);
    EXPECT_EQ(Real("tile_get_index", {Held(double(0x10000005))}), 5);
    EXPECT_EQ(Real("tile_set_flip", {Held(double(0x20000001)), Held(0.5)}), 1);
    EXPECT_EQ(Real("tile_set_flip", {Held(1), Held(0.51)}), double(0x20000001));
    EXPECT_EQ(Real("tile_get_empty", {Held(double(0x40000000))}), 1);
    Call("tile_get_flip");
    EXPECT_EQ(errors.Only(), "tilemap_tile_get_flip() - wrong number of arguments");
    errors.Clear();

    const int32_t set = Background_AddNew();
    CBackground* tiles = Background_GetByIndex(set);
    tiles->tileCount = 4;
    tiles->tileWidth = tiles->tileHeight = 16;
    const double layer = Create(0, "Ground");
    const double map = Real("layer_tilemap_create", {Held(layer), Held(0), Held(0), Held(set), Held(3), Held(2)});
    EXPECT_EQ(Real("tilemap_get_mask", {Held(map)}), 2147483647.0);
    EXPECT_EQ(Real("tilemap_get_global_mask"), 2147483647.0);

    ConsoleCapture console;
    EXPECT_EQ(Real("tilemap_set", {Held(map), Held(1), Held(3), Held(0)}), 0);  // column = width: no message
    EXPECT_EQ(console.Debug(), "");
    EXPECT_EQ(Real("tilemap_set", {Held(map), Held(7), Held(0), Held(0)}), 0);
    EXPECT_EQ(console.Debug(), "tilemap_set() - tile index outside tile set size\n");
    // A map mask that clears the high index bits lets the whole value in.
    Call("tilemap_set_mask", {Held(map), Held(3)});
    EXPECT_EQ(Real("tilemap_set", {Held(map), Held(7), Held(0), Held(0)}), 1);
    EXPECT_EQ(Real("tilemap_get", {Held(map), Held(0), Held(0)}), 7);
    Call("tilemap_set_mask", {Held(map), Held(2147483647.0)});
    EXPECT_EQ(Real("tilemap_set", {Held(map), Held(2147483649.0), Held(1), Held(1)}), 1);
    EXPECT_EQ(Real("tilemap_get", {Held(map), Held(1), Held(1)}), 2147483649.0);
    EXPECT_EQ(Real("tilemap_get", {Held(map), Held(3), Held(0)}), -1);

    // At pixels: the layer's offset counts; the right edge is outside.
    Call("layer_x", {Held(layer), Held(100)});
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {Held(map), Held(100 + 17), Held(3)}), 1);
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {Held(map), Held(100 + 48), Held(3)}), -1);
    EXPECT_EQ(Real("tilemap_set_at_pixel", {Held(map), Held(2), Held(100 + 33), Held(17)}), 1);
    EXPECT_EQ(Real("tilemap_get", {Held(map), Held(2), Held(1)}), 2);

    Call("tilemap_set_width", {Held(map), Held(0)});
    EXPECT_EQ(Real("tilemap_get_width", {Held(map)}), 1);
    Call("tilemap_set_width", {Held(map)});
    EXPECT_EQ(errors.Only(), "tilemap_set_width() - wrong number of arguments");
    errors.Clear();

    // A map of a negative size has no cells to read or write.
    const double empty = Real("layer_tilemap_create", {Held(layer), Held(0), Held(0), Held(set), Held(-3), Held(2)});
    console.Clear();
    EXPECT_EQ(Real("tilemap_set", {Held(empty), Held(1), Held(0), Held(0)}), 0);
    EXPECT_EQ(console.Debug(), "tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    EXPECT_EQ(Real("tilemap_get", {Held(empty), Held(0), Held(0)}), -1);
    EXPECT_EQ(errors.Only(), "tilemap_get() - tilemap element corrupted");

    console.Clear();
    Call("draw_tile", {Held(set + 50), Held(1), Held(0), Held(0), Held(0)});
    EXPECT_EQ(console.Debug(), "draw_tile() - couldn't find specified tilemap\n");
    console.Clear();
    Call("draw_tile", {Held(set), Held(9), Held(0), Held(0), Held(0)});
    EXPECT_EQ(console.Debug(), "draw_tile() - tile index outside tile set count\n");
    Background_DeleteIndex(set);
}

TEST_F(LayerBuiltins, TileElements) {
    const double layer = Create(0, "Things");
    const double tile =
        Real("layer_tile_create", {Held(layer), Held(1), Held(2), Held(3), Held(4), Held(5), Held(6), Held(7)});
    Call("layer_tile_blend", {Held(tile), Held(255)});
    EXPECT_EQ(static_cast<LayerTileElement*>(Layer_FindElement(room, static_cast<int32_t>(tile), nullptr))->blend,
              0xFF0000u);
    EXPECT_EQ(Real("layer_tile_get_blend", {Held(tile)}), 255);
    Call("layer_tile_visible", {Held(tile), Held(0.2)});
    EXPECT_EQ(Real("layer_tile_get_visible", {Held(tile)}), 1);
    Call("layer_tile_visible", {Held(tile), Held(0)});
    EXPECT_EQ(Real("layer_tile_get_visible", {Held(tile)}), 0);
    EXPECT_EQ(Row(Call("layer_tile_get_region", {Held(tile)})), (std::vector<double>{4, 5, 6, 7}));
    EXPECT_EQ(Real("layer_tile_get_region", {Held(12345)}), -1);

    const double sprite = Real("layer_sprite_create", {Held(layer), Held(0), Held(0), Held(0)});
    EXPECT_EQ(Real("layer_tile_exists", {Held(sprite)}), 1);
    EXPECT_EQ(Real("layer_tile_exists", {Held(layer), Held(sprite)}), 0);
    EXPECT_EQ(Real("layer_tile_exists", {Held(layer), Held(tile)}), 1);
    Call("layer_tile_exists", {Held(1), Held(2), Held(3)});
    EXPECT_EQ(errors.Only(), "layer_tile_exists() - takes one or two parameters");
    errors.Clear();
    Call("layer_tile_blend", {Held(tile)});
    EXPECT_EQ(errors.Only(), "\"layer_tile_blend\"() - wrong number of arguments");
}

}  // namespace
