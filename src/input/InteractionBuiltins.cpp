#include "input/InteractionBuiltins.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/Console.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "files/BuiltinArgs.h"
#include "files/FileDialogs.h"
#include "files/FileLocations.h"
#include "input/Gestures.h"
#include "input/InputState.h"
#include "files/IoHooks.h"
#include "input/Joysticks.h"
#include "platform/Keyboard.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
constexpr int VK_NUMLOCK = 0x90;

bool ValidDevice(int d) {
    return d >= 0 && d < INPUT_MOUSE_DEVICES;
}

// The shared rule of the three keyboard checks over one table: the
// pseudo-keys count a byte only when it is exactly 1.
double CheckKeyTable(const uint8_t* table, int key, bool asBool) {
    if (key == 0 || key == 1) {
        bool any = false;
        for (int k = 0; k < INPUT_KEYS && !any; ++k) any = table[k] == 1;
        return (key == 0 ? !any : any) ? 1 : 0;
    }
    if (key < 0 || key >= INPUT_KEYS) return 0;
    return asBool ? (table[key] != 0 ? 1 : 0) : table[key];
}

void F_KeyboardCheck(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Keyboard_Check(Value_GetArgInt32(args, 0)) ? 1 : 0);
}
void F_KeyboardCheckPressed(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, CheckKeyTable(g_InputStep.keyPressed, Value_GetArgInt32(args, 0), false));
}
void F_KeyboardCheckReleased(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, CheckKeyTable(g_InputStep.keyReleased, Value_GetArgInt32(args, 0), false));
}
void F_KeyboardCheckDirect(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Platform_IsKeyDown(Value_GetArgInt32(args, 0)) ? 1 : 0);
}

void F_KeyboardSetMap(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int key = Value_GetArgInt32(args, 0);
    Keyboard_SetMap(key, Value_GetArgInt32(args, 1));
}
void F_KeyboardGetMap(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Keyboard_GetMap(Value_GetArgInt32(args, 0)));
}
void F_KeyboardUnsetMap(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    Keyboard_UnsetMap();
}

void F_KeyboardGetNumlock(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Platform_GetNumLock() ? 1 : 0);
}
void F_KeyboardSetNumlock(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool on = Value_GetArgBool(args, 0);
    if (Platform_GetNumLock() == on) return;
    // The key itself reaches the window as a typed key would; the lock
    // state is set besides, since a synthetic key does not toggle it.
    Platform_SendKey(VK_NUMLOCK, false);
    Platform_SendKey(VK_NUMLOCK, true);
    Platform_SetNumLock(on);
}
void F_KeyboardKeyPress(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Platform_SendKey(Value_GetArgInt32(args, 0), false);
}
void F_KeyboardKeyRelease(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Platform_SendKey(Value_GetArgInt32(args, 0), true);
}

void F_MouseCheckButton(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_CheckButton(Value_GetArgInt32(args, 0), 0));
}
void F_MouseCheckButtonPressed(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_CheckButtonPressed(Value_GetArgInt32(args, 0), 0));
}
void F_MouseCheckButtonReleased(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_CheckButtonReleased(Value_GetArgInt32(args, 0), 0));
}
void F_MouseWheelUp(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Mouse_IsWheelUp(0));
}
void F_MouseWheelDown(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Mouse_IsWheelDown(0));
}

void F_KeyboardClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int key = Value_GetArgInt32(args, 0);
    g_IoProcessMessages();
    Keyboard_ClearKey(key);
}
void F_MouseClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int button = Value_GetArgInt32(args, 0);
    g_IoProcessMessages();
    if (button == -1) {
        for (int b = 1; b <= 3; ++b) Mouse_ClearButton(b, 0);
    } else {
        Mouse_ClearButton(button, 0);
    }
}
void F_IoClear(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_IoProcessMessages();
    IO_Clear();
}
void F_IoHandle(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_IoProcessMessages();
}

