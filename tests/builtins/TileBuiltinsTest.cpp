// The old-style tile built-ins and the room's tile array under them: ids,
// the one-entry cache, tile layers by depth, the nearest tile at a point,
// the depth sort and the messages for missing tiles and backgrounds.
#include <vector>

#include "BuiltinTest.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Array.h"
#include "resources/BackgroundTable.h"
#include "runner/RoomClass.h"
#include "runner/RoomTable.h"
#include "runner/RoomTiles.h"
#include "vm/Room.h"

namespace {

class Tiles : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        TileBuiltins_Register();
        room = Room_New();
        g_CurrentRoom = room;
        background = Background_AddNew();
    }
    void TearDown() override {
        Background_DeleteIndex(background);
        Room_Delete(room);
        g_CurrentRoom = nullptr;
        BuiltinTest::TearDown();
    }
    double Add(double x, double y, double depth, int w = 16, int h = 16) {
        return Real("tile_add", {Held(background), Held(0), Held(0), Held(w), Held(h), Held(x), Held(y), Held(depth)});
    }
    std::vector<double> Row(const Held& h) const {
        std::vector<double> out;
        if (h.Kind() != VALUE_ARRAY) return out;
        for (int32_t i = 0; i < h.v.arr->rows[0].length; ++i) out.push_back(h.v.arr->rows[0].values[i].real);
        return out;
    }

    CRoom* room = nullptr;
    int32_t background = -1;
};

TEST_F(Tiles, AddFindDeleteAndTheirMessages) {
    EXPECT_EQ(Real("tile_add", {Held(background + 9), Held(0), Held(0), Held(1), Held(1), Held(0), Held(0), Held(0)}), -1);
    EXPECT_EQ(errors.Only(), "Background does not exist.");
    errors.Clear();
    EXPECT_TRUE(Call("tile_get_ids").Kind() == VALUE_UNDEFINED);  // no tiles: undefined

    const double a = Add(0, 0, 5);
    const double b = Add(32, 0, 5);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(Real("tile_get_count"), 2);
    EXPECT_EQ(Real("tile_get_id", {Held(-1)}), -1);
    EXPECT_EQ(Real("tile_get_id", {Held(2)}), -1);
    EXPECT_EQ(Row(Call("tile_get_ids")), (std::vector<double>{a, b}));
    EXPECT_EQ(Row(Call("tile_get_ids_at_depth", {Held(7)})), std::vector<double>{0});

    Call("tile_delete", {Held(a)});
    EXPECT_EQ(Real("tile_exists", {Held(a)}), 0);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Real("tile_get_x", {Held(a)}), 0);
    EXPECT_EQ(errors.Only(), "Tile does not exist.");

    // Deleting the only tile frees the array; the next add takes 10 records.
    Call("tile_delete", {Held(b)});
    EXPECT_EQ(room->tiles, nullptr);
    EXPECT_EQ(room->tileCapacity, 0);
    Add(0, 0, 0);
    EXPECT_EQ(room->tileCapacity, 10);
}

TEST_F(Tiles, TileLayersAndTheNearestTile) {
    const double wide = Add(0, 0, 3, 64, 16);     // centre (32, 8)
    const double small = Add(8, 0, 3);            // centre (16, 8)
    const double flipped = Add(100, 0, 3);
    Call("tile_set_scale", {Held(flipped), Held(-1), Held(1)});  // covers 84..100
    Add(0, 0, 9);

    EXPECT_EQ(Real("tile_layer_find", {Held(3), Held(15), Held(8)}), small);
    EXPECT_EQ(Real("tile_layer_find", {Held(3), Held(40), Held(8)}), wide);
    EXPECT_EQ(Real("tile_layer_find", {Held(3), Held(90), Held(8)}), flipped);
    EXPECT_EQ(Real("tile_layer_find", {Held(3), Held(100), Held(8)}), -1);  // the far edge is outside
    EXPECT_EQ(Real("tile_layer_find", {Held(3), Held(0), Held(16)}), -1);
    // The find leaves the cache on the tile found.
    const int32_t found = Room_FindTileAt(room, 3, 90, 8);
    EXPECT_EQ(room->lastFoundTile, found);

    Call("tile_layer_shift", {Held(3), Held(1), Held(2)});
    EXPECT_EQ(Real("tile_get_y", {Held(wide)}), 2);
    Call("tile_layer_hide", {Held(3)});
    EXPECT_EQ(Real("tile_get_visible", {Held(small)}), 0);
    Call("tile_layer_depth", {Held(3), Held(4)});
    EXPECT_EQ(Row(Call("tile_get_ids_at_depth", {Held(4)})), (std::vector<double>{wide, small, flipped}));
    Call("tile_layer_delete_at", {Held(4), Held(92), Held(8)});
    EXPECT_EQ(Real("tile_exists", {Held(flipped)}), 0);
    Call("tile_layer_delete", {Held(4)});
    EXPECT_EQ(Real("tile_get_count"), 1);
}

TEST(RoomTiles, TheSortIsStableAndDeepestFirst) {
    CRoom room;
    const float depths[] = {1, 5, 1, 9, 5};
    for (int i = 0; i < 5; ++i) {
        RoomTile t{};
        t.depth = depths[i];
        Room_AddTile(&room, t);
    }
    std::vector<int32_t> before;
    for (int32_t i = 0; i < room.tileCount; ++i) before.push_back(room.tiles[i].id);
    Room_SortTiles(&room);
    std::vector<int32_t> after;
    for (int32_t i = 0; i < room.tileCount; ++i) after.push_back(room.tiles[i].id);
    EXPECT_EQ(after, (std::vector<int32_t>{before[3], before[1], before[4], before[0], before[2]}));
    Room_ResizeTiles(&room, 0);
    room.tileCount = 0;
}

}  // namespace
