#include "GameFixture.h"
#include "builtins/Debug.h"
#include "core/Error.h"
#include "support/ConsoleCapture.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {

using ActivationTest = GameTest;
using RoomTest = GameTest;
using EventTest = GameTest;
using ActionTest = GameTest;

TEST_F(ActivationTest, DeactivateAndActivate) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    CInstance* a = Make(OBJ_WALL, 100, 100);
    CInstance* b = Make(OBJ_SOLDIER, 300, 300);
    Call("instance_deactivate_all", {Held(1)}, self);
    EXPECT_FALSE(self->deactivated);
    EXPECT_TRUE(a->deactivated && b->deactivated);
    // Skipped at once, though still in the room's active list.
    EXPECT_EQ(Real("instance_exists", {Id(a)}), 0);
    EXPECT_EQ(Real("instance_number", {Held(-3)}), 1);
    EXPECT_EQ(room.active.count, 3);
    Call("instance_activate_object", {Held(OBJ_UNIT)});
    EXPECT_FALSE(b->deactivated);
    EXPECT_TRUE(a->deactivated);
    Call("instance_activate_all");
    EXPECT_FALSE(a->deactivated);
    // A zero-size region with inside set catches the boxes holding its point.
    Call("instance_deactivate_region", {Held(105), Held(105), Held(0), Held(0), Held(1), Held(1)}, self);
    EXPECT_TRUE(a->deactivated);
    EXPECT_FALSE(b->deactivated);
    Call("instance_activate_region", {Held(90), Held(90), Held(50), Held(50), Held(1)});
    EXPECT_FALSE(a->deactivated);
    // Outside: everything wholly outside the region goes, the caller stays.
    Call("instance_deactivate_region", {Held(0), Held(0), Held(200), Held(200), Held(0), Held(1)}, self);
    EXPECT_TRUE(b->deactivated);
    EXPECT_FALSE(a->deactivated);
    Call("instance_deactivate_object", {Held(OBJ_WALL)});
    EXPECT_TRUE(a->deactivated);
    g_ActivationArray.count = 0;
    Call("instance_activate_object", {Held(-1)}, self);
    EXPECT_EQ(g_ActivationArray.count, 1);  // recorded even though it was active
    // Special: force beats keep, keep beats the region.
    Call("instance_activate_all");
    Held keep = Call("array_create", {Held(1), Held(OBJ_UNIT)});
    Held force = Call("array_create", {Held(1), Id(a)});
    Call("instance_deactivate_region_special",
         {Held(0), Held(0), Held(10), Held(10), Held(0), Held(0), keep, force}, self);
    EXPECT_TRUE(a->deactivated);
    EXPECT_FALSE(b->deactivated);
    EXPECT_FALSE(self->deactivated);
}

TEST_F(RoomTest, RequestsAndSpeed) {
    EXPECT_EQ(Real("room_next", {Held(2)}), -1);
    EXPECT_EQ(Real("room_next", {Held(1)}), 2);
    EXPECT_EQ(Real("room_next", {Held(9)}), -1);
    EXPECT_EQ(Real("room_previous", {Held(0)}), -1);
    Call("room_goto", {Held(0)});
    Call("room_goto", {Held(2)});
    EXPECT_EQ(g_PendingRoom, 2);
    Call("game_end");
    Call("room_goto", {Held(0)});
    EXPECT_EQ(g_PendingRoom, 0);
    Call("game_restart");
    EXPECT_EQ(g_PendingRoom, -200);
    g_CurrentRoomIndex = 2;
    Call("room_goto_next");
    EXPECT_EQ(g_PendingRoom, -400);
    EXPECT_NE(errors.Only().find("Moving to next room after the last room."), std::string::npos);
    EXPECT_EQ(Real("transition_exists", {Held(1)}), -1);

    static double rate = 0;
    g_RunnerServices.gameSpeedSet = [](double r) { rate = r; };
    g_RunnerServices.gameSpeedGet = [] { return rate; };
    Call("game_set_speed", {Held(60), Held(0)});
    EXPECT_DOUBLE_EQ(Real("game_get_speed", {Held(1)}), 1000000.0 / 60);
    Call("game_set_speed", {Held(0), Held(0)});
    EXPECT_EQ(Real("game_get_speed", {Held(0)}), 0);
    Call("game_set_speed", {Held(-1), Held(0)});
    EXPECT_NE(errors.Messages().back().find("game_set_speed() - game time can't run backwards"), std::string::npos);
    g_PendingRoom = -1;
}

