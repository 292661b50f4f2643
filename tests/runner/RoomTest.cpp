// Rooms: the ROOM chunk, the room table and order, the room class's copy
// and stored definitions, and the instances of a running room.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "gfx/ViewArea.h"
#include "gfx/Surface.h"
#include "files/PlatformBuiltins.h"
#include "runner/ChunkDispatch.h"
#include "runner/FrameServices.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "runner/RoomClass.h"
#include "runner/RoomDraw.h"
#include "runner/RoomInstances.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "vm/Code.h"
#include "vm/Instance.h"
#include "vm/Object.h"

namespace {
GameDescription Game() {
    GameDescription d;
    d.objects.resize(2);
    d.objects[0].name = "Wall";
    d.objects[0].depth = 10;
    d.objects[1].name = "Hero";
    d.rooms.resize(3);
    RoomDesc& a = d.rooms[0];
    a.name = "Alpha";
    a.caption = "The first";
    a.width = 800;
    a.height = 600;
    a.speed = 45;
    a.colour = 0x123456;
    a.viewsEnabled = true;
    a.clearDisplay = false;
    a.creationCode = "tsl_Room_Alpha";
    a.backgrounds.push_back({true, false, ResourceRef::Index(3), 5, -6, false, true, 2, 3, false});
    a.views.push_back({});
    a.views[0].visible = true;
    a.views[0].viewW = 320;
    a.views[0].portW = 1280;
    a.views[0].hborder = 7;
    a.views[0].follow = ResourceRef::Named("Hero");
    a.instances.push_back({});
    a.instances[0].object = ResourceRef::Named("Hero");
    a.instances[0].x = 10;
    a.instances[0].y = 20;
    a.instances[0].creationCode = "tsl_Inst_Hero";
    a.instances[0].scaleX = 2;
    a.instances[0].colour = 0x80112233;
    a.instances[0].rotation = 90;
    a.instances.push_back({});
    a.instances[1].object = ResourceRef::Index(-1);  // skipped when instances are made
    a.tiles.push_back({});
    a.tiles[0].x = 64;
    a.tiles[0].depth = -3;
    a.tiles[0].colour = 0x7F0000FF;
    d.rooms[1].name = "Beta";
    d.rooms[2].name = "Alpha";  // the lower index wins lookups
    d.general.roomOrder = {ResourceRef::Index(0), ResourceRef::Index(1), ResourceRef::Index(0),
                           ResourceRef::Index(2)};
    d.general.roomOrderGiven = true;
    return d;
}

class Rooms : public ::testing::Test {
protected:
    void SetUpWith(const GameDescription& d) {
        file = Fixture_Build(d);
        saved = g_GameData;
        g_GameData = file.image;
        Code_Load(file.image);
        Chunk_Dispatch(file.image);
    }
    void SetUp() override { SetUpWith(Game()); }
    void TearDown() override {
        RoomState_Forget();
        Room_ResetTables();
        Instance_DeleteAll();
        Object_ResetTable();
        Code_FreeList();
        g_FrameServices = FrameServices{};
        g_GameData = saved;
    }
    FixtureImage file;
    DataImage saved;
};
}  // namespace

