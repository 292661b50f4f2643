// What a started runner has connected: every built-in family a game calls
// by name, the frame counter the fonts and cameras stamp with, and the
// start-up switches applied to the pacing and the device.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TestGame.h"
#include "core/RValue.h"
#include "core/String.h"
#include "core/Time.h"
#include "gfx/VertexBatch.h"
#include "resources/ResourceChunks.h"
#include "runner/RoomState.h"
#include "runner/RunState.h"
#include "vm/BuiltinFunction.h"
#include "vm/Room.h"

using TestGame::g_Actions;

namespace {
GameDescription OneRoom() {
    GameDescription d;
    d.objects.resize(1);
    d.objects[0].name = "A";
    d.objects[0].events = {{3, 0, {}, ""}};
    d.rooms.resize(1);
    d.rooms[0].name = "First";
    d.rooms[0].creationCode = "tsl_Room_First_Create";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("A");
    return d;
}

RValue Call(const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    RValue result = Value_Undefined();
    if (!Builtin_FindFunction(name, &id) || id >= 100000) return result;
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    Builtin_CallByIndex(nullptr, nullptr, &result, static_cast<int32_t>(args.size()), id, pointers.data());
    return result;
}
}  // namespace

TEST(AreaWiring, AStartedGameCallsEveryFamilyByName) {
    std::map<std::string, bool> found;
    g_Actions.clear();
    g_Actions["tsl_Room_First_Create"] = [&](CInstance*) {
        for (const char* name : {"draw_sprite",
                                 "draw_text",
                                 "surface_create",
                                 "draw_set_colour",
                                 "draw_rectangle",
                                 "draw_circle",
                                 "camera_create",
                                 "texture_get_width",
                                 "display_get_width",
                                 "window_set_caption",
                                 "draw_primitive_begin",
                                 "d3d_transform_set_identity",
                                 "sprite_get_width",
                                 "font_get_texture",
                                 "ds_list_create",
                                 "instance_create",
                                 "ini_open",
                                 "keyboard_check",
                                 "gamepad_is_connected",
                                 "random",
                                 "room_goto",
                                 "game_end",
                                 "date_current_datetime",
                                 "string_length"}) {
            int32_t id = -1;
            found[name] = Builtin_FindFunction(name, &id) && id >= 0 && id < 100000;
        }
        // Called through the table as compiled code calls them: on the null
        // device nothing is drawn and nothing fails.
        RValue text = Value_Undefined();
        Value_SetString(&text, "hello");
        Call("draw_text", {Value_Real(4), Value_Real(4), text});
        Value_Release(&text);
        RValue surface = Call("surface_create", {Value_Real(16), Value_Real(16)});
        EXPECT_EQ(Value_Kind(&surface), VALUE_REAL);
    };
    int32_t frames = 0;
    g_Actions["tsl_Object_A_Step_0"] = [&](CInstance*) {
        if (++frames == 3) g_PendingRoom = ROOM_END_GAME;
    };
    const int32_t before = Resources_FrameNumber();
    EXPECT_EQ(TestGame::Play(OneRoom()), 0);
    for (const auto& [name, ok] : found) EXPECT_TRUE(ok) << name;
    EXPECT_EQ(Resources_FrameNumber() - before, 3);
    g_Actions.clear();
}

TEST(AreaWiring, CommandLineAndOptionsIniReachThePacingAndTheDevice) {
    g_Actions.clear();
    int32_t margin = -1, method = -1;
    g_Actions["tsl_Room_First_Create"] = [&](CInstance*) {
        margin = Time_GetSleepMargin();
        method = VertexBufferMethod;
        g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(OneRoom(), {"-sleepmargin", "3", "-novb"}), 0);
    EXPECT_EQ(margin, 3);
    EXPECT_EQ(method, 2);

    // Without the switches, "options.ini" beside the data file decides.
    std::ofstream(TestGame::Directory() + "/options.ini")
        << "[Windows]\nSleepMargin=7\nVertexBufferMethod=1\n";
    EXPECT_EQ(TestGame::Play(OneRoom()), 0);
    EXPECT_EQ(margin, 7);
    EXPECT_EQ(method, 1);
    std::remove((TestGame::Directory() + "/options.ini").c_str());
    g_Actions.clear();
}
