// The frame pacing and the per-frame event dispatch: which events a step
// raises, in which order, for input, animation, leaving the room and
// timelines.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "input/InputState.h"
#include "runner/FrameServices.h"
#include "runner/FrameTick.h"
#include "runner/RoomState.h"
#include "runner/ScriptTable.h"
#include "vm/Instance.h"
#include "vm/Room.h"

using TestGame::g_Actions;
using TestGame::g_Log;

TEST(FramePacing, WaitIsTheFrameTimeLessTheTimeSpent) {
    const struct {
        int32_t speed;
        int64_t elapsed;
        int64_t wait;
    } cases[] = {
        {30, 5000, 28333},         // room speed 30, a 5 ms step
        {60, 20000, 0},            // a step slower than the frame
        {60, 0, 16666},
        {0, 0, 1000000},           // a speed of 0 counts as 1
        {-4, 0, 1000000},
        {60, -5000000, 1000000},   // clamped above
    };
    for (auto c : cases) EXPECT_EQ(Frame_WaitTime(c.speed, c.elapsed, true), c.wait) << c.speed << " " << c.elapsed;
    EXPECT_EQ(Frame_WaitTime(60, 0, false), 0);
}

namespace {
EventDesc Event(int32_t type, int32_t sub = 0) { return {type, sub, {}, ""}; }

GameDescription OneObject(std::vector<EventDesc> events, uint32_t major = 1) {
    GameDescription d;
    d.general.majorVersion = major;
    d.objects.resize(1);
    d.objects[0].name = "O";
    d.objects[0].events = std::move(events);
    d.objects[0].events.push_back(Event(3, 0));  // Step, which the tests drive
    d.rooms.resize(1);
    d.rooms[0].name = "R";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("O");
    d.rooms[0].instances[0].x = 50;
    d.rooms[0].instances[0].y = 50;
    return d;
}

int s_Step = 0;

// Runs `steps` steps, calling `atStep(n)` in the n-th Step event, and
// returns the log entries after the first Step, without instance ids.
std::vector<std::string> RunSteps(const GameDescription& d, int steps, std::function<void(int, CInstance*)> atStep) {
    g_Log.clear();
    s_Step = 0;
    g_Actions["tsl_Object_O_Step_0"] = [=](CInstance* self) {
        ++s_Step;
        atStep(s_Step, self);
        if (s_Step == steps) g_PendingRoom = ROOM_END_GAME;
    };
    TestGame::Play(d);
    g_Actions.clear();
    std::vector<std::string> out;
    bool started = false;
    for (const std::string& s : g_Log) {
        const std::string name = s.substr(0, s.find('@'));
        if (name == "tsl_Object_O_Step_0") {
            started = true;
            out.push_back("|");
            continue;
        }
        if (started) out.push_back(name.substr(std::string("tsl_Object_O_").size()));
    }
    return out;
}
}  // namespace

TEST(EventDispatch, KeyboardEventsAndTheAnyAndNoKeyEvents) {
    GameDescription d = OneObject({Event(5, 13), Event(9, 13), Event(10, 13), Event(5, 0), Event(5, 1),
                                   Event(9, 0), Event(9, 1), Event(10, 0), Event(10, 1)});
    auto log = RunSteps(d, 3, [](int step, CInstance*) {
        if (step == 1) Input_OnKeyDown(13, false);
        if (step == 2) Input_OnKeyUp(13);
    });
    // The log starts at the first Step: Enter is pressed in step 2 and
    // released in step 3.
    const std::vector<std::string> expected = {
        "|", "Keyboard_13", "KeyPress_13", "Keyboard_1", "KeyPress_1", "KeyRelease_0",
        "|", "KeyRelease_13", "Keyboard_0", "KeyPress_0", "KeyRelease_1", "|"};
    EXPECT_EQ(log, expected);
}

TEST(EventDispatch, MouseOrderDiffersInVersionTwoProjects) {
    const std::vector<EventDesc> events = {Event(6, 0), Event(6, 4), Event(6, 50), Event(6, 12), Event(6, 53)};
    auto click = [](int step, CInstance*) {
        // The instance has no sprite: every point hits it (set after the
        // runner wired the collision code in).
        g_FrameServices.collisionPoint = [](CInstance*, float, float) { return true; };
        if (step == 1) Input_OnMouseDown(1, 50, 50);
        if (step == 2) Input_OnMouseUp(1, 50, 50);
    };
    auto v1 = RunSteps(OneObject(events, 1), 2, click);
    EXPECT_EQ(v1, (std::vector<std::string>{"|", "Mouse_0", "Mouse_50", "Mouse_4", "Mouse_12", "Mouse_53", "|"}));
    auto v2 = RunSteps(OneObject(events, 2), 2, click);
    EXPECT_EQ(v2, (std::vector<std::string>{"|", "Mouse_4", "Mouse_12", "Mouse_53", "Mouse_0", "Mouse_50", "|"}));
    g_FrameServices = FrameServices{};
}