// Waits on the window copy, which only the pumped events change.
template <typename Done>
void WaitFor(Done done) {
    for (;;) {
        g_IoProcessMessages();
        if (done()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
void F_KeyboardWait(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    Keyboard_SetLastKey(0);
    WaitFor([] { return g_InputWindow.lastKey != 0; });
}
void F_MouseWait(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_InputStep.mouseLastButton[0] = 0;
    g_InputWindow.mouseLastButton = 0;
    WaitFor([] { return g_InputWindow.mouseLastButton != 0; });
}

// Entries that have nothing to do on this platform.
void F_Nothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// File names. A picked name joins the allow-list of its kind, so that the
// file-location mapping lets it through afterwards.
void PickedName(RValue* result, const char* path, FileList** list) {
    if (path) {
        FileList_Add(list, path, false);
        Value_SetString(result, path);
    } else {
        Result_SetNoText(result);
    }
    IO_Clear();
}
void F_GetOpenFilename(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText filter(args, 0), name(args, 1);
    PickedName(result, Dialog_GetOpenFileName(filter, name, nullptr, nullptr), &g_OpenDialogFiles);
}
void F_GetSaveFilename(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText filter(args, 0), name(args, 1);
    PickedName(result, Dialog_GetSaveFileName(filter, name, nullptr, nullptr), &g_SaveDialogFiles);
}
void F_GetOpenFilenameExt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText filter(args, 0), name(args, 1), directory(args, 2), title(args, 3);
    PickedName(result, Dialog_GetOpenFileName(filter, name, directory, title), &g_OpenDialogFiles);
}
void F_GetSaveFilenameExt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText filter(args, 0), name(args, 1), directory(args, 2), title(args, 3);
    PickedName(result, Dialog_GetSaveFileName(filter, name, directory, title), &g_SaveDialogFiles);
}
// The runtime has no folder chooser: both folder built-ins answer the empty
// string and say so on the debug console in the runtime's own words.
void F_GetDirectory(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    g_DebugConsole->Output("get_directory(dname) not implemented.\n");
    Value_SetString(result, "");
    IO_Clear();
}
void F_GetDirectoryAlt(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    g_DebugConsole->Output("get_directory_alt(capt,root) not implemented.\n");
    Value_SetString(result, "");
    IO_Clear();
}

bool VirtualKeyIndex(RValue* args, int* index) {
    *index = Value_GetArgInt32(args, 0) - 1;
    if (*index >= 0 && *index < g_VirtualButtonCount) return true;
    g_IoReportError("Illegal virtual key handle", false);
    return false;
}
}  // namespace

void F_DeviceMouseCheckButton(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int device = Value_GetArgInt32(args, 0);
    Value_SetReal(result, Mouse_CheckButton(Value_GetArgInt32(args, 1), device));
}
void F_DeviceMouseCheckButtonPressed(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int device = Value_GetArgInt32(args, 0);
    Value_SetReal(result, Mouse_CheckButtonPressed(Value_GetArgInt32(args, 1), device));
}
void F_DeviceMouseCheckButtonReleased(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int device = Value_GetArgInt32(args, 0);
    Value_SetReal(result, Mouse_CheckButtonReleased(Value_GetArgInt32(args, 1), device));
}
void F_DeviceMouseX(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_GetRoomX(Value_GetArgInt32(args, 0)));
}
void F_DeviceMouseY(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_GetRoomY(Value_GetArgInt32(args, 0)));
}
void F_DeviceMouseRawX(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_GetRawX(Value_GetArgInt32(args, 0)));
}
void F_DeviceMouseRawY(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, Mouse_GetRawY(Value_GetArgInt32(args, 0)));
}

namespace {
// The device's window position through the window-to-GUI transform, the
// sums rounded to single precision and then down to a whole number.
void DeviceToGui(RValue* result, RValue* args, bool wantY) {
    const int device = Value_GetArgInt32(args, 0);
    if (!ValidDevice(device)) return;
    float gx = 0, gy = 0;
    Mouse_WindowToGui(static_cast<float>(Mouse_GetRawX(device)), static_cast<float>(Mouse_GetRawY(device)),
                      &gx, &gy);
    Value_SetReal(result, std::floor(wantY ? gy : gx));
}
}  // namespace

void F_DeviceMouseXToGui(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DeviceToGui(result, args, false);
}
void F_DeviceMouseYToGui(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DeviceToGui(result, args, true);
}

void F_VirtualKeyAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_SetReal(result, -1);
    VirtualButton* b = VirtualButton_FindFree();
    if (!b) return;
    b->x = Value_GetArgInt32(args, 0);
    b->y = Value_GetArgInt32(args, 1);
    b->width = Value_GetArgInt32(args, 2);
    b->height = Value_GetArgInt32(args, 3);
    b->key = Value_GetArgInt32(args, 4);
    b->right = b->x + b->width;
    b->bottom = b->y + b->height;
    b->u = b->v = b->button = 0;
    b->flags = 1;
    Value_SetReal(result, static_cast<double>(b - g_VirtualButtons) + 1);
}
void F_VirtualKeyDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    int index = 0;
    if (VirtualKeyIndex(args, &index)) VirtualButton_Delete(index);
}
void F_VirtualKeyShow(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    int index = 0;
    if (VirtualKeyIndex(args, &index)) g_VirtualButtons[index].flags |= 2;
}
void F_VirtualKeyHide(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    int index = 0;
    if (VirtualKeyIndex(args, &index)) g_VirtualButtons[index].flags &= static_cast<uint16_t>(~2u);
}

