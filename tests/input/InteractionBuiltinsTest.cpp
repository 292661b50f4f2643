#include "input/InteractionBuiltins.h"

#include <SDL2/SDL.h>

#include "support/BuiltinHarness.h"
#include "support/FileSandbox.h"
#include "gfx/Window.h"
#include "files/FileDialogs.h"
#include "input/InputState.h"
#include "files/IoHooks.h"
#include "platform/PlatformWindow.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "vm/BuiltinVariable.h"
#include "vm/Services.h"
#include "vm/Variable.h"

namespace {
bool NoKeyDown(int) {
    return false;
}

class Interaction : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows are made on SDL's offscreen driver, which is taken only
        // when asked for before anything starts the video subsystem.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        g_IoPollKeyDown = NoKeyDown;
        IO_Init(nullptr, nullptr);
        IO_Update();
    }
    void TearDown() override {
        IO_End();
        g_IoProcessMessages = savedPump;
        g_IoGetWindowToGui = savedGui;
    }
    static void Step() { IO_Update(); }

    BuiltinTable table{Interaction_RegisterBuiltins};
    ErrorCapture errors;
    void (*savedPump)() = g_IoProcessMessages;
    void (*savedGui)(float[4][4]) = g_IoGetWindowToGui;
};

double Check(const char* name, double key) {
    return CallBuiltin(name, {R(key)}).Real();
}
}  // namespace

TEST_F(Interaction, KeyboardChecksWithThePseudoKeys) {
    EXPECT_EQ(Check("keyboard_check", 0), 1);
    EXPECT_EQ(Check("keyboard_check", 1), 0);
    EXPECT_EQ(Check("keyboard_check_pressed", 0), 1);
    Input_OnKeyDown('A', false);
    Step();
    EXPECT_EQ(Check("keyboard_check", 0), 0);
    EXPECT_EQ(Check("keyboard_check", 1), 1);
    EXPECT_EQ(Check("keyboard_check", 'A'), 1);
    EXPECT_EQ(Check("keyboard_check_pressed", 'A'), 1);
    EXPECT_EQ(Check("keyboard_check_pressed", 1), 1);
    EXPECT_EQ(Check("keyboard_check_pressed", 300), 0);
    EXPECT_EQ(Check("keyboard_check", -5), 0);
    Step();
    EXPECT_EQ(Check("keyboard_check_pressed", 'A'), 0);
    EXPECT_EQ(Check("keyboard_check_pressed", 0), 1);
    // Down and up between two steps: pressed and released in the same step.
    Input_OnKeyUp('A');
    Input_OnKeyDown('B', false);
    Input_OnKeyUp('B');
    Step();
    EXPECT_EQ(Check("keyboard_check_released", 'A'), 1);
    EXPECT_EQ(Check("keyboard_check_pressed", 'B'), 1);
    EXPECT_EQ(Check("keyboard_check_released", 'B'), 1);
    EXPECT_EQ(Check("keyboard_check", 'B'), 0);
    EXPECT_EQ(Check("keyboard_check_released", 0), 0);
}

TEST_F(Interaction, KeyMapAndClearing) {
    EXPECT_EQ(Check("keyboard_get_map", 300), 300);
    CallBuiltin("keyboard_set_map", {R(300), R(65)});
    CallBuiltin("keyboard_set_map", {R(65), R(66)});
    EXPECT_EQ(Check("keyboard_get_map", 65), 66);
    Input_OnKeyDown(65, false);
    Step();
    EXPECT_EQ(Check("keyboard_check", 66), 1);
    EXPECT_EQ(Check("keyboard_check", 65), 0);
    CallBuiltin("keyboard_unset_map");
    EXPECT_EQ(Check("keyboard_get_map", 65), 65);

    int pumps = 0;
    static int* s_Pumps;
    s_Pumps = &pumps;
    g_IoProcessMessages = [] { ++*s_Pumps; };
    CallBuiltin("keyboard_clear", {R(66)});
    EXPECT_EQ(Check("keyboard_check", 66), 0);
    Step();
    EXPECT_EQ(Check("keyboard_check", 66), 0);

    Input_OnMouseDown(1, 0, 0);
    Input_OnMouseDown(2, 0, 0);
    Step();
    g_InputStep.mouseHeld[3] = 1;  // device 1, left button
    CallBuiltin("mouse_clear", {R(-1)});
    EXPECT_EQ(Check("mouse_check_button", -1), 0);
    EXPECT_EQ(Mouse_IsButtonDown(1, 1), 1);
    CallBuiltin("io_handle");
    EXPECT_EQ(pumps, 3);
}

