#include "CollisionFixture.h"
#include "vm/InstanceCommands.h"
#include "vm/Services.h"

namespace {

using CommandsTest = CollisionTest;

bool RoomExists(int32_t r) { return r >= 0 && r <= 2; }
int32_t First() { return 0; }
int32_t Last() { return 2; }
int32_t Previous(int32_t r) { return r - 1; }
int32_t Next(int32_t r) { return r + 1; }

TEST_F(CommandsTest, CreateRunsPreCreateAndCreate) {
    CInstance* inst = Instance_Create(OBJ_BASE, 5, 6);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->createEventsDone, 1);
    EXPECT_EQ(g_TestLog, std::vector<std::string>{"create:" + std::to_string(inst->id)});
    EXPECT_EQ(Instance_Create(9999, 0, 0), nullptr);
    EXPECT_NE(errors.Only().find("Creating instance for non-existing object: 9999"), std::string::npos);
    EXPECT_EQ(g_TestLog.size(), 1u);
    EXPECT_EQ(errors.GameEndRequests(), 0);
    EXPECT_EQ(Instance_CreateLayerById(OBJ_BASE, 0, 0, 3), nullptr);
    Instance_CreateLayerByName(OBJ_BASE, 0, 0, "Missing");
    EXPECT_NE(errors.Messages().back().find("instance_create_layer :: specified layer \"Missing\" does not exist"),
              std::string::npos);
}

TEST_F(CommandsTest, DestroyAndChangeRunTheirEventsOnce) {
    CInstance* inst = Instance_Create(OBJ_BASE, 0, 0);
    Instance_Destroy(inst);
    Instance_Destroy(inst);
    EXPECT_TRUE(inst->marked);
    EXPECT_EQ(inst->destroying, 1);

    CInstance* c = Instance_Create(OBJ_WALL, 0, 0);
    SetSlotReal(c, SLOT_TAG, 7);
    g_TestLog.clear();
    Instance_ChangeObject(c, OBJ_BASE, false);
    EXPECT_TRUE(g_TestLog.empty());
    EXPECT_EQ(SlotReal(c, SLOT_TAG), 7);
    EXPECT_EQ(c->objectIndex, OBJ_BASE);
    Instance_ChangeObject(c, OBJ_WALL, true);
    Instance_ChangeObject(c, OBJ_BASE, true);
    EXPECT_EQ(g_TestLog, std::vector<std::string>{"create:" + std::to_string(c->id)});
    Instance_ChangeObject(c, 12345, true);
    EXPECT_NE(errors.Only().find("Asking to change into non-existing object: 12345"), std::string::npos);
    Instance_SetSprite(c, 77);
    EXPECT_NE(errors.Messages().back().find("Setting instance to non-existing sprite: 77"), std::string::npos);
}

TEST_F(CommandsTest, RoomRequests) {
    g_RoomServices.exists = RoomExists;
    g_RoomServices.first = First;
    g_RoomServices.last = Last;
    g_RoomServices.previous = Previous;
    g_RoomServices.next = Next;
    g_CurrentRoomIndex = 1;
    EXPECT_TRUE(Room_Goto(2));
    EXPECT_EQ(g_PendingRoom, 2);
    Room_GotoPrevious();
    EXPECT_EQ(g_PendingRoom, 0);
    Room_Restart();
    EXPECT_EQ(g_PendingRoom, 1);
    EXPECT_TRUE(errors.Messages().empty());
    g_CurrentRoomIndex = 2;
    Room_GotoNext();
    EXPECT_EQ(g_PendingRoom, -400);
    EXPECT_NE(errors.Only().find("Moving to next room after the last room."), std::string::npos);
    EXPECT_FALSE(Room_Goto(8));
    EXPECT_EQ(g_PendingRoom, -400);
    EXPECT_NE(errors.Messages().back().find("Unexisting room number: 8"), std::string::npos);
    g_PendingRoom = -1;
}

}  // namespace
