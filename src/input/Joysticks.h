// The two legacy joysticks: the joystick_* built-ins that query them
// directly and the joystick stage that turns their state into mouse-kind
// events once per step. Script joystick 2 is the second joystick the system
// lists; every other number, 1 included, the first. Gamepads are separate
// (Gamepads.h).
#pragma once

#include <cstdint>

// Bit 0 joystick 1 present, bit 1 joystick 2 present, bit 16 enumeration
// pending.
extern uint32_t g_JoystickFlags;
constexpr uint32_t JOYSTICK_ENUMERATION_PENDING = 0x10000;

// Set from "-nodirectinput": the joystick stage does nothing.
extern bool g_JoystickStageOff;

// The state of a new run: enumeration pending, events not yet looked for.
void Joystick_Reset();
// The joystick stage, after the keyboard stage and before the mouse stage.
void Joystick_Update();
// Device arrival or removal (and the stage's pending enumeration); nothing
// while no object handles a joystick event.
void Joystick_Enumerate();

// Registers the joystick_* built-ins (the interaction registrar does it for
// games older than version 2).
void Joystick_RegisterBuiltins();
