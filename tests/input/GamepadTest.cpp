#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "support/FileSandbox.h"
#include "input/Gamepad.h"
#include "input/GamepadMapping.h"
#include "input/Gamepads.h"
#include "files/IoHooks.h"

namespace {
std::vector<std::pair<std::string, double>> s_Events;
void RecordEvent(const IoAsyncEntry* e, int n, int kind) {
    ASSERT_EQ(kind, ASYNC_EVENT_SYSTEM);
    ASSERT_EQ(n, 2);
    s_Events.push_back({e[0].text, e[1].real});
}

std::string WriteAll() {
    char* t = GamepadMapping_WriteAll();
    std::string s = t;
    Memory_Free(t);
    return s;
}
}  // namespace

TEST(GamepadMapping, ParsesElementsAndReportsBadValues) {
    GamepadMapping_FreeAll();
    EXPECT_EQ(GamepadMapping_AddFromString("onlyone,comma"), nullptr);
    GamepadMapping* m = GamepadMapping_AddFromString("abc,Pad,a:b0,guide:,b:z9,dpup:h1.4,dpdown:h12.4,leftx:a3");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->platform, -1);
    EXPECT_EQ(m->elements[0].kind, GAMEPAD_BUTTON);
    EXPECT_EQ(m->elements[0].index, 0);
    EXPECT_EQ(m->elements[1].kind, GAMEPAD_UNMAPPED);
    EXPECT_EQ(m->elements[8].kind, GAMEPAD_UNMAPPED);
    EXPECT_EQ(m->elements[12].kind, GAMEPAD_HAT);
    EXPECT_EQ(m->elements[12].index, 1);
    EXPECT_EQ(m->elements[12].hatMask, 4);
    EXPECT_EQ(m->elements[13].index, 12);
    EXPECT_EQ(m->elements[13].hatMask, 2);
    EXPECT_EQ(m->elements[16].kind, GAMEPAD_AXIS);
    EXPECT_EQ(WriteAll(), "abc,Pad,platform:Windows,a:b0,dpup:h1.4,dpdown:h12.2,leftx:a3,\n");
    uint8_t guid[16] = {0xAB, 0xC0};
    EXPECT_EQ(GamepadMapping_FindByGuid(guid), nullptr);
    GamepadMapping_FreeAll();
}

TEST(GamepadMapping, TextFilesAndLookupByPlatformAndCase) {
    GamepadMapping_FreeAll();
    EXPECT_EQ(GamepadMapping_AddFromText(g_GamepadMappingDatabase, int(std::strlen(g_GamepadMappingDatabase))), 1);
    const char text[] =
        "# comment\r\n\r\n"
        "03000000AABB0000CCDD000000000000,Old,a:b1,platform:Linux,\n"
        "single,comma\n"
        "03000000aabb0000ccdd000000000000,New Pad,a:b2,platform:Linux\r\n";
    EXPECT_EQ(GamepadMapping_AddFromText(text, int(sizeof text - 1)), 2);
    const uint8_t guid[16] = {0x03, 0, 0, 0, 0xAA, 0xBB, 0, 0, 0xCC, 0xDD};
    GamepadMapping* m = GamepadMapping_FindByGuid(guid);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "New Pad");
    std::string all = WriteAll();
    EXPECT_EQ(all.find("03000000aabb0000ccdd000000000000,New Pad,platform:linux,a:b2,\n"), 0u);
    EXPECT_NE(all.find("Generic DirectInput Controller,platform:Windows,a:b1,b:b2,x:b0,y:b3,"), std::string::npos);
    GamepadMapping_FreeAll();
    EXPECT_EQ(WriteAll(), "");
}

class GamepadMappingFile : public FileSandbox {};

TEST_F(GamepadMappingFile, SaveAreaFirstThenGameDirectory) {
    GamepadMapping_FreeAll();
    EXPECT_EQ(GamepadMapping_AddFromFile("gamecontrollerdb.txt"), 0);
    Write(Game("gamecontrollerdb.txt"), "g1,Game,a:b0,platform:Linux\n");
    EXPECT_EQ(GamepadMapping_AddFromFile("gamecontrollerdb.txt"), 1);
    Write(Save("gamecontrollerdb.txt"), "s1,Save,a:b0\ns2,Save2,a:b0\n");
    EXPECT_EQ(GamepadMapping_AddFromFile("gamecontrollerdb.txt"), 2);
    EXPECT_STREQ(g_GamepadMappings->name, "Save2");
    GamepadMapping_FreeAll();
}

