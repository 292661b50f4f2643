#include "input/Joysticks.h"

#include <SDL2/SDL.h>

#include "support/BuiltinHarness.h"
#include "input/EventGame.h"
#include "platform/Joysticks.h"
#include "vm/Instance.h"
#include "vm/Object.h"

namespace {
// One virtual stick with six axes, eight buttons and a hat, as joystick 1.
class JoystickTest : public EventGame {
protected:
    void SetUp() override {
        setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
        PlatformJoy_Start();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 6, 8, 1);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        for (int a = 0; a < 6; ++a) SDL_JoystickSetVirtualAxis(stick, a, 0);
        Joystick_Reset();
    }
    void TearDown() override {
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
        PlatformJoy_Stop();
        Joystick_Reset();
        EventGame::TearDown();
    }
    int device = -1;
    SDL_Joystick* stick = nullptr;
    BuiltinTable table{Joystick_RegisterBuiltins};
};

double Query(const char* name, double joystick) {
    return CallBuiltin(name, {R(joystick)}).Real();
}
}  // namespace

TEST_F(JoystickTest, BuiltinsReadTheFirstTwoJoysticks) {
    EXPECT_EQ(Query("joystick_exists", 1), 1);
    EXPECT_EQ(Query("joystick_exists", 3), 1);  // any number but 2 is joystick 1
    EXPECT_EQ(Query("joystick_exists", 2), 0);
    EXPECT_EQ(Query("joystick_direction", 2), 101);
    EXPECT_EQ(Query("joystick_axes", 1), 6);
    EXPECT_EQ(Query("joystick_buttons", 1), 8);
    EXPECT_EQ(Query("joystick_has_pov", 1), 1);
    EXPECT_FALSE(CallBuiltin("joystick_name", {R(1)}).Text().empty());
    Result missing = CallBuiltin("joystick_name", {R(2)});
    EXPECT_TRUE(missing.IsString());
    EXPECT_EQ(missing.value.str, nullptr);

    EXPECT_EQ(Query("joystick_direction", 1), 101);
    EXPECT_EQ(Query("joystick_pov", 1), -1);
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    SDL_JoystickSetVirtualAxis(stick, 5, 32767);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    EXPECT_EQ(Query("joystick_direction", 1), 103);  // up and left: keypad 7
    EXPECT_FLOAT_EQ(static_cast<float>(Query("joystick_xpos", 1)), -1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Query("joystick_vpos", 1)), 65535.0f / 32767.0f - 1.0f);  // unclamped
    EXPECT_NEAR(Query("joystick_zpos", 1), 0.0, 1e-4);
    EXPECT_EQ(Query("joystick_pov", 1), 90);
    EXPECT_EQ(CallBuiltin("joystick_check_button", {R(1), R(1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("joystick_check_button", {R(1), R(2)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("joystick_check_button", {R(1), R(3)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("joystick_check_button", {R(1), R(33)}).Real(), 0);
    EXPECT_EQ(Query("joystick_xpos", 2), 0);
    EXPECT_EQ(Query("joystick_pov", 2), -1);
}

TEST_F(JoystickTest, StageRaisesDirectionAndButtonEventsEveryStep) {
    Build({{{EVENT_MOUSE, 16}, {EVENT_MOUSE, 17}, {EVENT_MOUSE, 21}, {EVENT_MOUSE, 22}, {EVENT_MOUSE, 23}}});
    CInstance* inst = Spawn(0);
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    Joystick_Update();
    const std::string id = std::to_string(inst->id);
    const std::vector<std::string> once = {"6.16:" + id, "6.21:" + id, "6.23:" + id};
    EXPECT_EQ(g_EventLog, once);
    EXPECT_EQ(g_JoystickFlags, 1u);
    Joystick_Update();  // no edges: the events repeat while the state holds
    EXPECT_EQ(g_EventLog.size(), 6u);

    g_JoystickStageOff = true;
    Joystick_Update();
    g_JoystickStageOff = false;
    EXPECT_EQ(g_EventLog.size(), 6u);
}

TEST_F(JoystickTest, WithoutHandlersTheJoysticksAreNeverPolled) {
    Build({{{EVENT_MOUSE, 4}}});
    Spawn(0);
    Joystick_Update();
    Joystick_Enumerate();
    EXPECT_EQ(g_JoystickFlags, JOYSTICK_ENUMERATION_PENDING);
    // Handlers added later are not looked for again.
    EXPECT_TRUE(g_EventLog.empty());
}