TEST_F(Interaction, MouseButtonRulesAndTheWheel) {
    Input_OnMouseDown(3, 5, 5);
    Input_OnWheelUp(nullptr);
    Step();
    EXPECT_EQ(Check("mouse_check_button", -1), 1);
    EXPECT_EQ(Check("mouse_check_button", 0), 0);
    EXPECT_EQ(Check("mouse_check_button", 3), 1);
    EXPECT_EQ(Check("mouse_check_button", 4), 0);
    EXPECT_EQ(Check("mouse_check_button_pressed", 3), 1);
    EXPECT_EQ(CallBuiltin("mouse_wheel_up").Real(), 1);
    EXPECT_EQ(CallBuiltin("mouse_wheel_down").Real(), 0);
    Step();
    EXPECT_EQ(Check("mouse_check_button_pressed", 0), 1);
    EXPECT_EQ(CallBuiltin("mouse_wheel_up").Real(), 0);
    Input_OnMouseUp(3, 5, 5);
    Step();
    EXPECT_EQ(Check("mouse_check_button_released", -1), 1);
    CallBuiltin("io_clear");
    EXPECT_EQ(Check("mouse_check_button_released", -1), 0);
}

TEST_F(Interaction, WaitsEndAtTheNextKeyOrButton) {
    g_IoProcessMessages = [] { Input_OnKeyDown('Q', true); };
    Input_OnKeyDown('Q', false);
    CallBuiltin("keyboard_wait");
    EXPECT_EQ(g_InputWindow.lastKey, 'Q');
    g_IoProcessMessages = [] { Input_OnMouseDown(2, 1, 1); };
    CallBuiltin("mouse_wait");
    Step();
    EXPECT_EQ(Check("mouse_check_button_pressed", 2), 1);
    EXPECT_EQ(Mouse_GetLastButton(0), 2);
}

TEST_F(Interaction, DirectChecksReadTheKeyboardAndTheTypedKeysArriveAsEvents) {
    WindowCreateParams params{32, 32, WINDOW_STYLE_FIXED, false, true};
    IPlatformWindow* window = Platform_CreateWindow(params);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Check("keyboard_check_direct", 'K'), 0);
    CallBuiltin("keyboard_key_press", {R('K')});
    CallBuiltin("keyboard_key_release", {R('K')});
    WindowEvent e;
    while (window->PollEvent(&e)) Input_HandleWindowEvent(e, window);
    Step();
    EXPECT_EQ(Check("keyboard_check_pressed", 'K'), 1);
    EXPECT_EQ(Check("keyboard_check_released", 'K'), 1);

    const double before = CallBuiltin("keyboard_get_numlock").Real();
    CallBuiltin("keyboard_set_numlock", {R(before > 0 ? 0 : 1)});
    EXPECT_EQ(CallBuiltin("keyboard_get_numlock").Real(), before > 0 ? 0 : 1);
    while (window->PollEvent(&e)) Input_HandleWindowEvent(e, window);
    Step();
    EXPECT_EQ(Check("keyboard_check_pressed", 0x90), 1);
    // Asking for the state it has already sends nothing.
    CallBuiltin("keyboard_set_numlock", {R(before > 0 ? 0 : 1)});
    int events = 0;
    while (window->PollEvent(&e)) ++events;
    EXPECT_EQ(events, 0);
    delete window;
}

TEST_F(Interaction, InputVariablesReadAndWriteTheStepCopy) {
    Builtin_InitVariables();
    Input_OnKeyDown('Z', false);
    Input_OnChar('z');
    Step();
    auto var = [](const char* name) {
        RValue v = Value_Real(-1);
        Variable_GetByIndex(nullptr, Builtin_FindVariable(name), ARRAY_INDEX_NONE, &v);
        return v;
    };
    EXPECT_EQ(var("keyboard_key").real, 'Z');
    EXPECT_EQ(var("keyboard_lastkey").real, 'Z');
    RValue s = var("keyboard_string");
    EXPECT_STREQ(Value_GetStringText(&s), "z");
    Value_Release(&s);
    RValue text = S("hello");
    Variable_SetByIndex(nullptr, Builtin_FindVariable("keyboard_string"), ARRAY_INDEX_NONE, &text);
    Value_Release(&text);
    EXPECT_STREQ(Keyboard_GetString(), "hello");
    RValue key = Value_Real(300);
    Variable_SetByIndex(nullptr, Builtin_FindVariable("keyboard_key"), ARRAY_INDEX_NONE, &key);
    EXPECT_EQ(Keyboard_GetKey(), 'Z');
    Builtin_FreeVariables();
}

