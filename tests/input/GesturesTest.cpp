#include "input/Gestures.h"

#include <algorithm>
#include <cmath>

#include "support/BuiltinHarness.h"
#include "input/EventGame.h"
#include "core/Time.h"
#include "input/InputState.h"
#include "files/IoHooks.h"
#include "files/PlatformServices.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
int64_t s_Now = 1000000;
int64_t Now() {
    return s_Now;
}
void NoSleep(int64_t) {}
const TimeSource s_Clock = {Now, NoSleep};
bool NoKeys(int) {
    return false;
}

constexpr int64_t FRAME = 16000;

// Object 0 takes the instance events, object 1 the global ones.
class Gestures : public EventGame {
protected:
    void SetUp() override {
        Time_SetSource(&s_Clock);
        g_IoPollKeyDown = NoKeys;
        IO_Init(nullptr, nullptr);
        // Other tests may leave devices 1..9 held.
        std::fill(std::begin(g_InputStep.mouseHeld), std::end(g_InputStep.mouseHeld), 0);
        g_GameInfo.version2 = true;
        g_GestureSettings = GestureSettings{};
        std::vector<EventHandler> instance, global;
        for (int t = 0; t <= GESTURE_ROTATE_END; ++t) {
            instance.push_back({EVENT_GESTURE, t});
            global.push_back({EVENT_GESTURE, GESTURE_GLOBAL_OFFSET + t});
        }
        Build({instance, global});
        target = Spawn(0, 100, 100);
        listener = Spawn(1, 500, 400);
        dpi = Platform_GetDpiX();
    }
    void TearDown() override {
        Gestures_Clear();
        IO_End();
        g_GestureSettings = GestureSettings{};
        g_GameInfo.version2 = false;
        Time_SetSource(nullptr);
        EventGame::TearDown();
    }
    void Step(int64_t elapsed = FRAME) {
        s_Now += elapsed;
        IO_Update();
        Gesture_Update();
    }
    // The logged events as "<sub-kind>@<t or l>" (target, listener).
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& line : g_EventLog) {
            const size_t dot = line.find('.'), colon = line.find(':');
            const std::string who = line.substr(colon + 1) == std::to_string(target->id) ? "t" : "l";
            out.push_back(line.substr(dot + 1, colon - dot - 1) + "@" + who);
        }
        return out;
    }
    static void Press(int x, int y) {
        Input_OnMouseMove(x, y);
        Input_OnMouseDown(1, x, y);
    }
    static void Release(int x, int y) { Input_OnMouseUp(1, x, y); }
    static void ClearLog() {
        g_EventLog.clear();
        g_EventLogData.clear();
    }

    CInstance* target = nullptr;
    CInstance* listener = nullptr;
    double dpi = 96;
};

using Strings = std::vector<std::string>;
}  // namespace

TEST_F(Gestures, AQuickClickIsOneTapOnTheUpdateAfterRelease) {
    Press(105, 106);
    Step();
    EXPECT_TRUE(g_EventLog.empty());
    Release(105, 106);
    Step();
    EXPECT_EQ(Events(), (Strings{"0@t", "64@l"}));
    const EventData& data = g_EventLogData[0];
    EXPECT_EQ(data.size(), 21u);
    EXPECT_EQ(data.at("tapcount"), "1");
    EXPECT_EQ(data.at("touch"), "0");
    EXPECT_EQ(data.at("rawposX"), "105");
    EXPECT_EQ(data.at("posY"), "106");
    EXPECT_EQ(data.at("guiposX"), "105");
    EXPECT_EQ(g_RunState.eventData, -1);
    Step(200000);
    Step();
    EXPECT_EQ(g_EventLog.size(), 2u);

    // Away from the target only the global event is raised.
    Press(300, 300);
    Step();
    Release(300, 300);
    Step();
    EXPECT_EQ(Events().back(), "64@l");
    EXPECT_EQ(g_EventLog.size(), 3u);
}

