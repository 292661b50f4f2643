#include <cmath>
#include <algorithm>
#include <string>

#include "TestGame.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinVariable.h"
#include "vm/GameGlobals.h"
#include "vm/Services.h"

namespace {

class BuiltinVariablesTest : public VmTest {
protected:
    void SetUp() override {
        VmTest::SetUp();
        self = Spawn(OBJ_WALL, 10, 20);
    }

    int32_t Id(const char* name) {
        const int32_t id = Builtin_FindVariable(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // The variable as a number; NAN when it reads nothing.
    double Get(const char* name, int32_t index = ARRAY_INDEX_NONE) {
        RValue v = Value_Real(0);
        if (!Variable_GetByIndex(self, Id(name), index, &v)) return NAN;
        const double d = Value_Kind(&v) == VALUE_UNDEFINED ? NAN : Value_ToReal(&v);
        Value_Release(&v);
        return d;
    }
    std::string GetText(const char* name) {
        RValue v = Value_Real(0);
        Variable_GetByIndex(self, Id(name), ARRAY_INDEX_NONE, &v);
        const char* text = Value_GetStringText(&v);
        std::string s = text ? text : "";
        Value_Release(&v);
        return s;
    }
    bool Set(const char* name, double d, int32_t index = ARRAY_INDEX_NONE) {
        RValue v = Value_Real(d);
        return Variable_SetByIndex(self, Id(name), index, &v);
    }
    bool SetText(const char* name, const char* text) {
        RValue v = Value_Real(0);
        Value_SetString(&v, text);
        const bool ok = Variable_SetByIndex(self, Id(name), ARRAY_INDEX_NONE, &v);
        Value_Release(&v);
        return ok;
    }

    CInstance* self = nullptr;
};

int s_Moves = 0;
void CountMove(CInstance*) { ++s_Moves; }

int32_t s_Input[5];
int32_t InputGet(InputField f) { return s_Input[f]; }
void InputSet(InputField f, int32_t v) { s_Input[f] = v; }

bool TestSprite(int32_t sprite, SpriteInfo* out) {
    if (sprite != 7) return false;
    *out = SpriteInfo{3, 32, 16, 4, 8, false};
    return true;
}

}  // namespace

TEST_F(BuiltinVariablesTest, InstanceVariablesComeFirstThenTheGlobalOnes) {
    EXPECT_EQ(Builtin_FindVariable("x"), 0);
    EXPECT_EQ(Builtin_FindVariable("layer"), Builtin_FirstGlobalVariable() - 1);
    EXPECT_EQ(Builtin_FindVariable("argument_relative"), Builtin_FirstGlobalVariable());
    EXPECT_GT(Builtin_FindVariable("font_texture_page_size"), Builtin_FindVariable("argument15"));
}

TEST_F(BuiltinVariablesTest, SettersRoundHalvesToEven) {
    const struct {
        const char* name;
        double written, read;
    } cases[] = {
        {"score", 2.5, 2},        {"score", 3.5, 4},       {"score", -2.5, -2},
        {"show_lives", 0.5, 0},   {"show_lives", 1.5, 1},  {"show_lives", -1, 0},
        {"show_health", 0.6, 1},  {"room_width", 99.5, 100}, {"cursor_sprite", 4.4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Set(c.name, c.written)) << c.name;
        EXPECT_EQ(Get(c.name), c.read) << c.name << " = " << c.written;
    }
    EXPECT_TRUE(SetText("score", "3"));
    EXPECT_EQ(Get("score"), 3);
}

TEST_F(BuiltinVariablesTest, RoomSpeedRefusesValuesBelowOne) {
    EXPECT_FALSE(Set("room_speed", 0.4));
    EXPECT_EQ(errors.Only(), "Trying to set the room speed to a value <= 0.");
    EXPECT_EQ(Get("room_speed"), 30);
    EXPECT_TRUE(Set("room_speed", 0.6));
    EXPECT_EQ(Get("room_speed"), 0);
}

TEST_F(BuiltinVariablesTest, LivesAndHealthRunTheirEventsOnTheWayDown) {
    CInstance* base = Spawn(OBJ_BASE);
    const std::string id = std::to_string(base->id);
    EXPECT_EQ(Get("lives"), -1);
    Set("lives", -1);
    Set("lives", 3);
    Set("lives", 0);
    Set("lives", 0);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{"no_more_lives:" + id}));
    g_TestLog.clear();
    EXPECT_EQ(Get("health"), 100);
    Set("health", 0);
    Set("health", -5);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{"no_more_health:" + id}));
}

TEST_F(BuiltinVariablesTest, TransitionsAreSwitchedOff) {
    EXPECT_TRUE(Set("transition_kind", 3));
    EXPECT_EQ(Get("transition_kind"), 0);
    EXPECT_TRUE(Set("transition_steps", 10));
    EXPECT_EQ(Get("transition_steps"), 0);
}