TEST(EventDispatch, AnimationEndEveryStepWithoutASprite) {
    auto log = RunSteps(OneObject({Event(7, 7)}), 3, [](int, CInstance*) {});
    EXPECT_EQ(log, (std::vector<std::string>{"|", "Other_7", "|", "Other_7", "|"}));
}

TEST(EventDispatch, OutsideRoomFiresOncePerDeparture) {
    auto log = RunSteps(OneObject({Event(7, 0)}), 6, [](int step, CInstance* self) {
        const float x[] = {0, -10, -20, 30, -10, -10, -10};
        self->SetPosition(x[step], 5);
    });
    int fired = 0;
    for (const std::string& s : log) fired += s == "Other_0";
    EXPECT_EQ(fired, 2);
}

TEST(EventDispatch, TimelineMomentsRunAtTheirSteps) {
    static std::vector<int> moments;
    moments.clear();
    g_FrameServices.timelineMoments = [](int32_t line, int32_t* count) { return *count = 2, line == 0; };
    g_FrameServices.timelineMomentTime = [](int32_t, int32_t m) { return static_cast<float>(m); };
    g_FrameServices.timelinePerformMoment = [](CInstance*, CInstance*, int32_t, int32_t m) { moments.push_back(m); };
    RunSteps(OneObject({}), 4, [](int step, CInstance* self) {
        if (step == 1) {
            self->timelineIndex = 0;
            self->timelineRunning = 1;
            self->timelinePosition = 0;
            self->timelineSpeed = 1;
        }
    });
    EXPECT_EQ(moments, (std::vector<int>{0, 1}));
    g_FrameServices = FrameServices{};
}

TEST(ScriptPerform, RunsTheRoutineAndReleasesTheArguments) {
    GameDescription d = OneObject({});
    d.scripts = {{"Helper", ""}};
    static int ran = 0, argc = -1;
    ran = 0;
    g_Actions["tsl_Script_Helper"] = [](CInstance*) { ++ran; };
    RunSteps(d, 1, [](int, CInstance* self) {
        RValue values[4] = {Value_Real(1), Value_Real(2), Value_Real(3), Value_Real(4)};
        ScriptArgs args{4, values};
        RValue result = Value_Real(0);
        EXPECT_TRUE(Script_Perform(Script_FindByName("Helper"), self, self, 3, &result, &args));
        EXPECT_EQ(Value_Kind(&values[2]), VALUE_UNDEFINED);
        EXPECT_EQ(Value_Kind(&values[3]), VALUE_REAL);  // only count values are released
        EXPECT_FALSE(Script_Perform(7, self, self, 0, &result, nullptr));
        argc = 3;
    });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(argc, 3);
}

TEST(EventDispatch, DrawPassesRunInFrameOrder) {
    // Pre-Draw, Draw Begin, Draw, Draw End, Post-Draw, then the three GUI
    // passes, once each step.
    const int32_t subs[] = {75, 64, 74, 77, 73, 0, 72, 76};
    std::vector<EventDesc> events;
    for (int32_t s : subs) events.push_back(Event(8, s));
    auto log = RunSteps(OneObject(events), 2, [](int, CInstance*) {});
    EXPECT_EQ(log, (std::vector<std::string>{"|", "Draw_76", "Draw_72", "Draw_0", "Draw_73", "Draw_77", "Draw_74",
                                              "Draw_64", "Draw_75", "|"}));
}

TEST(EventDispatch, EachVisibleViewDrawsWithItsCameraInVersionTwo) {
    for (uint32_t major : {1u, 2u}) {
        GameDescription d = OneObject({Event(8, 72), Event(8, 0), Event(8, 73), Event(8, 77)}, major);
        d.rooms[0].viewsEnabled = true;
        d.rooms[0].views.resize(8);
        for (int v : {0, 3}) {
            d.rooms[0].views[v].visible = true;
            d.rooms[0].views[v].viewW = 320;
            d.rooms[0].views[v].viewH = 240;
            d.rooms[0].views[v].portX = v * 80;
            d.rooms[0].views[v].follow = ResourceRef::Named("O");
        }
        auto log = RunSteps(d, 2, [](int, CInstance*) {});
        EXPECT_EQ(log, (std::vector<std::string>{"|", "Draw_72", "Draw_0", "Draw_73", "Draw_72", "Draw_0", "Draw_73",
                                                  "Draw_77", "|"}))
            << "major version " << major;
    }
}