TEST_F(Rooms, ChunkFieldsReachTheStoredRoom) {
    ASSERT_EQ(Room_GetCount(), 3);
    CRoom* r = Room_GetByIndex(0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "Alpha");
    EXPECT_STREQ(r->caption, "The first");
    EXPECT_EQ(r->width, 800);
    EXPECT_EQ(r->speed, 45);
    EXPECT_EQ(r->colour, 0x123456);
    EXPECT_TRUE(r->viewsEnabled);
    EXPECT_FALSE(r->clearDisplay);
    ASSERT_NE(r->creationCode, nullptr);
    EXPECT_EQ(r->creationCode->codeIndex, 0);
    const RoomBackground& b = r->backgrounds[0];
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.index, 3);
    EXPECT_EQ(b.y, -6.0f);
    EXPECT_FALSE(b.htiled);
    EXPECT_EQ(b.vspeed, 3.0f);
    EXPECT_EQ(b.blend, 0xFFFFFF);
    EXPECT_EQ(r->views[0].wview, 320.0f);
    EXPECT_EQ(r->views[0].wport, 1280);
    EXPECT_EQ(r->views[0].hborder, 7);
    EXPECT_EQ(r->views[0].object, 1);
    EXPECT_EQ(r->views[1].object, -1);
    // Stored instances point into the image; their code words now hold
    // code-list slots whose objects carry the code index.
    ASSERT_NE(r->storedInstances, nullptr);
    ASSERT_EQ(r->storedInstances->count, 2);
    EXPECT_TRUE(file.image.Contains(r->storedInstances->entries[0]));
    CCode* code = Code_GetByIndex(RoomEntry_I32(r->storedInstances->entries[0], 16));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->codeIndex, 1);
    EXPECT_EQ(Code_GetByIndex(RoomEntry_I32(r->storedInstances->entries[0], 36)), nullptr);
    EXPECT_EQ(r->tileCount, 1);
    EXPECT_EQ(Room_GetByIndex(1)->storedInstances, nullptr);
    EXPECT_EQ(Room_GetLastInstanceId(), 100002);
}

TEST_F(Rooms, QueriesOrderAndNames) {
    EXPECT_EQ(Room_FindByName("Alpha"), 0);
    EXPECT_EQ(Room_FindByName("alpha"), -1);
    EXPECT_STREQ(Room_GetName(7), "<undefined>");
    EXPECT_EQ(Room_GetFirst(), 0);
    EXPECT_EQ(Room_GetLast(), 2);
    // Next: after the last occurrence among all but the last entry;
    // previous: before the first occurrence among all but the first.
    EXPECT_EQ(Room_GetNext(0), 2);
    EXPECT_EQ(Room_GetPrevious(0), 1);
    EXPECT_EQ(Room_GetNext(2), -1);
    EXPECT_EQ(Room_GetPrevious(1), 0);
    EXPECT_EQ(Room_Add(), 3);
    EXPECT_EQ(Room_Add(), 4);
    EXPECT_STREQ(Room_GetName(4), "__newroom4");
    EXPECT_EQ(Room_GetByIndex(4)->speed, 30);
}

TEST_F(Rooms, DuplicateOwnsACopyAndAssignMakesInstances) {
    const int32_t copy = Room_Duplicate(0);
    ASSERT_EQ(copy, 3);
    EXPECT_EQ(Room_Duplicate(9), -1);
    CRoom* c = Room_GetByIndex(copy);
    EXPECT_STREQ(Room_GetName(copy), "__newroom3");
    EXPECT_TRUE(c->ownsDefinition);
    ASSERT_EQ(c->storedInstances->count, 2);
    EXPECT_FALSE(file.image.Contains(c->storedInstances->entries[0]));
    EXPECT_EQ(RoomEntry_I32(c->storedInstances->entries[0], 0), 10);
    EXPECT_EQ(c->width, 800);
    EXPECT_EQ(Room_AddStoredInstance(c, 5.7f, 6.2f, 0), 100003);
    EXPECT_EQ(c->storedInstances->count, 3);

    ASSERT_TRUE(Room_Assign(1, 0));
    EXPECT_FALSE(Room_Assign(1, 9));
    CRoom* assigned = Room_GetByIndex(1);
    EXPECT_STREQ(Room_GetName(1), "Beta");
    ASSERT_EQ(assigned->active.count, 1);
    EXPECT_NE(Instance_FindById(100000), nullptr);
}