TEST_F(BuiltinVariablesTest, BackgroundAndViewIndicesDefaultToZero) {
    room.views[0].xview = 5;
    EXPECT_EQ(Get("view_xview"), 5);
    EXPECT_EQ(Get("view_xview", 9), 5);
    EXPECT_TRUE(Set("background_x", 7, -1));
    EXPECT_EQ(room.backgrounds[0].x, 7);
    EXPECT_TRUE(Set("view_wport", 320, 3));
    EXPECT_EQ(room.views[3].wport, 320);
    room.colour = static_cast<int32_t>(0xFF0000FFu);
    EXPECT_EQ(Get("background_colour"), 4278190335.0);
    EXPECT_EQ(Get("background_width"), 0);
}

TEST_F(BuiltinVariablesTest, InstanceIdListsTheRoomsInstances) {
    EXPECT_EQ(Get("instance_count"), 1);
    EXPECT_EQ(Get("instance_id", 0), self->id);
    EXPECT_EQ(Get("instance_id", 1), TARGET_NOONE);
    EXPECT_EQ(Get("instance_id", -1), TARGET_NOONE);
    EXPECT_EQ(Get("instance_id"), TARGET_NOONE);
}

TEST_F(BuiltinVariablesTest, InputAnswersThroughItsOwnerOnly) {
    EXPECT_TRUE(std::isnan(Get("mouse_x")));
    EXPECT_FALSE(Set("keyboard_key", 5));
    g_InputServices.get = InputGet;
    g_InputServices.set = InputSet;
    Set("keyboard_key", 65);
    Set("keyboard_key", 300);
    Set("mouse_button", 4);
    EXPECT_EQ(Get("keyboard_key"), 65);
    EXPECT_EQ(Get("mouse_button"), 0);
    s_Input[INPUT_LAST_CHAR] = 0xE9;
    EXPECT_EQ(GetText("keyboard_lastchar"), "\xC3\xA9");
    SetText("keyboard_lastchar", "\xC3\xA9");
    EXPECT_EQ(s_Input[INPUT_LAST_CHAR], 0xFFC3);
}

TEST_F(BuiltinVariablesTest, CaptionsShareTheirStringRecord) {
    EXPECT_EQ(GetText("caption_health"), "Health: ");
    RValue v = Value_Real(0);
    Value_SetString(&v, "Lives: ");
    Variable_SetByIndex(self, Id("caption_lives"), ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(v.str->refCount, 2);
    EXPECT_EQ(g_GameGlobals.captionLives, v.str);
    Value_Release(&v);
    EXPECT_EQ(GetText("caption_lives"), "Lives: ");
    RValue none = Value_Real(1);
    Variable_SetByIndex(self, Id("caption_lives"), ARRAY_INDEX_NONE, &none);
    EXPECT_EQ(g_GameGlobals.captionLives, nullptr);
}

TEST_F(BuiltinVariablesTest, DirectoriesEndWithASeparator) {
    Variable_InitWorkingDirectory("/games/marrowen/data.win");
    EXPECT_EQ(GetText("working_directory"), "/games/marrowen/");
    Memory_Free(g_GameGlobals.workingDirectory);
    g_GameGlobals.workingDirectory = nullptr;
    Variable_InitWorkingDirectory("data.win");
    EXPECT_EQ(GetText("working_directory"), "/");
    Memory_Free(g_GameGlobals.workingDirectory);
    g_GameGlobals.workingDirectory = nullptr;
}

TEST_F(BuiltinVariablesTest, MotionVariablesKeepEachOtherConsistent) {
    Set("direction", 400);
    EXPECT_EQ(Get("direction"), 40);
    Set("speed", 2);
    EXPECT_NEAR(Get("hspeed"), 2 * std::cos(40 * M_PI / 180), 1e-5);
    Set("direction", -30);
    EXPECT_EQ(Get("direction"), 330);
    g_CollisionServices.markMoved = CountMove;
    s_Moves = 0;
    Set("x", 10);
    EXPECT_EQ(s_Moves, 0);
    Set("x", 11.5);
    EXPECT_EQ(self->x, 11.5f);
    EXPECT_EQ(s_Moves, 1);
}

TEST_F(BuiltinVariablesTest, FlagsTruthsAndAlarms) {
    Set("visible", -0.6);
    EXPECT_EQ(Get("visible"), 1);
    Set("visible", 0.5);
    EXPECT_EQ(Get("visible"), 0);
    Set("timeline_running", -0.6);
    EXPECT_EQ(Get("timeline_running"), 0);
    Set("alarm", 5, 3);
    EXPECT_EQ(Get("alarm", 3), 5);
    Set("alarm", 8, 12);
    EXPECT_EQ(Get("alarm", 0), 8);
    EXPECT_EQ(Get("alarm"), 8);
    EXPECT_FALSE(Set("id", 5));
}

TEST_F(BuiltinVariablesTest, SpriteAndImage) {
    g_ResourceServices.spriteInfo = TestSprite;
    self->imageIndex = 5;
    Set("sprite_index", 7.9);
    EXPECT_EQ(Get("sprite_index"), 7);
    EXPECT_EQ(Get("image_index"), 0);
    EXPECT_EQ(Get("image_number"), 3);
    Set("image_xscale", 2);
    EXPECT_EQ(Get("sprite_width"), 64);
    EXPECT_EQ(Get("sprite_yoffset"), 8);
    Set("image_index", 12);
    EXPECT_EQ(Get("image_index"), 12);
    EXPECT_EQ(Get("image_single"), -1);
    Set("image_single", -1);
    EXPECT_EQ(self->imageSpeed, 1);
    EXPECT_EQ(Get("image_index"), 12);
    Set("image_blend", 255);
    EXPECT_EQ(self->imageBlend, 0xFF0000u);
    EXPECT_EQ(Get("image_blend"), 255);
    Set("path_position", 1.5);
    EXPECT_EQ(Get("path_position"), 1);
    Set("path_position", -0.2);
    EXPECT_EQ(Get("path_position"), 0);
}

TEST_F(BuiltinVariablesTest, DepthChangesResortAfterTheStage) {
    EXPECT_TRUE(Set("depth", self->depth));
    EXPECT_EQ(g_DepthChangeArray.count, 0);
    Set("depth", -5);
    EXPECT_EQ(g_DepthChangeArray.count, 1);
    EXPECT_EQ(self->sortedDepth, 0);
}

TEST_F(BuiltinVariablesTest, PhysicsWithoutABody) {
    EXPECT_TRUE(std::isnan(Get("phy_mass")));
    EXPECT_FALSE(Set("phy_rotation", 10));
    EXPECT_FALSE(Set("phy_position_x", 10));
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{
                  "Can not set the physics property for object \"Wall\", as physics have not been enabled for this object.",
                  "Can not set any physics properties as physics has not been in this room."}));
}

