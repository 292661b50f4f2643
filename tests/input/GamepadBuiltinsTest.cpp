#include "input/GamepadBuiltins.h"

#include "support/BuiltinHarness.h"
#include "support/FileSandbox.h"
#include "input/Gamepad.h"
#include "input/GamepadMapping.h"
#include "input/Gamepads.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"

namespace {
constexpr double GP_FACE1 = 32769, GP_AXISLV = 32786;

// The table of a run without the joystick layer: four standard pads and one
// other pad, filled by hand.
class GamepadBuiltins : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Gamepads_SetCount(5);
        for (int i = 0; i < 4; ++i) g_Gamepads[i] = new Gamepad(16, 4);
        g_Gamepads[4] = new Gamepad(20, 4);
    }
    void TearDown() override {
        for (int i = 0; i < g_GamepadCount; ++i) delete g_Gamepads[i];
        Gamepads_SetCount(0);
        Gamepads_Shutdown();  // stops the joystick layer the registrar started
        Builtin_Clear();
        GamepadMapping_FreeAll();
        FileSandbox::TearDown();
    }
    static void Press(int pad, int button, float axis1) {
        Gamepad* p = g_Gamepads[pad];
        std::vector<float> buttons(p->buttonCount), axes(p->axisCount);
        buttons[button] = 1;
        axes[1] = axis1;
        p->SetValues(buttons.data(), axes.data());
    }
    ErrorCapture errors;
};

double Pad(const char* name, double pad) {
    return CallBuiltin(name, {R(pad)}).Real();
}
}  // namespace

TEST_F(GamepadBuiltins, ReadsTranslateTheStandardControls) {
    GamepadFunctions_Register();
    for (Gamepad* p : {g_Gamepads[0], g_Gamepads[4]}) p->connected = true;
    Press(0, 12, 0.5f);
    Press(4, 0, 0.5f);
    EXPECT_EQ(CallBuiltin("gamepad_get_device_count").Real(), 5);
    EXPECT_EQ(Pad("gamepad_is_connected", 0), 1);
    EXPECT_EQ(Pad("gamepad_is_connected", 1), 0);
    EXPECT_EQ(Pad("gamepad_is_connected", 9), 0);
    EXPECT_EQ(CallBuiltin("gamepad_button_check", {R(0), R(GP_FACE1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("gamepad_button_check_pressed", {R(0), R(GP_FACE1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("gamepad_button_check", {R(4), R(GP_FACE1)}).Real(), 1);  // raw button 0
    EXPECT_EQ(CallBuiltin("gamepad_button_check", {R(0), R(40000)}).Real(), 0);     // d-pad up
    EXPECT_EQ(CallBuiltin("gamepad_button_value", {R(0), R(12)}).Real(), 1);
    // Pushed up on a standard pad reads negative, as on the others.
    EXPECT_EQ(CallBuiltin("gamepad_axis_value", {R(0), R(GP_AXISLV)}).Real(), -0.5);
    EXPECT_EQ(CallBuiltin("gamepad_axis_value", {R(4), R(GP_AXISLV)}).Real(), 0.5);
    EXPECT_EQ(Pad("gamepad_button_count", 4), 20);
    EXPECT_EQ(Pad("gamepad_axis_count", 1), 0);
    CallBuiltin("gamepad_set_vibration", {R(0), R(2), R(0.25)});
    EXPECT_EQ(g_Gamepads[0]->vibrationLeft, 1.0f);
    EXPECT_EQ(g_Gamepads[0]->vibrationRight, 0.25f);
    EXPECT_EQ(CallBuiltin("gamepad_button_check", {R(-1), R(GP_FACE1)}).Real(), 0);
}

TEST_F(GamepadBuiltins, ThresholdsAndDeadZonesOutsideTheRangeAreRefused) {
    GamepadFunctions_Register();
    EXPECT_EQ(Pad("gamepad_get_button_threshold", 0), 0.5);
    CallBuiltin("gamepad_set_axis_deadzone", {R(0), R(1.5)});
    EXPECT_EQ(Pad("gamepad_get_axis_deadzone", 0), 0);
    CallBuiltin("gamepad_set_axis_deadzone", {R(0), R(1.0)});
    EXPECT_EQ(Pad("gamepad_get_axis_deadzone", 0), 1);
    CallBuiltin("gamepad_set_button_threshold", {R(2), R(-0.1)});
    CallBuiltin("gamepad_set_button_threshold", {R(2), R(0.25)});
    EXPECT_EQ(Pad("gamepad_get_button_threshold", 2), 0.25);
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"Axis dead zone is outside the accepted range",
                                        "Button threshold is outside the accepted range"}));
    EXPECT_EQ(errors.GameEndRequests(), 0);
}

TEST_F(GamepadBuiltins, ColourDescriptionAndMappings) {
    Write(Game("gamecontrollerdb.txt"),
          "0300000000000000000000000000aaaa,File Pad,a:b0,platform:Linux,\nnot a mapping\n");
    GamepadFunctions_Register();
    EXPECT_NE(CallBuiltin("gamepad_get_hardware_mappings").Text().find("File Pad"), std::string::npos);

    ConsoleCapture console;
    CallBuiltin("gamepad_set_colour", {R(0), R(0x0000FF)});
    CallBuiltin("gamepad_set_color", {R(9), R(0x0000FF)});
    EXPECT_NE(console.Debug().find("setting pad color to 0x1ff0000\n"), std::string::npos);
    EXPECT_EQ(console.Debug().find("setting pad color", console.Debug().find("0x1ff0000") + 1),
              std::string::npos);

    std::snprintf(g_Gamepads[1]->description, sizeof g_Gamepads[1]->description, "%s", "Pad Two");
    EXPECT_EQ(CallBuiltin("gamepad_get_description", {R(1)}).Text(), "Pad Two");
    Result none = CallBuiltin("gamepad_get_description", {R(7)});
    EXPECT_TRUE(none.IsString());
    EXPECT_EQ(none.value.str, nullptr);

    console.Clear();
    CallBuiltin("gamepad_add_hardware_mapping_from_string", {S("nonsense")});
    EXPECT_EQ(console.Debug(), "Unable to parse mapping string - nonsense\n");
    CallBuiltin("gamepad_add_hardware_mapping_from_string",
                {S("0300000000000000000000000000bbbb,Text Pad,a:b1,platform:Linux,")});
    Write(Save("more.txt"),
          "0300000000000000000000000000cccc,A,a:b0,platform:Linux,\n"
          "0300000000000000000000000000dddd,B,b:b0,platform:Linux,\n");
    EXPECT_EQ(CallBuiltin("gamepad_add_hardware_mapping_from_file", {S("more.txt")}).Real(), 2);
    EXPECT_EQ(CallBuiltin("gamepad_add_hardware_mapping_from_file", {S("absent.txt")}).Real(), 0);
    const std::string all = CallBuiltin("gamepad_get_hardware_mappings").Text();
    EXPECT_LT(all.find("dddd"), all.find("bbbb"));  // newest first
}