TEST_F(EventTest, EventsAlarmsAndVariables) {
    CInstance* soldier = Make(OBJ_SOLDIER, 0, 0);
    CInstance* wall = Make(OBJ_WALL, 0, 0);
    g_GameLog.clear();
    Call("event_user", {Held(3)}, soldier);
    Call("event_perform", {Held(EVENT_STEP), Held(0)}, soldier);
    Call("event_perform_object", {Held(OBJ_UNIT), Held(EVENT_STEP), Held(0)}, soldier);
    const std::string id = std::to_string(soldier->id);
    EXPECT_EQ(g_GameLog, (std::vector<std::string>{"user3:" + id, "soldier_step:" + id, "unit_step:" + id}));
    g_GameLog.clear();
    g_CurrentEventObject = OBJ_SOLDIER;
    g_CurrentEventKind = EVENT_STEP;
    g_CurrentEventNumber = 0;
    Call("event_inherited", {}, soldier);
    Call("action_inherited", {}, soldier);
    g_CurrentEventObject = OBJ_WALL;
    Call("event_inherited", {}, wall);
    EXPECT_EQ(g_GameLog, (std::vector<std::string>{"unit_step:" + id, "unit_step:" + id}));

    Call("alarm_set", {Held(2), Held(30)}, soldier);
    EXPECT_EQ(Real("alarm_get", {Held(2)}, soldier), 30);
    Call("alarm_set", {Held(12), Held(5)}, soldier);
    EXPECT_EQ(Real("alarm_get", {Held(12)}, soldier), -1);

    EXPECT_EQ(Real("variable_global_exists", {Held("lives_left")}), 0);
    Call("variable_global_set", {Held("lives_left"), Held(3)});
    EXPECT_EQ(Real("variable_global_exists", {Held("lives_left")}), 1);
    EXPECT_EQ(Real("variable_global_get", {Held("lives_left")}), 3);
    EXPECT_EQ(Call("variable_global_get", {Held("nothing_here")}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Real("variable_global_get", {Held("score")}), 0);

    EXPECT_EQ(Real("variable_instance_exists", {Id(soldier), Held("hp")}), 0);
    Call("variable_instance_set", {Id(soldier), Held("hp"), Held(12)});
    EXPECT_EQ(Real("variable_instance_exists", {Held(OBJ_UNIT), Held("hp")}), 1);
    EXPECT_EQ(Real("variable_instance_exists", {Id(soldier), Held("x")}), 1);
    EXPECT_EQ(Real("variable_instance_get", {Id(soldier), Held("hp")}), 12);
    EXPECT_EQ(Call("variable_instance_get", {Held(OBJ_UNIT), Held("hp")}).Kind(), VALUE_UNDEFINED);
    Call("variable_instance_set", {Id(soldier), Held("x"), Held(44)});
    EXPECT_EQ(soldier->x, 44);
    Held names = Call("variable_instance_get_names", {Id(soldier)});
    EXPECT_EQ(Real("array_length_1d", {names}), 1);
    EXPECT_EQ(Call("array_get", {names, Held(0)}).Text(), "hp");
    EXPECT_EQ(Real("array_length_1d", {Call("variable_instance_get_names", {Id(wall)})}), 0);
}

TEST_F(EventTest, DebugCommandsAndCallStack) {
    ConsoleCapture console;
    Call("debug_event", {Held("DumpMe")});
    EXPECT_NE(console.Debug().find("Total memory used = "), std::string::npos);
    Call("debug_event", {Held("MultithreadGCOn")});
    EXPECT_TRUE(g_DebugSwitches.multithreadGC);
    Call("debug_event", {Held("MultithreadGCOfX")});
    EXPECT_FALSE(g_DebugSwitches.multithreadGC);
    Call("show_debug_overlay", {Held(1)});
    EXPECT_EQ(g_DebugSwitches.displayFlags & 2, 2u);
    Call("show_debug_overlay", {Held(0)});
    EXPECT_EQ(g_DebugSwitches.displayFlags & 2, 0u);

    Held empty = Call("debug_get_callstack");
    EXPECT_EQ(Real("array_length_1d", {empty}), 1);
    {
        StackTraceScope event("gml_Object_Unit_Step_0", 11);
        StackTraceScope script("gml_Script_walk", -1);
        Held stack = Call("debug_get_callstack");
        ASSERT_EQ(Real("array_length_1d", {stack}), 3);
        EXPECT_EQ(Call("array_get", {stack, Held(0)}).Text(), "gml_Script_walk");
        EXPECT_EQ(Call("array_get", {stack, Held(1)}).Text(), "gml_Object_Unit_Step_0:12");
        EXPECT_EQ(Real("array_get", {stack, Held(2)}), 0);
    }
}

TEST_F(ActionTest, MotionActions) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    Call("action_move", {Held("000010000"), Held(5)}, self);
    EXPECT_EQ(self->speed, 0);
    EXPECT_EQ(self->direction, 0);
    Call("action_move", {Held("000000000"), Held(5)}, self);
    EXPECT_EQ(self->speed, 0);
    Call("action_move", {Held("00000000"), Held(5)}, self);
    EXPECT_NE(errors.Only().find("Wrong argument to action_move()."), std::string::npos);
    Call("action_move", {Held("010000000"), Held(4)}, self);
    EXPECT_EQ(self->direction, 270);
    EXPECT_EQ(self->speed, 4);
    Call("action_set_relative", {Held(1)});
    Call("action_move_to", {Held(10), Held(5)}, self);
    EXPECT_EQ(self->x, 10);
    Call("action_move_to", {Held(10), Held(5)}, self);
    EXPECT_EQ(self->x, 20);
    Call("action_set_alarm", {Held(10), Held(0)}, self);
    EXPECT_EQ(self->GetAlarm(0), 10);
    Action_SetAlarm(self, 10, 0);
    EXPECT_EQ(self->GetAlarm(0), 20);
    Call("action_set_hspeed", {Held(2)}, self);
    Call("action_set_relative", {Held(0)});
    Call("action_sprite_transform", {Held(2), Held(3), Held(0), Held(3)}, self);
    EXPECT_EQ(self->imageXScale, -2);
    EXPECT_EQ(self->imageYScale, -3);
    Call("action_timeline_set", {Held(4), Held(0), Held(1), Held(1)}, self);
    EXPECT_EQ(self->timelineRunning, 0);
    EXPECT_EQ(self->timelineLoop, 1);
    Call("action_wrap", {Held(0)}, self);
}

