// Joysticks and game controllers as the system lists them. A device that
// the system knows as a standard controller is read in the standard layout;
// any other device is read raw (buttons, axes, hats). Devices are named by a
// stable id for as long as they stay attached.
#pragma once

#include <cstdint>
#include <vector>

struct PlatformJoystickInfo {
    int32_t id;
    uint8_t guid[16];
    char name[256];
    bool isController;
    int buttons, axes, hats;
};

// The standard layout: button bits 0 d-pad up, 1 down, 2 left, 3 right,
// 4 start, 5 back, 6 left stick, 7 right stick, 8 left shoulder, 9 right
// shoulder, 12 A, 13 B, 14 X, 15 Y; triggers 0..255; sticks -32768..32767
// with up positive.
struct PlatformControllerState {
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;
    int16_t leftX, leftY, rightX, rightY;
};

bool PlatformJoy_Start();
void PlatformJoy_Stop();
// Opens every attached device not yet open, closes those gone, and lists
// the open ones.
void PlatformJoy_Enumerate(std::vector<PlatformJoystickInfo>* devices);
// Takes in the devices' latest state.
void PlatformJoy_Update();
bool PlatformJoy_ReadController(int32_t id, PlatformControllerState* state);
// Buttons 0/1, axes -1..1, hats as masks (1 up, 2 right, 4 down, 8 left).
bool PlatformJoy_ReadRaw(int32_t id, float* buttons, int buttonCount, float* axes, int axisCount, int* hats,
                         int hatCount);
void PlatformJoy_SetRumble(int32_t id, uint16_t low, uint16_t high);

// The legacy two-joystick interface: joystick 0 and 1 are the first and
// second device the system lists. Axes are unsigned, 0..65535 with the
// centre near 32767 (x, y, z, r, u, v; a missing axis reads 0); the first
// hat is the point of view in hundredths of a degree clockwise from up,
// 65535 when centred or missing.
struct PlatformLegacyJoystick {
    char name[256];
    int axes, buttons, hats;
    uint32_t axis[6];
    uint32_t buttonBits;  // button n down: bit n-1
    uint32_t pov;
};
// False when there is no such joystick (the joystick layer is started on
// first use).
bool PlatformJoy_ReadLegacy(int number, PlatformLegacyJoystick* out);