TEST_F(BuiltinVariablesTest, ArgumentsOfTheRunningScript) {
    RValue args[2] = {Value_Real(4), Value_Real(5)};
    g_ScriptArguments = args;
    g_ScriptArgumentCount = 2;
    EXPECT_EQ(Get("argument_count"), 2);
    EXPECT_EQ(Get("argument1"), 5);
    EXPECT_TRUE(std::isnan(Get("argument3")));
    EXPECT_EQ(Get("argument", 0), 4);
    EXPECT_TRUE(std::isnan(Get("argument", 3)));
    EXPECT_EQ(errors.Only(), "illegal access of argument, argument is not provided to script");
    EXPECT_TRUE(Set("argument0", 9));
    EXPECT_EQ(args[0].real, 9);
    EXPECT_FALSE(Set("argument5", 1));
    g_ScriptArguments = nullptr;
    g_ScriptArgumentCount = 0;
}

TEST_F(BuiltinVariablesTest, ConstantsAndIdentity) {
    RValue v = Value_Real(0);
    Variable_GetByIndex(self, Id("pointer_invalid"), ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(Value_Kind(&v), VALUE_PTR);
    EXPECT_EQ(reinterpret_cast<intptr_t>(v.ptr), -1);
    EXPECT_EQ(GetText("game_display_name"), "Made with Tessarine: Davuri");
    EXPECT_EQ(Get("application_surface"), -17899859);
    EXPECT_EQ(Get("debug_mode"), 1);
    EXPECT_EQ(Get("webgl_enabled"), 1);
    EXPECT_EQ(Get("font_texture_page_size"), 1024);
}

TEST_F(BuiltinVariablesTest, ClocksAnswerThroughTheirOwners) {
    EXPECT_TRUE(std::isnan(Get("current_year")));
    g_RunnerServices.currentTime = [](int32_t t[7]) {
        const int32_t fixed[7] = {126, 11, 24, 4, 18, 30, 5};
        std::copy(fixed, fixed + 7, t);
    };
    EXPECT_EQ(Get("current_year"), 2026);
    EXPECT_EQ(Get("current_month"), 12);
    EXPECT_EQ(Get("current_weekday"), 4);
    EXPECT_EQ(Get("current_second"), 5);
    g_RunState.fps = 58;
    EXPECT_EQ(Get("fps"), 58);
    g_RunState.fps = 0;
    EXPECT_GE(Get("current_time"), 0);
}