namespace {
void RegisterDeviceAndVirtualKeys() {
    Builtin_AddFunction("device_mouse_check_button", F_DeviceMouseCheckButton, 2, 0);
    Builtin_AddFunction("device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2, 0);
    Builtin_AddFunction("device_mouse_x", F_DeviceMouseX, 1, 0);
    Builtin_AddFunction("device_mouse_raw_x", F_DeviceMouseRawX, 1, 0);
    Builtin_AddFunction("device_mouse_raw_y", F_DeviceMouseRawY, 1, 0);
    Builtin_AddFunction("device_mouse_x_to_gui", F_DeviceMouseXToGui, 1, 0);
    Builtin_AddFunction("device_mouse_y_to_gui", F_DeviceMouseYToGui, 1, 0);
    Builtin_AddFunction("virtual_key_add", F_VirtualKeyAdd, 5, 0);
    Builtin_AddFunction("virtual_key_delete", F_VirtualKeyDelete, 1, 0);
    Builtin_AddFunction("virtual_key_show", F_VirtualKeyShow, 1, 0);
    Builtin_AddFunction("virtual_key_hide", F_VirtualKeyHide, 1, 0);
}
float s_GuiOffset = 0;
void ShiftedGui(float m[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
    m[3][0] = s_GuiOffset;
    m[1][1] = 0.5f;
}
}  // namespace

TEST_F(Interaction, PerDeviceMouseQueries) {
    BuiltinTable device{RegisterDeviceAndVirtualKeys};
    Input_OnMouseMove(10, 8);
    Input_OnMouseDown(1, 10, 8);
    Step();
    EXPECT_EQ(CallBuiltin("device_mouse_check_button", {R(0), R(1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("device_mouse_check_button_pressed", {R(0), R(-1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("device_mouse_check_button", {R(12), R(0)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("device_mouse_check_button", {R(12), R(-1)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("device_mouse_raw_x", {R(0)}).Real(), 10);
    EXPECT_EQ(CallBuiltin("device_mouse_raw_y", {R(0)}).Real(), 8);
    EXPECT_EQ(CallBuiltin("device_mouse_raw_x", {R(10)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("device_mouse_x", {R(0)}).Real(), 10);
    EXPECT_EQ(CallBuiltin("device_mouse_x", {R(-1)}).Real(), 0);

    g_IoGetWindowToGui = ShiftedGui;
    s_GuiOffset = 0.5f;
    EXPECT_EQ(CallBuiltin("device_mouse_x_to_gui", {R(0)}).Real(), 10);
    EXPECT_EQ(CallBuiltin("device_mouse_y_to_gui", {R(0)}).Real(), 4);
    s_GuiOffset = -10.5f;
    EXPECT_EQ(CallBuiltin("device_mouse_x_to_gui", {R(0)}).Real(), -1);
    EXPECT_TRUE(CallBuiltin("device_mouse_x_to_gui", {R(10)}).IsUndefined());
}

TEST_F(Interaction, VirtualKeysFillTheTableAndRefuseBadHandles) {
    BuiltinTable device{RegisterDeviceAndVirtualKeys};
    const double handle = CallBuiltin("virtual_key_add", {R(10), R(20), R(30), R(40), R('V')}).Real();
    EXPECT_EQ(handle, 1);
    const VirtualButton& b = g_VirtualButtons[0];
    EXPECT_EQ(b.flags, 1);
    EXPECT_EQ(b.right, 40);
    EXPECT_EQ(b.bottom, 60);
    EXPECT_EQ(b.key, 'V');
    CallBuiltin("virtual_key_show", {R(handle)});
    EXPECT_EQ(b.flags, 3);
    CallBuiltin("virtual_key_hide", {R(handle)});
    EXPECT_EQ(b.flags, 1);

    // A touch inside the key presses it.
    g_PointerSlotsStep[0] = PointerSlot{static_cast<int32_t>(0x80000003u), 15, 25, 0, 0};
    VirtualButton_Update();
    EXPECT_EQ(Keyboard_IsKeyPressed('V'), 1);

    for (int i = 1; i < VIRTUAL_BUTTONS; ++i) CallBuiltin("virtual_key_add", {R(0), R(0), R(1), R(1), R(0)});
    EXPECT_EQ(CallBuiltin("virtual_key_add", {R(0), R(0), R(1), R(1), R(0)}).Real(), -1);
    CallBuiltin("virtual_key_delete", {R(handle)});
    EXPECT_EQ(b.flags, 0);
    EXPECT_TRUE(errors.Messages().empty());
    CallBuiltin("virtual_key_delete", {R(0)});
    CallBuiltin("virtual_key_show", {R(VIRTUAL_BUTTONS + 1)});
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"Illegal virtual key handle", "Illegal virtual key handle"}));
    EXPECT_EQ(errors.GameEndRequests(), 0);
}

namespace {
std::string s_Chosen;
std::string s_Title;
bool FakeChooser(const FileDialogRequest& request, std::string* chosen) {
    s_Title = request.title ? request.title : "";
    if (s_Chosen.empty()) return false;
    *chosen = s_Chosen;
    return true;
}
class FileNames : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        saved = g_FileDialogProvider;
        g_FileDialogProvider = FakeChooser;
        IO_Init(nullptr, nullptr);
    }
    void TearDown() override {
        g_FileDialogProvider = saved;
        IO_End();
        FileSandbox::TearDown();
    }
    FileDialogProvider saved;
    BuiltinTable table{Interaction_RegisterBuiltins};
};
}  // namespace

TEST_F(FileNames, PickedNamesAreLetThroughAndCancelGivesNoText) {
    const std::string outside = (root / "elsewhere" / "level.txt").string();
    Write(outside, "data");
    char mapped[2048];
    File_ResolveBundlePath(mapped, sizeof mapped, outside.c_str());
    EXPECT_STREQ(mapped, "");

    s_Chosen = outside;
    Input_OnKeyDown('A', false);
    Result picked = CallBuiltin("get_open_filename_ext", {S("Text|*.txt"), S("level"), S("/tmp"), S("Pick")});
    EXPECT_EQ(picked.Text(), outside);
    EXPECT_EQ(s_Title, "Pick");
    EXPECT_EQ(g_InputWindow.keyHeld[65], 0);  // the dialog cleared the input
    File_ResolveBundlePath(mapped, sizeof mapped, outside.c_str());
    EXPECT_EQ(std::string(mapped), outside);

    const std::string target = (root / "elsewhere" / "out.txt").string();
    s_Chosen = target;
    EXPECT_EQ(CallBuiltin("get_save_filename", {S("Text|*.txt"), S("")}).Text(), target);
    File_ResolveSavePath(mapped, sizeof mapped, target.c_str());
    EXPECT_EQ(std::string(mapped), target);

    s_Chosen.clear();
    Result cancelled = CallBuiltin("get_open_filename", {S(""), S("")});
    EXPECT_TRUE(cancelled.IsString());
    EXPECT_EQ(cancelled.value.str, nullptr);

    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("get_directory", {S("x")}).Text(), "");
    EXPECT_EQ(console.Debug(), "get_directory(dname) not implemented.\n");
}

TEST(InteractionRegistrar, TheGameVersionChoosesJoysticksOrGestures) {
    int32_t id = -1;
    for (bool version2 : {false, true}) {
        g_GameInfo.version2 = version2;
        g_GameInfo.displayName = "Marrowen";
        g_WindowState.caption.clear();
        Interaction_RegisterBuiltins();
        EXPECT_EQ(Builtin_FindFunction("joystick_exists", &id), !version2);
        EXPECT_EQ(Builtin_FindFunction("keyboard_virtual_show", &id), version2);
        EXPECT_EQ(Builtin_FindFunction("gesture_get_drag_time", &id), version2);
        EXPECT_TRUE(Builtin_FindFunction("browser_input_capture", &id));
        EXPECT_EQ(g_WindowState.caption, "Marrowen");
        Builtin_Clear();
    }
    g_GameInfo.version2 = false;
    g_GameInfo.displayName = nullptr;
}
