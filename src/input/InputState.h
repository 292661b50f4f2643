// Keyboard and mouse input state.
//
// Two copies of everything the game reads. The window copy is written by the
// handlers as the window's events arrive and collects the edges (went down,
// came up) seen since the last step; once per step IO_Update takes it over
// into the step copy, which the game reads and which therefore stays the
// same for the whole step (events, built-ins, draw events alike). A key
// pressed and released between two steps shows as both pressed and released
// in the next step; a mouse click within one step shows as released only.
//
// Key codes are the virtual-key codes 0..255 after the key map; mouse buttons
// 1 left, 2 right, 3 middle; mouse devices 0..9, of which device 0 is the
// system mouse and the only one fed here. Everything runs on the main thread.
#pragma once

#include <cstdint>

class IniFile;
struct WindowEvent;
class IPlatformWindow;

constexpr int INPUT_KEYS = 256;
constexpr int INPUT_MOUSE_DEVICES = 10;
constexpr int INPUT_STRING_CHARS = 1024;
constexpr int INPUT_RECORD_FRAME_BYTES = 3034;
constexpr int POINTER_SLOTS = 128;
constexpr int VIRTUAL_BUTTONS = 128;
constexpr int VIRTUAL_BUTTON_SAVE_VERSION = 851;

struct InputStepState {
    uint8_t keyHeld[INPUT_KEYS];
    uint8_t keyPressed[INPUT_KEYS];
    uint8_t keyReleased[INPUT_KEYS];
    int32_t lastKey;
    int32_t currentKey;
    uint16_t lastChar;
    uint16_t string[INPUT_STRING_CHARS + 1];
    int32_t mouseButton[INPUT_MOUSE_DEVICES];
    int32_t mouseLastButton[INPUT_MOUSE_DEVICES];
    uint8_t mouseHeld[INPUT_MOUSE_DEVICES * 3];  // device*3 + button - 1
    uint8_t mousePressed[INPUT_MOUSE_DEVICES * 3];
    uint8_t mouseReleased[INPUT_MOUSE_DEVICES * 3];
    uint8_t wheelUp[INPUT_MOUSE_DEVICES];
    uint8_t wheelDown[INPUT_MOUSE_DEVICES];
    int32_t mouseX[INPUT_MOUSE_DEVICES];  // window client coordinates
    int32_t mouseY[INPUT_MOUSE_DEVICES];
    int32_t plainMouseX, plainMouseY;  // device 0 again, for the recorder
    int32_t screenX, screenY;          // the cursor on the desktop
    int32_t keyMap[INPUT_KEYS];
};

struct InputWindowState {
    uint8_t keyHeld[INPUT_KEYS];
    uint8_t keyPressed[INPUT_KEYS];
    uint8_t keyReleased[INPUT_KEYS];
    int32_t lastKey;
    int32_t currentKey;
    int32_t previousCurrentKey;
    uint16_t lastChar;
    uint16_t string[INPUT_STRING_CHARS + 1];
    uint8_t mouseHeld[3];
    uint8_t mousePressed[3];
    uint8_t mouseReleased[3];
    int32_t mouseButton;
    int32_t mouseLastButton;
    uint8_t wheelUp, wheelDown;
    int32_t mouseX, mouseY;
};

extern InputStepState g_InputStep;
extern InputWindowState g_InputWindow;
// Shared by both copies of the keyboard string.
extern int32_t g_InputStringLength;

struct PointerSlot {  // five 32-bit words
    int32_t state;    // bit 31: touched this step
    int32_t x, y;
    int32_t reserved;
    int32_t last;
};
extern PointerSlot g_PointerSlotsWindow[POINTER_SLOTS];
extern PointerSlot g_PointerSlotsStep[POINTER_SLOTS];
// The main loop's copy of the window slots before every frame tick.
void PointerSlots_CopyToStep();

struct VirtualButton {
    uint16_t flags;  // bit 0 in use, bit 1 visible
    int16_t index;
    int32_t x, y, right, bottom, width, height, u, v;
    int32_t key;     // virtual key raised while touched, 0 for none
    int32_t button;  // mouse button of device 0 raised when key is 0
};

