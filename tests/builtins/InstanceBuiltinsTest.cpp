#include "GameFixture.h"
#include "core/DsList.h"
#include "support/ConsoleCapture.h"
#include "builtins/DsBuiltins.h"
#include "core/ValueConvert.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"
#include "vm/CollisionTree.h"
#include "vm/Services.h"

namespace {

using InstanceTest = GameTest;

TEST_F(InstanceTest, CreateCountAndDestroy) {
    const double id = Real("instance_create", {Held(10), Held(20), Held(OBJ_SOLDIER)});
    EXPECT_EQ(g_GameLog, std::vector<std::string>{"create:100000"});
    EXPECT_EQ(Real("instance_exists", {Held(id)}), 1);
    EXPECT_EQ(Real("instance_exists", {Held(OBJ_UNIT)}), 1);
    EXPECT_EQ(Real("instance_exists", {Held(-4)}), 0);
    EXPECT_EQ(Real("instance_number", {Held(OBJ_UNIT)}), 1);
    EXPECT_EQ(Real("instance_create", {Held(0), Held(0), Held(77)}), -1);
    EXPECT_NE(errors.Only().find("Creating instance for non-existing object: 77"), std::string::npos);
    EXPECT_EQ(Instance_CreateId(1, 2, OBJ_WALL), 100001);
    CInstance* soldier = Instance_FindById(100000);
    g_GameLog.clear();
    Call("instance_destroy", {}, soldier);
    Call("instance_destroy", {}, soldier);  // already marked: nothing
    EXPECT_EQ(g_GameLog, (std::vector<std::string>{"destroy:100000", "cleanup:100000"}));
    EXPECT_EQ(Real("instance_exists", {Held(id)}), 0);
    EXPECT_EQ(Instance_Number(soldier, nullptr, TARGET_SELF), 0);
    // Without events only Clean Up runs.
    CInstance* unit = Make(OBJ_UNIT, 0, 0);
    g_GameLog.clear();
    Held target = Id(unit), no(0);
    RValue* argv[] = {&target.v, &no.v};
    Instance_DestroyArgs(nullptr, nullptr, 2, argv);
    EXPECT_EQ(g_GameLog, std::vector<std::string>{"cleanup:" + std::to_string(unit->id)});
    EXPECT_EQ(unit->destroying, 0);
    EXPECT_TRUE(unit->marked);
}

TEST_F(InstanceTest, FindNearestAndIds) {
    CInstance* a = Make(OBJ_UNIT, 0, 0);
    CInstance* b = Make(OBJ_SOLDIER, 100, 0);
    Make(OBJ_WALL, 50, 50);
    EXPECT_EQ(Real("instance_find", {Held(OBJ_UNIT), Held(0)}), a->id);
    EXPECT_EQ(Real("instance_find", {Held(OBJ_UNIT), Held(1)}), b->id);
    EXPECT_EQ(Real("instance_find", {Held(OBJ_UNIT), Held(-1)}), -4);
    EXPECT_EQ(Real("instance_find", {Held(OBJ_UNIT), Held(2)}), -4);
    EXPECT_EQ(Real("instance_nearest", {Held(90), Held(0), Held(OBJ_UNIT)}), b->id);
    EXPECT_EQ(Real("instance_furthest", {Held(90), Held(0), Held(OBJ_UNIT)}), a->id);
    EXPECT_EQ(Real("instance_nearest", {Held(90), Held(0), Id(a)}), -4);
    EXPECT_EQ(Real("instance_id_get", {Held(0)}), a->id);
    EXPECT_EQ(Real("instance_id_get", {Held(3)}), -4);
    EXPECT_EQ(Real("instance_id_get", {Held(-1)}), -4);
}

TEST_F(InstanceTest, CopyAndChange) {
    CInstance* a = Make(OBJ_UNIT, 4, 5);
    SetSlotReal(a, SLOT_HP, 42);
    a->SetHSpeed(3);
    g_GameLog.clear();
    const double copyId = Real("instance_copy", {Held(1)}, a);
    CInstance* copy = Instance_FindById(static_cast<int32_t>(copyId));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->id, int32_t(copyId));
    EXPECT_EQ(SlotReal(copy, SLOT_HP), 42);
    EXPECT_EQ(copy->hspeed, 3);
    EXPECT_EQ(g_GameLog, std::vector<std::string>{"create:" + std::to_string(copy->id)});
    Call("instance_change", {Held(OBJ_WALL), Held(0)}, copy);
    EXPECT_EQ(copy->objectIndex, OBJ_WALL);
    EXPECT_EQ(Real("instance_number", {Held(OBJ_WALL)}), 1);
}