TEST_F(Gestures, DoubleClicksCountTapsOrGiveOneDoubleTap) {
    auto doubleClick = [&] {
        Press(105, 105);
        Step();
        Release(105, 105);
        Step();
        Press(106, 105);
        Step();
        Release(106, 105);
        Step();
        Step(300000);
        Step();
    };
    doubleClick();
    EXPECT_EQ(Events(), (Strings{"0@t", "64@l", "0@t", "64@l", "1@t", "65@l"}));
    EXPECT_EQ(g_EventLogData[2].at("tapcount"), "2");

    ClearLog();
    g_GestureSettings.tapCount = false;
    doubleClick();
    EXPECT_EQ(Events(), (Strings{"1@t", "65@l"}));

    // Without tap counting a single click waits out the double tap time.
    ClearLog();
    Press(105, 105);
    Step();
    Release(105, 105);
    Step();
    EXPECT_TRUE(g_EventLog.empty());
    Step(150000);
    EXPECT_EQ(Events(), (Strings{"0@t", "64@l"}));
}

TEST_F(Gestures, HoldingStillStartsADrag) {
    Press(105, 105);
    Step();
    Step(100000);
    EXPECT_TRUE(g_EventLog.empty());
    Step(100000);  // past the drag time
    EXPECT_EQ(Events(), (Strings{"2@t", "66@l"}));

    ClearLog();
    Release(105, 105);
    Step();
    EXPECT_EQ(Events(), (Strings{"4@t", "68@l"}));
    EXPECT_EQ(g_EventLogData[0].at("isflick"), "0");
}

TEST_F(Gestures, AFastReleaseIsAFlickAndTheDragKeepsItsInstances) {
    Press(102, 102);
    Step();
    for (int x = 132; x <= 222; x += 30) {
        Input_OnMouseMove(x, 102);
        Step();
    }
    Release(222, 102);
    Step();
    const Strings events = Events();
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "2@t");
    // Dragged far off the target, which still gets the drag.
    EXPECT_EQ(std::count(events.begin(), events.end(), "3@t"), 3);
    const Strings tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (Strings{"4@t", "68@l", "5@t", "69@l"}));
    const EventData& end = g_EventLogData[g_EventLogData.size() - 4];
    EXPECT_EQ(end.at("isflick"), "1");
    EXPECT_EQ(end.at("rawdiffX"), "30");
    EXPECT_EQ(end.at("rawstartposX"), "102");
}

TEST_F(Gestures, ANegativeDragTimeDragsAtTheFirstUpdate) {
    g_GestureSettings.dragTime = -1;
    Press(105, 105);
    Step();
    Step();
    EXPECT_EQ(Events(), (Strings{"2@t", "66@l"}));
}

TEST_F(Gestures, TwoTouchesMovingTogetherPinch) {
    auto touch = [](int device, int x, int y, bool held) {
        g_InputStep.mouseHeld[device * 3] = held ? 1 : 0;
        g_InputStep.mouseX[device] = x;
        g_InputStep.mouseY[device] = y;
    };
    touch(1, 100, 200, true);
    touch(2, 300, 200, true);
    Step();
    touch(1, 150, 200, true);
    touch(2, 250, 200, true);
    Step();  // the pinch is found
    Step();  // and starts
    touch(1, 170, 200, true);
    Step();
    touch(1, 170, 200, false);
    Step();
    Strings pinch;
    std::vector<EventData> data;
    for (size_t i = 0; i < g_EventLog.size(); ++i) {
        const std::string e = Events()[i];
        if (e == "70@l" || e == "71@l" || e == "72@l" || e == "73@l") {
            pinch.push_back(e);
            data.push_back(g_EventLogData[i]);
        }
    }
    EXPECT_EQ(pinch, (Strings{"70@l", "71@l", "73@l"}));
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0].size(), 23u);
    EXPECT_EQ(data[0].at("rawmidpointX"), "200");
    EXPECT_EQ(data[0].at("touch2"), "2");
    EXPECT_NEAR(std::stod(data[1].at("absolutescale")), 80.0 / 100.0, 1e-5);
    EXPECT_NEAR(std::stod(data[1].at("relativescale")), 0.8, 1e-5);
}

