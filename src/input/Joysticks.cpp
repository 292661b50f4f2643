#include "input/Joysticks.h"

#include "files/BuiltinArgs.h"
#include "input/IoEvents.h"
#include "platform/Joysticks.h"
#include "vm/BuiltinFunction.h"
#include "vm/Object.h"

uint32_t g_JoystickFlags = JOYSTICK_ENUMERATION_PENDING;
bool g_JoystickStageOff = false;

namespace {
bool s_EventsChecked = false;
bool s_EventsEnabled = false;

constexpr uint32_t LEFT_OF = 20000, RIGHT_OF = 44000;

// The sub-kinds of the mouse event kind that are joystick events: for
// joystick 1 left, right, up, down 16..19 and buttons 1..8 at 21..28; for
// joystick 2 the same from 31 and 36.
bool AnyJoystickHandler() {
    for (int base : {16, 31}) {
        for (int s = 0; s < 4; ++s)
            if (IoEvent_AnyHandler(EVENT_MOUSE, base + s)) return true;
        for (int n = 1; n <= 8; ++n)
            if (IoEvent_AnyHandler(EVENT_MOUSE, base + 4 + n)) return true;
    }
    return false;
}

int SystemNumber(int scriptNumber) {
    return scriptNumber == 2 ? 1 : 0;
}

bool Read(RValue* args, PlatformLegacyJoystick* state) {
    return PlatformJoy_ReadLegacy(SystemNumber(Value_GetArgInt32(args, 0)), state);
}

void RaiseEvents(const PlatformLegacyJoystick& j, int base) {
    const uint32_t x = j.axis[0], y = j.axis[1];
    if (x < LEFT_OF) IoEvent_PerformForHandlers(EVENT_MOUSE, base);
    if (x > RIGHT_OF) IoEvent_PerformForHandlers(EVENT_MOUSE, base + 1);
    if (y < LEFT_OF) IoEvent_PerformForHandlers(EVENT_MOUSE, base + 2);
    if (y > RIGHT_OF) IoEvent_PerformForHandlers(EVENT_MOUSE, base + 3);
    for (int n = 1; n <= 8; ++n)
        if (j.buttonBits & (1u << (n - 1))) IoEvent_PerformForHandlers(EVENT_MOUSE, base + 4 + n);
}

void F_JoystickExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    Value_SetReal(result, Read(args, &j) ? 1 : 0);
}

// The numeric keypad's key for the stick's direction: 97..99 down, 100..102
// the middle row, 103..105 up; 101 when the joystick cannot be read.
void F_JoystickDirection(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    if (!Read(args, &j)) {
        Value_SetReal(result, 101);
        return;
    }
    const uint32_t x = j.axis[0], y = j.axis[1];
    const int row = y < LEFT_OF ? 6 : (y <= RIGHT_OF ? 3 : 0);
    const int column = x < LEFT_OF ? 97 : (x <= RIGHT_OF ? 98 : 99);
    Value_SetReal(result, column + row);
}

void F_JoystickName(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    if (Read(args, &j))
        Value_SetString(result, j.name);
    else
        Result_SetNoText(result);
}

void F_JoystickAxes(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    Value_SetReal(result, Read(args, &j) ? (j.axes < 6 ? j.axes : 6) : 0);
}

void F_JoystickButtons(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    Value_SetReal(result, Read(args, &j) ? (j.buttons < 32 ? j.buttons : 32) : 0);
}

// True for any capability beyond the x and y axes, not only a hat.
void F_JoystickHasPov(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    Value_SetReal(result, Read(args, &j) && (j.axes > 2 || j.hats > 0) ? 1 : 0);
}

void F_JoystickCheckButton(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    const bool ok = Read(args, &j);
    const int button = Value_GetArgInt32(args, 1);
    Value_SetReal(result, ok && button >= 1 && button <= 32 && (j.buttonBits >> (button - 1)) & 1 ? 1 : 0);
}

// An axis as -1 at 0 and 0 at 32767, unclamped at the top.
template <int Axis>
void F_JoystickPos(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    Value_SetReal(result, Read(args, &j) ? static_cast<float>(j.axis[Axis]) / 32767.0f - 1.0f : 0);
}

void F_JoystickPov(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    PlatformLegacyJoystick j;
    const double degrees = Read(args, &j) ? j.pov / 100.0 : 1000.0;
    Value_SetReal(result, degrees > 360 ? -1 : degrees);
}
}  // namespace

void Joystick_Reset() {
    g_JoystickFlags = JOYSTICK_ENUMERATION_PENDING;
    s_EventsChecked = false;
    s_EventsEnabled = false;
}

void Joystick_Enumerate() {
    if (!s_EventsEnabled) return;
    PlatformLegacyJoystick j;
    for (int n = 0; n < 2; ++n) {
        if (PlatformJoy_ReadLegacy(n, &j))
            g_JoystickFlags |= 1u << n;
        else
            g_JoystickFlags &= ~(1u << n);
    }
}

void Joystick_Update() {
    if (g_JoystickStageOff) return;
    if (!s_EventsChecked) {
        s_EventsChecked = true;
        s_EventsEnabled = AnyJoystickHandler();
    }
    if (!s_EventsEnabled) return;
    if (g_JoystickFlags & JOYSTICK_ENUMERATION_PENDING) {
        g_JoystickFlags &= ~JOYSTICK_ENUMERATION_PENDING;
        Joystick_Enumerate();
    }
    for (int n = 0; n < 2; ++n) {
        PlatformLegacyJoystick j;
        if ((g_JoystickFlags & (1u << n)) && PlatformJoy_ReadLegacy(n, &j)) RaiseEvents(j, n == 0 ? 16 : 31);
    }
}

void Joystick_RegisterBuiltins() {
    Builtin_AddFunction("joystick_exists", F_JoystickExists, 1, 0);
    Builtin_AddFunction("joystick_direction", F_JoystickDirection, 1, 0);
    Builtin_AddFunction("joystick_name", F_JoystickName, 1, 0);
    Builtin_AddFunction("joystick_axes", F_JoystickAxes, 1, 0);
    Builtin_AddFunction("joystick_buttons", F_JoystickButtons, 1, 0);
    Builtin_AddFunction("joystick_has_pov", F_JoystickHasPov, 1, 0);
    Builtin_AddFunction("joystick_check_button", F_JoystickCheckButton, 2, 0);
    Builtin_AddFunction("joystick_xpos", F_JoystickPos<0>, 1, 0);
    Builtin_AddFunction("joystick_ypos", F_JoystickPos<1>, 1, 0);
    Builtin_AddFunction("joystick_zpos", F_JoystickPos<2>, 1, 0);
    Builtin_AddFunction("joystick_rpos", F_JoystickPos<3>, 1, 0);
    Builtin_AddFunction("joystick_upos", F_JoystickPos<4>, 1, 0);
    Builtin_AddFunction("joystick_vpos", F_JoystickPos<5>, 1, 0);
    Builtin_AddFunction("joystick_pov", F_JoystickPov, 1, 0);
}