TEST_F(InstanceTest, DebugMessagesAndGameEnd) {
    ConsoleCapture console;
    Call("show_debug_message", {Held("hello")});
    Call("show_debug_message", {Held(2.5)});
    EXPECT_EQ(console.Debug(), "hello\n2.50\n");
    console.Clear();
    const std::string big(3000, 'x');
    Call("show_debug_message", {Held(big.c_str())});
    EXPECT_EQ(console.Debug(), big + "\n");
    Held v(1);
    Debug_ShowMessage(&v.v);
    Call("game_end");
    EXPECT_EQ(g_PendingRoom, -100);
}

TEST_F(InstanceTest, CollisionQueriesAndLists) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    CInstance* near = Make(OBJ_WALL, 20, 0);
    CInstance* far = Make(OBJ_WALL, 60, 0);
    EXPECT_EQ(Real("collision_rectangle", {Held(0), Held(0), Held(100), Held(10), Held(OBJ_WALL), Held(0), Held(0)}),
              near->id);
    EXPECT_EQ(Real("collision_circle", {Held(21), Held(1), Held(0), Held(OBJ_WALL), Held(0), Held(0)}), near->id);
    EXPECT_EQ(Real("collision_line", {Held(-10), Held(5), Held(200), Held(5), Held(OBJ_UNIT), Held(0), Held(1)}, self),
              -4);
    EXPECT_EQ(Real("collision_point", {Held(61), Held(1), Held(-3), Held(1), Held(0)}), far->id);
    const double list = Real("ds_list_create");
    CDS_List* l = DS_GetList(int32_t(list));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Real("collision_rectangle_list", {Held(200), Held(0), Held(0), Held(10), Held(OBJ_WALL), Held(0), Held(0),
                                                Held(list), Held(1)}),
              2);
    EXPECT_EQ(l->Size(), 2);
    // Ordered by the distance from the rectangle's centre (100, 5).
    EXPECT_EQ(Value_ToReal(l->Get(0)), far->id);
    EXPECT_EQ(Real("instance_place_list", {Held(15), Held(0), Held(-3), Held(list), Held(0)}, self), 1);
    EXPECT_EQ(l->Size(), 3);
    Held missing = Call("collision_point_list", {Held(0), Held(0), Held(-3), Held(0), Held(0), Held(999), Held(0)});
    EXPECT_EQ(missing.Kind(), VALUE_UNDEFINED);
    EXPECT_FALSE(errors.Messages().empty());
    errors.Clear();

    EXPECT_EQ(Real("place_meeting", {Held(15), Held(0), Held(-4)}, self), 0);
    EXPECT_EQ(Real("place_meeting", {Held(15), Held(0), Held(OBJ_WALL)}, self), 1);
    EXPECT_EQ(Real("place_free", {Held(15), Held(0)}, self), 0);  // walls are solid
    EXPECT_EQ(Real("place_empty", {Held(300), Held(300)}, self), 1);
    Held meeting = Call("position_meeting", {Held(21), Held(1), Held(OBJ_WALL)});
    EXPECT_EQ(meeting.Kind(), VALUE_BOOL);
    EXPECT_EQ(meeting.Real(), 1);
    EXPECT_EQ(Real("position_meeting", {Held(1), Held(1), Held(-1)}, self), 1);
    EXPECT_EQ(Real("position_meeting", {Held(1), Held(1), Held(55)}, self), 0);
    EXPECT_EQ(Real("position_empty", {Held(300), Held(300)}), 1);
    EXPECT_EQ(Real("instance_position", {Held(61), Held(1), Held(OBJ_WALL)}), far->id);
    EXPECT_EQ(Real("distance_to_point", {Held(19), Held(15)}, self), 4);
    EXPECT_EQ(Real("distance_to_object", {Held(OBJ_WALL)}, self), 5);
    EXPECT_EQ(Real("distance_to_object", {Held(OBJ_UNIT)}, self), 1000000);
    Call("position_change", {Held(61), Held(1), Held(OBJ_UNIT), Held(0)});
    EXPECT_EQ(far->objectIndex, OBJ_UNIT);
    Call("position_destroy", {Held(21), Held(1)});
    EXPECT_TRUE(near->marked);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(InstanceTest, TreeModeAnswersTheSame) {
    g_GameInfo.collisionTree = true;
    Collision_RebuildTree();
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    Make(OBJ_WALL, 20, 0);
    EXPECT_EQ(Real("position_meeting", {Held(21), Held(1), Held(OBJ_WALL)}), 1);
    EXPECT_EQ(Real("position_meeting", {Held(1), Held(1), Held(-3)}), 1);
    EXPECT_EQ(Real("place_meeting", {Held(15), Held(0), Held(OBJ_WALL)}, self), 1);
    EXPECT_EQ(Real("collision_rectangle", {Held(0), Held(0), Held(100), Held(10), Held(OBJ_WALL), Held(0), Held(0)}),
              self->id + 1);
}

}  // namespace