TEST(GamepadRecord, ThresholdDeadZoneAndAxisButtons) {
    Gamepad pad(16, 4);
    pad.connected = true;
    float buttons[16] = {}, axes[4] = {};
    buttons[10] = 0.4f;
    pad.SetValues(buttons, axes);
    buttons[10] = 0.6f;
    pad.SetValues(buttons, axes);
    EXPECT_TRUE(pad.ButtonPressed(10));
    EXPECT_TRUE(pad.ButtonDown(10));
    buttons[10] = 0.5f;
    pad.SetValues(buttons, axes);
    EXPECT_TRUE(pad.ButtonDown(10));
    EXPECT_FALSE(pad.ButtonPressed(10));
    EXPECT_FALSE(pad.ButtonDown(16));
    EXPECT_FALSE(pad.ButtonDown(-1));

    pad.axisDeadZone = 0.2f;
    axes[0] = 0.6f;
    axes[1] = -0.1f;
    axes[2] = -0.8f;
    pad.SetValues(buttons, axes);
    EXPECT_NEAR(pad.AxisValue(0), 0.5f, 1e-6);
    EXPECT_EQ(pad.AxisValue(1), 0.0f);
    EXPECT_NEAR(pad.AxisValue(0x8000 | 0), -0.5f, 1e-6);
    EXPECT_NEAR(pad.ButtonValue(0x1000 | 0x2000 | 2), 0.8f, 1e-6);
    EXPECT_EQ(pad.ButtonValue(0x1000 | 2), 0.0f);
    EXPECT_EQ(pad.AxisValue(7), 0.0f);
    pad.axisDeadZone = 1.0f;
    axes[0] = 1.5f;
    pad.SetValues(buttons, axes);
    EXPECT_EQ(pad.AxisValue(0), 1.0f);
    EXPECT_EQ(pad.AxisValue(0x1000 | 10), 0.5f);

    pad.SetVibration(2.0f, -1.0f);
    EXPECT_EQ(pad.vibrationLeft, 1.0f);
    EXPECT_EQ(pad.vibrationRight, 0.0f);
    pad.Resize(20, 2);
    EXPECT_EQ(pad.ButtonCount(), 20);
    EXPECT_EQ(pad.buttons[10], 0.5f);
    EXPECT_EQ(pad.buttons[19], 0.0f);
}

TEST(GamepadRecord, ConnectionIsAnnouncedAndClearsValues) {
    s_Events.clear();
    auto saved = g_IoPostAsyncEvent;
    g_IoPostAsyncEvent = RecordEvent;
    Gamepad lone(4, 2);
    lone.SetConnected(true);
    float b[4] = {1, 1, 1, 1}, a[2] = {1, 1};
    lone.SetValues(b, a);
    lone.SetValues(b, a);
    lone.SetConnected(false);
    EXPECT_FALSE(lone.ButtonReleased(0));
    EXPECT_EQ(lone.buttons[0], 0.0f);
    EXPECT_EQ(lone.ButtonCount(), 0);
    g_IoPostAsyncEvent = saved;
    ASSERT_EQ(s_Events.size(), 2u);
    EXPECT_EQ(s_Events[0], (std::pair<std::string, double>{"gamepad discovered", -1}));
    EXPECT_EQ(s_Events[1].first, "gamepad lost");
}

TEST(GamepadTranslate, StandardAndOtherSlots) {
    EXPECT_EQ(Gamepad_TranslateButton(0, 32769), 12);
    EXPECT_EQ(Gamepad_TranslateButton(4, 32769), 0);
    EXPECT_EQ(Gamepad_TranslateButton(0, 32777), 5);
    EXPECT_EQ(Gamepad_TranslateButton(0, 40000), 0);
    EXPECT_EQ(Gamepad_TranslateButton(4, 40000), 40000);
    EXPECT_EQ(Gamepad_TranslateButton(0, 7), 7);
    EXPECT_EQ(Gamepad_TranslateAxis(0, 32786), 0x8001);
    EXPECT_EQ(Gamepad_TranslateAxis(5, 32786), 1);
}