TEST_F(Gestures, TwoTouchesTurningTogetherRotate) {
    // Two touches on a circle of radius 100 around (300, 300), turning one
    // degree a step.
    auto place = [](double degrees, bool held) {
        const double r = degrees * 3.14159265358979 / 180;
        const int dx = static_cast<int>(std::lround(100 * std::cos(r))),
                  dy = static_cast<int>(std::lround(100 * std::sin(r)));
        g_InputStep.mouseHeld[3] = g_InputStep.mouseHeld[6] = held ? 1 : 0;
        g_InputStep.mouseX[1] = 300 - dx;
        g_InputStep.mouseY[1] = 300 - dy;
        g_InputStep.mouseX[2] = 300 + dx;
        g_InputStep.mouseY[2] = 300 + dy;
    };
    double angle = 45;
    for (int i = 0; i < 16; ++i) {
        place(angle, true);
        Step();
        angle += 1;
    }
    place(angle, false);
    Step();
    Strings rotate;
    std::vector<EventData> data;
    const Strings all = Events();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == "74@l" || all[i] == "75@l" || all[i] == "76@l") {
            rotate.push_back(all[i]);
            data.push_back(g_EventLogData[i]);
        }
        EXPECT_NE(all[i], "70@l");  // turning is no pinch
    }
    ASSERT_GE(rotate.size(), 3u);
    EXPECT_EQ(rotate.front(), "74@l");
    EXPECT_EQ(rotate.back(), "76@l");
    EXPECT_EQ(std::count(rotate.begin(), rotate.end(), "75@l"), static_cast<long>(rotate.size() - 2));
    EXPECT_EQ(data.front().at("rawpivotX"), "300");
    EXPECT_EQ(data.front().size(), 23u);
    // Each step turns the line by about a degree; the end reports the total.
    EXPECT_NEAR(std::fabs(std::stod(data[1].at("relativeangle"))), 1.0, 0.5);  // whole pixels
    EXPECT_NEAR(std::fabs(std::stod(data.back().at("absoluteangle"))), static_cast<double>(rotate.size() - 2),
                0.5);
}

TEST_F(Gestures, SettingsBuiltins) {
    BuiltinTable table{GestureFunctions_Register};
    EXPECT_DOUBLE_EQ(CallBuiltin("gesture_get_drag_time").Real(), 0.16);
    EXPECT_FLOAT_EQ(static_cast<float>(CallBuiltin("gesture_get_drag_distance").Real()), 0.1f);
    EXPECT_EQ(CallBuiltin("gesture_get_flick_speed").Real(), 2);
    EXPECT_DOUBLE_EQ(CallBuiltin("gesture_get_double_tap_time").Real(), 0.1);
    EXPECT_EQ(CallBuiltin("gesture_get_pinch_angle_towards").Real(), 45);
    EXPECT_EQ(CallBuiltin("gesture_get_rotate_angle").Real(), 5);
    EXPECT_EQ(CallBuiltin("gesture_get_tap_count").Real(), 1);
    CallBuiltin("gesture_double_tap_time", {R(0.25)});
    EXPECT_DOUBLE_EQ(CallBuiltin("gesture_get_double_tap_time").Real(), 0.25);
    EXPECT_EQ(g_GestureSettings.doubleTapTime, 250000);
    CallBuiltin("gesture_rotate_time", {R(-2)});
    EXPECT_DOUBLE_EQ(CallBuiltin("gesture_get_rotate_time").Real(), -2);
    CallBuiltin("gesture_pinch_distance", {R(0.5)});
    EXPECT_EQ(CallBuiltin("gesture_get_pinch_distance").Real(), 0.5);
    CallBuiltin("gesture_tap_count", {R(0)});
    EXPECT_EQ(CallBuiltin("gesture_get_tap_count").Real(), 0);
}
