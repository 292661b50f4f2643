// Gamepad mapping strings in the community text format: a GUID, a name,
// then comma-separated key:value pairs telling which raw control (axis "a",
// button "b" or hat "h<hat>.<mask>") is which standard control. Mappings
// sit in one list with the newest at the head, so the last mapping added for
// a GUID wins every lookup.
#pragma once

#include <cstdint>

constexpr int GAMEPAD_MAPPING_ELEMENTS = 21;

enum GamepadElementKind : int32_t {
    GAMEPAD_UNMAPPED = 0,
    GAMEPAD_AXIS = 1,
    GAMEPAD_BUTTON = 2,
    GAMEPAD_HAT = 3,
};

struct GamepadElement {
    int32_t kind;
    int32_t index;    // -1 when unset
    int32_t hatMask;  // 1 up, 2 right, 4 down, 8 left; -1 when unset
};

struct GamepadMapping {
    GamepadMapping* next;
    char* guid;
    char* name;
    int32_t platform;  // -1 none, 0 windows, 1 mac os x, 6 linux
    GamepadElement elements[GAMEPAD_MAPPING_ELEMENTS];
};

extern GamepadMapping* g_GamepadMappings;

// The standard controls in element order: a, b, x, y, leftshoulder,
// rightshoulder, lefttrigger, righttrigger, guide, start, leftstick,
// rightstick, dpup, dpdown, dpleft, dpright, leftx, lefty, rightx, righty,
// back.
extern const char* const g_GamepadElementKeys[GAMEPAD_MAPPING_ELEMENTS];

GamepadMapping* GamepadMapping_AddFromString(const char* text);
int GamepadMapping_AddFromText(const char* text, int length);
int GamepadMapping_AddFromFile(const char* fileName);
// The newest mapping of the running platform whose GUID text equals the 32
// lower-case hex digits of the bytes, compared without case.
GamepadMapping* GamepadMapping_FindByGuid(const uint8_t guid[16]);
// Every mapping as text, newest first (Memory_Free).
char* GamepadMapping_WriteAll();
void GamepadMapping_FreeAll();

// The platform code that mappings must carry to be found here (os_linux).
constexpr int32_t GAMEPAD_MAPPING_PLATFORM = 6;

// The built-in database, loaded first at start-up.
extern const char g_GamepadMappingDatabase[];