TEST_F(ActionTest, Conditions) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    Make(OBJ_UNIT, 100, 0);
    EXPECT_EQ(Real("action_if_number", {Held(OBJ_UNIT), Held(3), Held(1)}), 1);
    EXPECT_EQ(Real("action_if_number", {Held(OBJ_UNIT), Held(3), Held(5)}), 0);
    EXPECT_EQ(Real("action_if_number", {Held(OBJ_UNIT), Held(2), Held(0)}), 1);
    EXPECT_EQ(Real("action_if_dice", {Held(0.5)}), 1);
    EXPECT_EQ(Real("action_if_variable", {Held(1), Held(1.00000000001), Held(0)}), 1);
    EXPECT_EQ(Real("action_if_variable", {Held(1), Held(2), Held(1)}), 1);
    EXPECT_EQ(Real("action_if_variable", {Held(1), Held(2), Held(4)}), 0);
    Held text = Call("action_if", {Held("")});
    EXPECT_EQ(text.Kind(), VALUE_STRING);
    EXPECT_EQ(Real("action_if_empty", {Held(100), Held(0), Held(1)}, self), 0);
    EXPECT_EQ(Real("action_if_collision", {Held(100), Held(0), Held(1)}, self), 1);
    EXPECT_EQ(Real("action_if_object", {Held(OBJ_UNIT), Held(95), Held(0)}, self), 1);
    EXPECT_EQ(Real("action_if_previous_room"), 1);
    g_GameLog.clear();
    Call("action_kill_object", {}, self);
    Action_KillObject(self);
    EXPECT_EQ(g_GameLog.size(), 2u);
    Call("action_create_object_random", {Held(70), Held(71), Held(72), Held(73), Held(0), Held(0)});
    EXPECT_TRUE(errors.Messages().empty());
    Call("action_create_object", {Held(OBJ_WALL), Held(5), Held(5)});
    EXPECT_EQ(Real("instance_number", {Held(OBJ_WALL)}), 1);
    Call("action_end_game");
    EXPECT_EQ(g_PendingRoom, -100);
    g_PendingRoom = -1;
}

}  // namespace