// Virtual joysticks attached through SDL stand in for real devices: one the
// system knows as a standard controller, one plain joystick with a mapping.
TEST(GamepadBackend, VirtualDevicesFillTheirSlots) {
    setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
    s_Events.clear();
    auto saved = g_IoPostAsyncEvent;
    g_IoPostAsyncEvent = RecordEvent;
    GamepadMapping_FreeAll();
    XInput_Load();
    ASSERT_TRUE(XInput_IsLoaded());
    Gamepads_Init(false);
    EXPECT_EQ(g_GamepadCount, 12);

    const int controller = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(controller, 0) << SDL_GetError();
    const int stick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 3, 1);
    ASSERT_GE(stick, 0) << SDL_GetError();
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(stick);
    char hex[33];
    SDL_JoystickGetGUIDString(guid, hex, sizeof hex);
    ASSERT_FALSE(SDL_IsGameController(stick));
    std::string mapping = std::string(hex) + ",Mapped Stick,a:b2,b:b0,dpup:h0.1,leftx:a1,lefty:a0,platform:Linux,";
    ASSERT_NE(GamepadMapping_AddFromString(mapping.c_str()), nullptr);

    Gamepads_Enumerate();
    EXPECT_TRUE(g_Gamepads[0]->connected);
    EXPECT_TRUE(g_Gamepads[4]->connected);
    EXPECT_STREQ(g_Gamepads[4]->description, "Mapped Stick");

    SDL_Joystick* cj = SDL_JoystickOpen(controller);
    SDL_Joystick* sj = SDL_JoystickOpen(stick);
    SDL_JoystickSetVirtualButton(cj, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(cj, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(cj, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualButton(sj, 2, 1);
    SDL_JoystickSetVirtualHat(sj, 0, SDL_HAT_UP);
    SDL_JoystickSetVirtualAxis(sj, 0, 32767);
    Gamepads_Update();

    Gamepad* pad = g_Gamepads[0];
    EXPECT_TRUE(pad->ButtonDown(Gamepad_TranslateButton(0, 32769)));
    EXPECT_TRUE(pad->ButtonPressed(12));
    EXPECT_NEAR(pad->AxisValue(Gamepad_TranslateAxis(0, 32786)), -1.0f, 0.001f);  // pushed up reads negative
    EXPECT_NEAR(pad->ButtonValue(10), 255.0f / 256.0f, 1e-6);

    Gamepad* other = g_Gamepads[4];
    EXPECT_TRUE(other->ButtonDown(Gamepad_TranslateButton(4, 32769)));  // a is raw button 2
    EXPECT_FALSE(other->ButtonDown(1));
    EXPECT_TRUE(other->ButtonDown(12));  // d-pad up from the hat
    EXPECT_NEAR(other->AxisValue(1), 1.0f, 1e-4);  // lefty is raw axis 0
    EXPECT_EQ(other->ButtonCount(), 17 + 1);          // raw button 1 is used by no element
    EXPECT_EQ(other->AxisCount(), 4);

    SDL_JoystickClose(cj);
    SDL_JoystickClose(sj);
    SDL_JoystickDetachVirtual(stick);
    Gamepads_Enumerate();
    EXPECT_FALSE(g_Gamepads[4]->connected);
    EXPECT_STREQ(g_Gamepads[4]->description, "");
    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 1, 1, 0);
    ASSERT_GE(again, 0);
    Gamepads_Enumerate();
    EXPECT_TRUE(g_Gamepads[4]->connected);  // the freed slot is taken again

    Gamepads_Shutdown();
    EXPECT_EQ(g_GamepadCount, 0);
    g_IoPostAsyncEvent = saved;
    bool sawLost = false, sawSlot4 = false;
    for (auto& [what, slot] : s_Events) {
        sawLost = sawLost || (what == "gamepad lost" && slot == 4);
        sawSlot4 = sawSlot4 || (what == "gamepad discovered" && slot == 4);
    }
    EXPECT_TRUE(sawLost);
    EXPECT_TRUE(sawSlot4);
}