TEST_F(Rooms, EnteringARoomMakesItsInstancesAndTiles) {
    Room_Start(0, false);
    CRoom* r = g_CurrentRoom;
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->active.count, 1);
    CInstance* hero = r->active.head;
    EXPECT_EQ(hero->id, 100000);
    EXPECT_EQ(hero->objectIndex, 1);
    EXPECT_EQ(hero->x, 10.0f);
    EXPECT_EQ(hero->imageXScale, 2.0f);
    EXPECT_EQ(hero->imageAngle, 90.0f);
    // The entry's colour is 0xBBGGRR with alpha on top; blend swaps red and blue.
    EXPECT_EQ(hero->imageBlend, 0x332211u);
    EXPECT_NEAR(hero->imageAlpha, 128 / 255.0, 1e-6);
    ASSERT_NE(hero->creationCode, nullptr);
    EXPECT_EQ(hero->creationCode->codeIndex, 1);
    EXPECT_EQ(Instance_FindById(100000), hero);
    ASSERT_EQ(r->tileCount, 1);
    EXPECT_EQ(r->tiles[0].x, 64.0f);
    EXPECT_EQ(r->tiles[0].depth, -3.0f);
    EXPECT_EQ(r->tiles[0].blend, 0x0000FFu);
    EXPECT_NEAR(r->tiles[0].alpha, 127 / 255.0, 1e-6);
    EXPECT_EQ(r->tiles[0].id, 10000000);
}

TEST_F(Rooms, MarkedInstancesLeaveAndManyDeletionsRebuildTheTree) {
    static int deleted = 0, rebuilt = 0;
    deleted = rebuilt = 0;
    g_FrameServices.treeDelete = [] { ++deleted; };
    g_FrameServices.treeRebuild = [] { ++rebuilt; };
    g_Options.collisionTree = true;
    Room_Start(1, false);
    CRoom* r = g_CurrentRoom;
    for (int32_t limit : {ROOM_TREE_REBUILD_THRESHOLD, ROOM_TREE_REBUILD_THRESHOLD + 1}) {
        for (int32_t i = 0; i < limit; ++i) Room_CreateInstance(r, 0, 0, 0)->marked = 1;
        Instance_DestroyedCount = limit;
        Room_RemoveMarkedInstances(r);
        EXPECT_EQ(r->active.count, 0);
        EXPECT_EQ(Instance_DestroyedCount, 0);
    }
    // Only the pass above 250 dropped the tree and rebuilt it once.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(rebuilt, 1);
    g_Options.collisionTree = false;
}

TEST_F(Rooms, DepthsActivationAndBackgroundScroll) {
    Room_Start(1, false);
    CRoom* r = g_CurrentRoom;
    CInstance* deep = Room_CreateInstanceAtDepth(r, 0, 0, -5, 0);
    EXPECT_EQ(deep->depth, -5.0f);
    CInstance* wall = Room_CreateInstance(r, 0, 0, 0);
    ASSERT_EQ(r->active.count, 2);
    // Deactivate and reactivate in one stage: back in the active list.
    wall->deactivated = 1;
    Room_UpdateActivation(r);
    EXPECT_EQ(r->deactivated.count, 1);
    EXPECT_EQ(r->active.count, 1);
    wall->deactivated = 0;
    Room_UpdateActivation(r);
    EXPECT_EQ(r->active.count, 2);
    // A marked, deactivated instance is taken from the deactivated list.
    wall->deactivated = 1;
    Room_UpdateActivation(r);
    Room_DeleteInstance(r, wall);
    EXPECT_EQ(r->deactivated.count, 0);
    r->backgrounds[0].hspeed = 1.5f;
    r->backgrounds[0].x = 1;
    Room_ScrollBackgrounds(r);
    EXPECT_EQ(r->backgrounds[0].x, 2.5f);
}

