#include "input/GamepadBuiltins.h"

#include <cstdlib>
#include <cstring>

#include "core/Console.h"
#include "files/BuiltinArgs.h"
#include "input/Gamepad.h"
#include "input/GamepadMapping.h"
#include "input/Gamepads.h"
#include "files/IoText.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
// The pad of the first argument after the result's default; null when the
// number is outside the table.
Gamepad* PadOf(RValue* result, RValue* args) {
    Value_SetReal(result, 0);
    const int pad = Value_GetArgInt32(args, 0);
    return pad >= 0 && pad < g_GamepadCount ? g_Gamepads[pad] : nullptr;
}

// The same for the reads of the standard layout, which first say once that
// the joystick layer is missing.
Gamepad* CheckedPadOf(RValue* result, RValue* args) {
    XInput_ReportMissing();
    return PadOf(result, args);
}

void F_GamepadIsSupported(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, XInput_IsLoaded() ? 1 : 0);
}
void F_GamepadGetDeviceCount(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_GamepadCount);
}
void F_GamepadIsConnected(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (Gamepad* pad = PadOf(result, args)) Value_SetReal(result, pad->connected ? 1 : 0);
}
void F_GamepadGetDescription(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Result_SetNoText(result);
    const int n = Value_GetArgInt32(args, 0);
    if (n >= 0 && n < g_GamepadCount) Value_SetString(result, g_Gamepads[n]->description);
}
// A pad's threshold or dead zone: values within 0..1 are kept, others are
// refused with the message.
template <float Gamepad::*Field>
void F_GamepadGetSetting(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (Gamepad* pad = PadOf(result, args)) Value_SetReal(result, pad->*Field);
}
template <float Gamepad::*Field, const char* Refusal>
void F_GamepadSetSetting(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Gamepad* pad = PadOf(result, args);
    const float value = Value_GetArgFloat(args, 1);
    if (!pad) return;
    if (value >= 0.0f && value <= 1.0f)
        pad->*Field = value;
    else
        Vm_ShowError(Refusal, false);
}
constexpr char THRESHOLD_REFUSED[] = "Button threshold is outside the accepted range";
constexpr char DEAD_ZONE_REFUSED[] = "Axis dead zone is outside the accepted range";
void F_GamepadButtonCount(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (Gamepad* pad = PadOf(result, args)) Value_SetReal(result, pad->ButtonCount());
}
void F_GamepadAxisCount(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (Gamepad* pad = PadOf(result, args)) Value_SetReal(result, pad->AxisCount());
}

template <bool (Gamepad::*Test)(int) const>
void F_GamepadButtonTest(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Gamepad* pad = CheckedPadOf(result, args);
    const int button = Value_GetArgInt32(args, 1);
    if (pad)
        Value_SetReal(result,
                      (pad->*Test)(Gamepad_TranslateButton(Value_GetArgInt32(args, 0), button)) ? 1 : 0);
}
void F_GamepadButtonValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Gamepad* pad = CheckedPadOf(result, args);
    const int button = Value_GetArgInt32(args, 1);
    if (pad)
        Value_SetReal(result, pad->ButtonValue(Gamepad_TranslateButton(Value_GetArgInt32(args, 0), button)));
}
void F_GamepadAxisValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Gamepad* pad = CheckedPadOf(result, args);
    const int axis = Value_GetArgInt32(args, 1);
    if (pad) Value_SetReal(result, pad->AxisValue(Gamepad_TranslateAxis(Value_GetArgInt32(args, 0), axis)));
}
void F_GamepadSetVibration(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Gamepad* pad = CheckedPadOf(result, args);
    const float left = Value_GetArgFloat(args, 1), right = Value_GetArgFloat(args, 2);
    if (pad) pad->SetVibration(left, right);
}
void F_GamepadSetColour(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Gamepad* pad = CheckedPadOf(result, args);
    const uint32_t c = Value_GetArgUInt32(args, 1);
    if (!pad) return;
    const uint32_t swapped = 0x01000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    g_DebugConsole->Output("setting pad color to 0x%x\n", swapped);
}

void F_GamepadAddMappingFromString(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText text(args, 0);
    if (!GamepadMapping_AddFromString(text))
        g_DebugConsole->Output("Unable to parse mapping string - %s\n", text.Get() ? text.Get() : "");
}
void F_GamepadAddMappingFromFile(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText name(args, 0);
    Value_SetReal(result, name.Get() ? GamepadMapping_AddFromFile(name) : 0);
}
void F_GamepadGetHardwareMappings(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    char* text = GamepadMapping_WriteAll();
    Value_SetString(result, text);
    Memory_FreeText(text);
}
}  // namespace

void GamepadFunctions_Register() {
    Builtin_AddFunction("gamepad_is_supported", F_GamepadIsSupported, 0, 1);
    Builtin_AddFunction("gamepad_get_device_count", F_GamepadGetDeviceCount, 0, 1);
    Builtin_AddFunction("gamepad_is_connected", F_GamepadIsConnected, 1, 1);
    Builtin_AddFunction("gamepad_get_description", F_GamepadGetDescription, 1, 1);
    Builtin_AddFunction("gamepad_get_button_threshold", F_GamepadGetSetting<&Gamepad::buttonThreshold>, 1, 1);
    Builtin_AddFunction("gamepad_set_button_threshold",
                        F_GamepadSetSetting<&Gamepad::buttonThreshold, THRESHOLD_REFUSED>, 2, 1);
    Builtin_AddFunction("gamepad_get_axis_deadzone", F_GamepadGetSetting<&Gamepad::axisDeadZone>, 1, 1);
    Builtin_AddFunction("gamepad_set_axis_deadzone", F_GamepadSetSetting<&Gamepad::axisDeadZone, DEAD_ZONE_REFUSED>,
                        2, 1);
    Builtin_AddFunction("gamepad_button_count", F_GamepadButtonCount, 1, 1);
    Builtin_AddFunction("gamepad_axis_count", F_GamepadAxisCount, 1, 1);
    Builtin_AddFunction("gamepad_button_check", F_GamepadButtonTest<&Gamepad::ButtonDown>, 2, 1);
    Builtin_AddFunction("gamepad_button_check_pressed", F_GamepadButtonTest<&Gamepad::ButtonPressed>, 2, 1);
    Builtin_AddFunction("gamepad_button_check_released", F_GamepadButtonTest<&Gamepad::ButtonReleased>, 2, 1);
    Builtin_AddFunction("gamepad_button_value", F_GamepadButtonValue, 2, 1);
    Builtin_AddFunction("gamepad_axis_value", F_GamepadAxisValue, 2, 1);
    Builtin_AddFunction("gamepad_set_vibration", F_GamepadSetVibration, 3, 1);
    Builtin_AddFunction("gamepad_set_color", F_GamepadSetColour, 2, 1);
    Builtin_AddFunction("gamepad_set_colour", F_GamepadSetColour, 2, 1);
    Builtin_AddFunction("gamepad_add_hardware_mapping_from_string", F_GamepadAddMappingFromString, 1, 1);
    Builtin_AddFunction("gamepad_add_hardware_mapping_from_file", F_GamepadAddMappingFromFile, 1, 1);
    Builtin_AddFunction("gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0, 1);

    GamepadMapping_AddFromText(g_GamepadMappingDatabase,
                               static_cast<int>(std::strlen(g_GamepadMappingDatabase)));
    GamepadMapping_AddFromFile("gamecontrollerdb.txt");
    if (const char* config = std::getenv("SDL_GAMECONTROLLERCONFIG")) GamepadMapping_AddFromString(config);
    XInput_Load();
}