void (*g_InteractionDialogRows)() = nullptr;
void (*g_InteractionGpioRows)() = nullptr;

void Interaction_RegisterBuiltins() {
    // Dialogs and message boxes take their caption from here.
    if (g_GameInfo.displayName) g_WindowState.caption = g_GameInfo.displayName;
    if (g_InteractionDialogRows) g_InteractionDialogRows();
    Builtin_AddFunction("get_open_filename", F_GetOpenFilename, 2, 0);
    Builtin_AddFunction("get_save_filename", F_GetSaveFilename, 2, 0);
    Builtin_AddFunction("get_open_filename_ext", F_GetOpenFilenameExt, 4, 0);
    Builtin_AddFunction("get_save_filename_ext", F_GetSaveFilenameExt, 4, 0);
    Builtin_AddFunction("get_directory", F_GetDirectory, 1, 0);
    Builtin_AddFunction("get_directory_alt", F_GetDirectoryAlt, 2, 0);
    Builtin_AddFunction("keyboard_get_numlock", F_KeyboardGetNumlock, 0, 0);
    Builtin_AddFunction("keyboard_set_numlock", F_KeyboardSetNumlock, 1, 0);
    Builtin_AddFunction("keyboard_key_press", F_KeyboardKeyPress, 1, 0);
    Builtin_AddFunction("keyboard_key_release", F_KeyboardKeyRelease, 1, 0);
    Builtin_AddFunction("keyboard_set_map", F_KeyboardSetMap, 2, 0);
    Builtin_AddFunction("keyboard_get_map", F_KeyboardGetMap, 1, 0);
    Builtin_AddFunction("keyboard_unset_map", F_KeyboardUnsetMap, 0, 0);
    Builtin_AddFunction("keyboard_check", F_KeyboardCheck, 1, 0);
    Builtin_AddFunction("keyboard_check_pressed", F_KeyboardCheckPressed, 1, 0);
    Builtin_AddFunction("keyboard_check_released", F_KeyboardCheckReleased, 1, 0);
    Builtin_AddFunction("keyboard_check_direct", F_KeyboardCheckDirect, 1, 0);
    Builtin_AddFunction("mouse_check_button", F_MouseCheckButton, 1, 0);
    Builtin_AddFunction("mouse_check_button_pressed", F_MouseCheckButtonPressed, 1, 0);
    Builtin_AddFunction("mouse_check_button_released", F_MouseCheckButtonReleased, 1, 0);
    Builtin_AddFunction("mouse_wheel_up", F_MouseWheelUp, 0, 0);
    Builtin_AddFunction("mouse_wheel_down", F_MouseWheelDown, 0, 0);
    if (g_GameInfo.version2) {
        Builtin_AddFunction("keyboard_virtual_show", F_Nothing, 4, 0);
        Builtin_AddFunction("keyboard_virtual_hide", F_Nothing, 0, 0);
        Builtin_AddFunction("keyboard_virtual_status", F_Nothing, 0, 0);
        Builtin_AddFunction("keyboard_virtual_height", F_Nothing, 0, 0);
    } else {
        Joystick_RegisterBuiltins();
    }
    Builtin_AddFunction("keyboard_clear", F_KeyboardClear, 1, 0);
    Builtin_AddFunction("mouse_clear", F_MouseClear, 1, 0);
    Builtin_AddFunction("io_clear", F_IoClear, 0, 0);
    Builtin_AddFunction("io_handle", F_IoHandle, 0, 0);
    Builtin_AddFunction("device_mouse_dbclick_enable", F_Nothing, 0, 0);
    Builtin_AddFunction("keyboard_wait", F_KeyboardWait, 0, 0);
    Builtin_AddFunction("mouse_wait", F_MouseWait, 0, 0);
    Builtin_AddFunction("browser_input_capture", F_Nothing, 1, 0);
    if (g_InteractionGpioRows) g_InteractionGpioRows();
    if (g_GameInfo.version2) GestureFunctions_Register();
}
