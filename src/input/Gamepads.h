// The gamepad back end: one system joystick and controller layer feeding the
// gamepad table. Devices the system knows as standard controllers fill slots
// 0..3 in the standard layout (the script's pad numbers 0..3); other
// joysticks take slots 4..11, read raw or rearranged into the standard
// layout by a hardware mapping (GamepadMapping.h). Connection changes are
// announced as "gamepad discovered" and "gamepad lost" system events.
#pragma once

// Starts the system's joystick layer (run by the gamepad registrar after the
// mappings are loaded).
void XInput_Load();
bool XInput_IsLoaded();
// Once per run on the debug console when the joystick layer is missing.
void XInput_ReportMissing();

// Creates the table: four standard slots and, unless `otherDevicesOff`
// ("-nodirectinput"), eight slots for other joysticks; then enumerates.
void Gamepads_Init(bool otherDevicesOff);
void Gamepads_Shutdown();
// Device arrival or removal.
void Gamepads_Enumerate();
// Once per step from IO_Update.
void Gamepads_Update();