TEST_F(Rooms, HandMadeRoomChunkWithAnEmptySlot) {
    RawFile f;
    f.Begin("STRG");
    const uint32_t name = f.String("Only"), caption = f.String("");
    f.End();
    f.Begin("ROOM");
    f.U32(2);
    f.U32(0);  // no room at index 0
    const uint32_t slot = f.Here();
    f.U32(0);
    const uint32_t record = f.Here();
    f.Zeros(88);
    const uint32_t empty = f.Here();
    f.U32(0);
    f.End();
    f.Put(slot, record);
    f.Put(record + 0, name);
    f.Put(record + 4, caption);
    f.Put(record + 8, 2368);
    f.Put(record + 12, 2368);
    f.Put(record + 16, 60);
    f.Put(record + 32, 0xFFFFFFFF);
    f.Put(record + 36, 4);  // do not clear the display
    for (uint32_t list : {40u, 44u, 48u, 52u}) f.Put(record + list, empty);
    FixtureImage raw(f.Finish());
    g_GameData = raw.image;
    ASSERT_TRUE(Room_LoadChunk(raw.Body("ROOM")));
    EXPECT_FALSE(Room_Exists(0));
    EXPECT_STREQ(Room_GetName(0), "<undefined>");
    ASSERT_TRUE(Room_Exists(1));
    CRoom* r = Room_GetByIndex(1);
    EXPECT_STREQ(r->name, "Only");
    EXPECT_EQ(r->width, 2368);
    EXPECT_EQ(r->speed, 60);
    EXPECT_EQ(r->creationCode, nullptr);
    EXPECT_FALSE(r->clearDisplay);
    EXPECT_FALSE(r->viewsEnabled);
    EXPECT_EQ(r->backgrounds[0].index, -1);
    // A list offset pointing past the end is refused, not followed.
    raw.Put(record + 44, 0x7FFFFFF0);
    EXPECT_THROW(Room_LoadChunk(raw.Body("ROOM")), DataFileError);
}

// A new load of the rooms (the restart loop reads the data file again)
// starts the rooms' drawing globals afresh: a GUI size set by the last game
// must not survive into the next.
TEST(RoomTables, ResettingTheTablesResetsTheGuiLayerAndViewScales) {
    g_GuiLayer.width = 320;
    g_GuiLayer.height = 200;
    g_GuiLayer.maximise = true;
    g_GuiLayer.xOffset = g_GuiLayer.yOffset = 5;
    g_GuiLayer.xScale = g_GuiLayer.yScale = 3;
    Graphics_PortScaleX = 2;
    Graphics_PortScaleY = 0.5f;
    Surface_InGuiPass = true;
    Room_ResetTables();
    EXPECT_EQ(g_GuiLayer.width, -1);
    EXPECT_EQ(g_GuiLayer.height, -1);
    EXPECT_FALSE(g_GuiLayer.maximise);
    EXPECT_EQ(g_GuiLayer.xOffset, 2147483648.0f);
    EXPECT_EQ(g_GuiLayer.yOffset, 2147483648.0f);
    EXPECT_EQ(g_GuiLayer.xScale, 1.0f);
    EXPECT_EQ(g_GuiLayer.yScale, 1.0f);
    EXPECT_EQ(Graphics_PortScaleX, 1.0f);
    EXPECT_EQ(Graphics_PortScaleY, 1.0f);
    EXPECT_FALSE(Surface_InGuiPass);
}

// A view port at the edge of the 32-bit range: its far edge is summed
// without wrapping (the sum overflowed before).
TEST(RoomTables, ViewPortsAtThe32BitLimitGiveADisplaySize) {
    CRoom* room = Room_New();
    room->viewsEnabled = true;
    room->views[0].visible = true;
    room->views[0].xport = room->views[0].yport = 0x7FFFFFFF;
    room->views[0].wport = room->views[0].hport = 0x7FFFFFFF;
    CRoom* previous = g_CurrentRoom;
    g_CurrentRoom = room;
    Room_UpdateDisplaySize();
    int w = 0, h = 0;
    Graphics_GetViewAreaSize(&w, &h);
    EXPECT_GE(w, 0);
    EXPECT_GE(h, 0);
    g_CurrentRoom = previous;
    Room_Delete(room);
}