// Start-up and steps. The names are those of "-record" and "-playback"
// (null when not given).
void IO_Init(const char* recordName, const char* playbackName);
void IO_LoadOptions(const IniFile* options);
void IO_Update();
// Releases the gamepads, the gestures, the record stream and the virtual
// buttons.
void IO_End();
// Forgets which virtual buttons were touched (at the end of a room).
void IO_ResetVirtualKeys();
void IO_Clear();
bool IO_IsRecording();
// Hands the execution core the readers and writers behind mouse_button,
// mouse_lastbutton, keyboard_key, keyboard_lastkey, keyboard_lastchar and
// keyboard_string, and the graphics layer the mouse positions its mapping
// into the room reads (IO_Init does it).
void Input_InstallServices();
bool IO_IsPlayingBack();

// Window side: one call per window event.
void Input_OnKeyDown(int vk, bool repeat);
void Input_OnKeyUp(int vk);
void Input_OnChar(uint16_t c);
void Input_OnMouseDown(int button, int x, int y);
void Input_OnMouseUp(int button, int x, int y);
void Input_OnMouseMove(int x, int y);
void Input_OnWheelUp(bool* handled);
void Input_OnWheelDown(bool* handled);

// The input part of the window procedure: Alt and Control as the generic
// and the left or right key, control characters from their keys, mouse
// capture while a button is held, the wheel and activation (IO_Clear).
// Returns true when the event was an input event. `window` may be null.
bool Input_HandleWindowEvent(const WindowEvent& event, IPlatformWindow* window);

// Readers and writers for the game.
int Keyboard_IsKeyDown(int k);
int Keyboard_IsKeyPressed(int k);
int Keyboard_IsKeyReleased(int k);
bool Keyboard_Check(int key);  // with the pseudo-keys 0 (none) and 1 (any)
void Keyboard_ClearKey(int k);
int Keyboard_GetLastKey();
void Keyboard_SetLastKey(int k);
int Keyboard_GetKey();
void Keyboard_SetKey(int k);
int Keyboard_GetLastChar();
// Given the first byte of the assigned string; null for a non-string value.
void Keyboard_SetLastChar(const char* text);
const char* Keyboard_GetString();
void Keyboard_SetString(const char* text);
int Keyboard_GetMap(int k);
void Keyboard_SetMap(int k, int v);
void Keyboard_UnsetMap();

int Mouse_GetButton(int device);
int Mouse_GetLastButton(int device);
void Mouse_SetButton(int button, int device);
void Mouse_SetLastButton(int button, int device);
int Mouse_IsButtonDown(int button, int device);
int Mouse_IsButtonPressed(int button, int device);
int Mouse_IsButtonReleased(int button, int device);
int Mouse_IsWheelUp(int device);
int Mouse_IsWheelDown(int device);
void Mouse_ClearButton(int button, int device);
// With mb_any (-1) and mb_none (0) as well as 1..3.
int Mouse_CheckButton(int button, int device);
int Mouse_CheckButtonPressed(int button, int device);
int Mouse_CheckButtonReleased(int button, int device);
int32_t Mouse_GetRawX(int device);
int32_t Mouse_GetRawY(int device);
void Mouse_WindowToGui(float x, float y, float* gx, float* gy);

// Virtual (on-screen) buttons; a script handle is the index + 1.
extern VirtualButton* g_VirtualButtons;
extern int32_t g_VirtualButtonCount;
VirtualButton* VirtualButton_FindFree();
void VirtualButton_Delete(int index);
void VirtualButton_DeleteAll();
void VirtualButton_Update();
void VirtualButton_Draw();
// The saved-game block through typed writes and reads (buffer data types 6
// s32 and 4 s16), as IBuffer::Write and IBuffer::Read do them.
void VirtualButton_Save(void (*write)(void* ctx, int type, double value), void* ctx);
bool VirtualButton_Load(bool (*read)(void* ctx, int type, double* value), void* ctx);

// What the screen-space drawing of the virtual buttons needs of the device.
struct IoVertex {  // 24 bytes
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct IoDisplayMetrics {
    int backBufferWidth, backBufferHeight;
    int guiWidth, guiHeight;  // -1 when unset
    int surfaceLeft, surfaceTop;
};
extern void (*g_IoGetDisplayMetrics)(IoDisplayMetrics* metrics);
extern void (*g_IoDrawScreenTriangles)(const IoVertex* vertices, int count);

// How IO_Update polls the left and right Shift keys (the keyboard's state
// now); tests replace it.
extern bool (*g_IoPollKeyDown)(int vk);
