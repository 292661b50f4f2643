#include "input/InputState.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Memory.h"
#include "files/FileLocations.h"
#include "gfx/Graphics.h"
#include "gfx/ViewArea.h"
#include "input/Gamepads.h"
#include "input/Gestures.h"
#include "files/IniFile.h"
#include "input/Joysticks.h"
#include "files/IoHooks.h"
#include "files/IoText.h"
#include "files/PlatformBuiltins.h"
#include "platform/Keyboard.h"
#include "platform/PlatformWindow.h"

InputStepState g_InputStep;
InputWindowState g_InputWindow;
int32_t g_InputStringLength = 0;
PointerSlot g_PointerSlotsWindow[POINTER_SLOTS];
PointerSlot g_PointerSlotsStep[POINTER_SLOTS];
VirtualButton* g_VirtualButtons = nullptr;
int32_t g_VirtualButtonCount = 0;

namespace {
void DefaultDisplayMetrics(IoDisplayMetrics* m) {
    int left = 0, top = 0, right = 0, bottom = 0;
    Graphics_GetAppSurfaceRect(&left, &top, &right, &bottom);
    *m = IoDisplayMetrics{g_GraphicsSettings.backBufferWidth, g_GraphicsSettings.backBufferHeight, g_GuiLayer.width,
                          g_GuiLayer.height, left, top};
}
void DefaultDrawTriangles(const IoVertex*, int) {}
}  // namespace

void (*g_IoGetDisplayMetrics)(IoDisplayMetrics*) = DefaultDisplayMetrics;
void (*g_IoDrawScreenTriangles)(const IoVertex*, int) = DefaultDrawTriangles;

namespace {
bool s_Record = false;
bool s_Playback = false;
FILE* s_RecordStream = nullptr;
uint32_t s_PreviousTouchMask = 0;
int s_ButtonsDown = 0;  // the window's capture count
char s_StringUtf8[INPUT_STRING_CHARS * 3 + 1];

bool ValidKey(int k) { return k >= 0 && k < INPUT_KEYS; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
bool ValidDevice(int d) { return d >= 0 && d < INPUT_MOUSE_DEVICES; }
int MouseIndex(int button, int device) { return device * 3 + button - 1; }

// The record file: each frame is the step copy in a fixed little-endian
// layout (this machine is little-endian, so fields go out as they are).
struct FrameWriter {
    uint8_t bytes[INPUT_RECORD_FRAME_BYTES];
    size_t at = 0;
    void Put(const void* p, size_t n) {
        std::memcpy(bytes + at, p, n);
        at += n;
    }
};
struct FrameReader {
    const uint8_t* bytes;
    size_t at = 0;
    void Get(void* p, size_t n) {
        std::memcpy(p, bytes + at, n);
        at += n;
    }
};

template <typename Io, typename Ref>
void FrameFields(Io& io, Ref s) {
    io(&s.lastChar, 2);
    io(s.string, sizeof s.string);
    io(&s.lastKey, 4);
    io(&s.currentKey, 4);
    io(s.keyHeld, INPUT_KEYS);
    io(s.keyReleased, INPUT_KEYS);
    io(s.keyPressed, INPUT_KEYS);
    io(s.mouseLastButton, sizeof s.mouseLastButton);
    io(s.mouseButton, sizeof s.mouseButton);
    io(s.mouseHeld, sizeof s.mouseHeld);
    io(s.mouseReleased, sizeof s.mouseReleased);
    io(s.mousePressed, sizeof s.mousePressed);
    io(s.wheelUp, sizeof s.wheelUp);
    io(s.wheelDown, sizeof s.wheelDown);
    io(&s.screenX, 4);
    io(&s.screenY, 4);
    io(&s.plainMouseX, 4);
    io(&s.plainMouseY, 4);
}

void WriteFrame() {
    if (!s_RecordStream) return;
    FrameWriter w;
    auto put = [&](const void* p, size_t n) { w.Put(p, n); };
    FrameFields<decltype(put), const InputStepState&>(put, g_InputStep);
    std::fwrite(w.bytes, 1, sizeof w.bytes, s_RecordStream);
    std::fflush(s_RecordStream);
}

void ReadFrame() {
    if (!s_RecordStream || std::feof(s_RecordStream)) return;
    uint8_t bytes[INPUT_RECORD_FRAME_BYTES];
    // A frame cut short at the end of the file is not applied: the step keeps
    // the last whole frame's values.
    if (std::fread(bytes, 1, sizeof bytes, s_RecordStream) != sizeof bytes) return;
    FrameReader r{bytes};
    auto get = [&](void* p, size_t n) { r.Get(p, n); };
    InputStepState copy = g_InputStep;
    FrameFields<decltype(get), InputStepState&>(get, copy);
    copy.string[INPUT_STRING_CHARS] = 0;
    g_InputStep = copy;
}

void CloseStream() {
    if (s_RecordStream) std::fclose(s_RecordStream);
    s_RecordStream = nullptr;
}

void PollShift(int vk) {
    bool down = g_IoPollKeyDown(vk);
    if (down) {
        g_InputWindow.keyHeld[vk] = 1;
        g_InputWindow.keyPressed[vk] = g_InputStep.keyHeld[vk] == 0 ? 1 : 0;
        g_InputWindow.keyReleased[vk] = 0;
    } else {
        g_InputWindow.keyHeld[vk] = 0;
        g_InputWindow.keyPressed[vk] = 0;
        g_InputWindow.keyReleased[vk] = g_InputStep.keyHeld[vk] == 1 ? 1 : 0;
    }
}

int CheckButtons(const uint8_t* table, int button, int device) {
    auto get = [&](int b) { return ValidDevice(device) ? table[MouseIndex(b, device)] != 0 : false; };
    switch (button) {
        case -1:
            return get(1) || get(2) || get(3);
        case 0:
            return !(get(1) || get(2) || get(3));
        case 1:
        case 2:
        case 3:
            return get(button);
        default:
            return 0;
    }
}
}  // namespace

bool (*g_IoPollKeyDown)(int vk) = Platform_IsKeyDown;

void PointerSlots_CopyToStep() { std::memcpy(g_PointerSlotsStep, g_PointerSlotsWindow, sizeof g_PointerSlotsStep); }

void IO_Init(const char* recordName, const char* playbackName) {
    std::memset(g_PointerSlotsStep, 0, sizeof g_PointerSlotsStep);
    Input_InstallServices();
    Joystick_Reset();
    IO_Clear();
    Keyboard_UnsetMap();
    CloseStream();
    s_Record = recordName != nullptr;
    s_Playback = playbackName != nullptr;
    if (s_Playback) {
        s_Record = false;
        s_RecordStream = File_OpenUTF8(playbackName, "rb");
    } else if (s_Record) {
        s_RecordStream = File_OpenUTF8(recordName, "w+b");
    }
    if (s_RecordStream) std::setvbuf(s_RecordStream, nullptr, _IONBF, 0);
    Memory_Free(g_VirtualButtons);
    g_VirtualButtons = static_cast<VirtualButton*>(MEMORY_ALLOC(sizeof(VirtualButton) * VIRTUAL_BUTTONS, true));
    g_VirtualButtonCount = VIRTUAL_BUTTONS;
    for (int i = 0; i < VIRTUAL_BUTTONS; ++i) g_VirtualButtons[i].index = static_cast<int16_t>(i);
    s_PreviousTouchMask = 0;
    s_ButtonsDown = 0;
}

bool IO_IsRecording() { return s_Record; }
bool IO_IsPlayingBack() { return s_Playback; }

void IO_LoadOptions(const IniFile* options) {
    if (!options || !g_VirtualButtons) return;
    const int count = options->ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    for (int i = 0; i < count; ++i) {
        VirtualButton* b = VirtualButton_FindFree();
        if (!b) continue;
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        b->x = options->ReadInt(section, "X", 0);
        b->y = options->ReadInt(section, "Y", 0);
        b->width = options->ReadInt(section, "W", 0);
        b->height = options->ReadInt(section, "H", 0);
        b->u = options->ReadInt(section, "U", 0);
        b->v = options->ReadInt(section, "V", 0);
        b->right = b->x + b->width;
        b->bottom = b->y + b->height;
        auto constantByte = [](const char* name) {
            double value = 0;
            return g_IoLookupConstant(name, &value) ? static_cast<int>(static_cast<int64_t>(value) & 0xFF) : 0;
        };
        const char* key = options->ReadString(section, "KEY", nullptr);
        b->key = 0;
        if (key && std::strncmp(key, "VK_", 3) == 0) {
            b->key = constantByte(key);
        } else if (key && key[0] && std::strncmp(key, "MB_", 3) != 0 && key[0] != ' ' && key[0] != '\t' &&
                   key[0] != '\r' && key[0] != '\n') {
            b->key = static_cast<unsigned char>(key[0]);
        }
        const char* button = options->ReadString(section, "BUTTON", nullptr);
        b->button = button && std::strncmp(button, "MB_", 3) == 0 ? constantByte(button) : 0;
        b->flags = 1;
    }
}

void IO_Update() {
    std::memset(g_InputStep.keyPressed, 0, sizeof g_InputStep.keyPressed);
    std::memset(g_InputStep.keyReleased, 0, sizeof g_InputStep.keyReleased);
    std::memset(g_InputStep.wheelUp, 0, sizeof g_InputStep.wheelUp);
    std::memset(g_InputStep.wheelDown, 0, sizeof g_InputStep.wheelDown);
    std::memset(g_InputStep.mousePressed, 0, sizeof g_InputStep.mousePressed);
    std::memset(g_InputStep.mouseReleased, 0, sizeof g_InputStep.mouseReleased);

    if (s_Playback) {
        ReadFrame();
        return;
    }

    InputStepState& s = g_InputStep;
    InputWindowState& w = g_InputWindow;
    Display_GetGlobalMouse(&s.screenX, &s.screenY);
    s.mouseX[0] = s.plainMouseX = g_PointerSlotsStep[0].x = w.mouseX;
    s.mouseY[0] = s.plainMouseY = g_PointerSlotsStep[0].y = w.mouseY;
    g_PointerSlotsStep[0].last = 0;

    if (g_IoPollKeyDown) {
        PollShift(0xA0);
        PollShift(0xA1);
    }

    s.lastKey = w.lastKey;
    s.lastChar = w.lastChar;
    std::memcpy(s.string, w.string, sizeof s.string);
    s.currentKey = w.currentKey;
    std::memcpy(s.keyHeld, w.keyHeld, sizeof s.keyHeld);
    for (int k = 0; k < INPUT_KEYS; ++k) {
        if (w.keyPressed[k]) s.keyPressed[k] = 1;
        if (w.keyReleased[k]) s.keyReleased[k] = 1;
    }
    s.mouseButton[0] = w.mouseButton;
    s.mouseLastButton[0] = w.mouseLastButton;
    for (int b = 0; b < 3; ++b) {
        s.mouseHeld[b] = w.mouseHeld[b];
        if (w.mousePressed[b]) s.mousePressed[b] = 1;
        if (w.mouseReleased[b]) s.mouseReleased[b] = 1;
    }
    s.wheelUp[0] = w.wheelUp;
    s.wheelDown[0] = w.wheelDown;

    std::memset(w.keyPressed, 0, sizeof w.keyPressed);
    std::memset(w.keyReleased, 0, sizeof w.keyReleased);
    std::memset(w.mousePressed, 0, sizeof w.mousePressed);
    std::memset(w.mouseReleased, 0, sizeof w.mouseReleased);
    w.wheelUp = w.wheelDown = 0;

    Gamepads_Update();
    VirtualButton_Update();
    if (s_Record) WriteFrame();
}

void IO_ResetVirtualKeys() { s_PreviousTouchMask = 0; }

void IO_End() {
    Gamepads_Shutdown();
    Gestures_Clear();
    CloseStream();
    Memory_Free(g_VirtualButtons);
    g_VirtualButtons = nullptr;
    g_VirtualButtonCount = 0;
}

void IO_Clear() {
    g_InputStep.string[0] = 0;
    g_InputStringLength = 0;
    std::memcpy(g_InputWindow.string, g_InputStep.string, sizeof g_InputWindow.string);
    for (auto* keys : {&g_InputStep.keyHeld, &g_InputStep.keyPressed, &g_InputStep.keyReleased,
                       &g_InputWindow.keyHeld, &g_InputWindow.keyPressed, &g_InputWindow.keyReleased})
        std::memset(*keys, 0, sizeof *keys);
    g_InputStep.lastKey = g_InputStep.currentKey = 0;
    g_InputStep.lastChar = 0;
    g_InputWindow.lastKey = g_InputWindow.currentKey = 0;
    g_InputWindow.lastChar = 0;
    g_InputStep.mouseButton[0] = g_InputStep.mouseLastButton[0] = 0;
    g_InputWindow.mouseButton = g_InputWindow.mouseLastButton = 0;
    for (int b = 0; b < 3; ++b) {
        g_InputStep.mouseHeld[b] = g_InputStep.mousePressed[b] = g_InputStep.mouseReleased[b] = 0;
        g_InputWindow.mouseHeld[b] = g_InputWindow.mousePressed[b] = g_InputWindow.mouseReleased[b] = 0;
    }
    g_InputStep.wheelUp[0] = g_InputStep.wheelDown[0] = 0;
    g_InputWindow.wheelUp = g_InputWindow.wheelDown = 0;
}

void Input_OnKeyDown(int vk, bool repeat) {
    if (!ValidKey(vk)) return;
    const int k = g_InputStep.keyMap[vk];
    if (!ValidKey(k)) return;
    InputWindowState& w = g_InputWindow;
    w.previousCurrentKey = w.currentKey;
    w.lastKey = w.currentKey = k;
    if (w.keyHeld[k] != 1 && !repeat) w.keyPressed[k] = 1;
    w.keyHeld[k] = 1;
}

void Input_OnKeyUp(int vk) {
    if (!ValidKey(vk)) return;
    const int k = g_InputStep.keyMap[vk];
    if (!ValidKey(k)) return;
    InputWindowState& w = g_InputWindow;
    if (k == w.currentKey) {
        const int prev = w.previousCurrentKey;
        w.currentKey = (ValidKey(prev) && prev != k && w.keyHeld[prev]) ? prev : 0;
    }
    w.keyHeld[k] = 0;
    w.keyReleased[k] = 1;
}

void Input_OnChar(uint16_t c) {
    InputWindowState& w = g_InputWindow;
    w.lastChar = c;
    if (g_InputStringLength >= INPUT_STRING_CHARS - 1) {
        w.string[0] = g_InputStringLength > 0 ? w.string[g_InputStringLength - 1] : 0;
        w.string[1] = 0;
        g_InputStringLength = 1;
    }
    if (c == 8) {
        if (g_InputStringLength > 0) w.string[--g_InputStringLength] = 0;
    } else if (c >= 32) {
        w.string[g_InputStringLength++] = c;
        w.string[g_InputStringLength] = 0;
    }
}

void Input_OnMouseDown(int button, int x, int y) {
    if (!ValidButton(button)) return;
    InputWindowState& w = g_InputWindow;
    w.mouseButton = w.mouseLastButton = button;
    if (w.mouseHeld[button - 1] == 0) w.mousePressed[button - 1] = 1;
    w.mouseHeld[button - 1] = 1;
    if (button == 1) {
        g_PointerSlotsWindow[0].state = static_cast<int32_t>(0x80000003u);
        g_PointerSlotsWindow[0].x = x;
        g_PointerSlotsWindow[0].y = y;
        g_PointerSlotsWindow[0].last = 0;
    }
}

void Input_OnMouseUp(int button, int x, int y) {
    if (!ValidButton(button)) return;
    InputWindowState& w = g_InputWindow;
    w.mouseButton = 0;
    w.mouseHeld[button - 1] = 0;
    w.mousePressed[button - 1] = 0;
    w.mouseReleased[button - 1] = 1;
    if (button == 1) {
        g_PointerSlotsWindow[0].state = 0;
        g_PointerSlotsWindow[0].x = x;
        g_PointerSlotsWindow[0].y = y;
        g_PointerSlotsWindow[0].last = 0;
    }
}

void Input_OnMouseMove(int x, int y) {
    // The window reports signed 16-bit client coordinates.
    g_InputWindow.mouseX = static_cast<int16_t>(x);
    g_InputWindow.mouseY = static_cast<int16_t>(y);
}

void Input_OnWheelUp(bool* handled) {
    g_InputWindow.wheelUp = 1;
    if (handled) *handled = true;
}

void Input_OnWheelDown(bool* handled) {
    g_InputWindow.wheelDown = 1;
    if (handled) *handled = true;
}

bool Input_HandleWindowEvent(const WindowEvent& e, IPlatformWindow* window) {
    switch (e.kind) {
        case WEV_KEYDOWN:
        case WEV_KEYUP: {
            const bool down = e.kind == WEV_KEYDOWN;
            auto send = [&](int vk) {
                if (down)
                    Input_OnKeyDown(vk, e.b != 0);
                else
                    Input_OnKeyUp(vk);
            };
            send(e.a);
            if (e.a == 0x12) send(e.c ? 0xA5 : 0xA4);
            if (e.a == 0x11) send(e.c ? 0xA3 : 0xA2);
            // These keys type a control character as well; the text events
            // of the window carry printable characters only.
            if (down && (e.a == 8 || e.a == 9 || e.a == 13 || e.a == 27)) Input_OnChar(static_cast<uint16_t>(e.a));
            return true;
        }
        case WEV_CHAR: {
            uint32_t cp = static_cast<uint32_t>(e.a);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                cp -= 0x10000;
                Input_OnChar(static_cast<uint16_t>(0xD800 + (cp >> 10)));
                Input_OnChar(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                Input_OnChar(static_cast<uint16_t>(cp));
            }
            return true;
        }
        case WEV_MOUSEDOWN:
            if (s_ButtonsDown++ == 0 && window) window->SetMouseCapture(true);
            Input_OnMouseDown(e.a, e.b, e.c);
            return true;
        case WEV_MOUSEUP:
            if (--s_ButtonsDown <= 0) {
                s_ButtonsDown = 0;
                if (window) window->SetMouseCapture(false);
            }
            Input_OnMouseUp(e.a, e.b, e.c);
            return true;
        case WEV_MOUSEMOVE:
            Input_OnMouseMove(e.b, e.c);
            return true;
        case WEV_WHEEL:
            if (e.a > 0) Input_OnWheelUp(nullptr);
            if (e.a < 0) Input_OnWheelDown(nullptr);
            return true;
        case WEV_ACTIVATE_APP:
            IO_Clear();
            return true;
        case WEV_DEVICECHANGE:
            Joystick_Enumerate();
            Gamepads_Enumerate();
            return true;
        default:
            return false;
    }
}

int Keyboard_IsKeyDown(int k) { return ValidKey(k) ? g_InputStep.keyHeld[k] : 0; }
int Keyboard_IsKeyPressed(int k) { return ValidKey(k) ? g_InputStep.keyPressed[k] : 0; }
int Keyboard_IsKeyReleased(int k) { return ValidKey(k) ? g_InputStep.keyReleased[k] : 0; }

bool Keyboard_Check(int key) {
    if (key == 0 || key == 1) {
        bool any = false;
        for (int k = 0; k < INPUT_KEYS && !any; ++k) any = g_InputStep.keyHeld[k] == 1;
        return key == 0 ? !any : any;
    }
    return ValidKey(key) && g_InputStep.keyHeld[key] != 0;
}

void Keyboard_ClearKey(int k) {
    if (!ValidKey(k)) return;
    g_InputStep.keyHeld[k] = g_InputStep.keyPressed[k] = g_InputStep.keyReleased[k] = 0;
    g_InputWindow.keyHeld[k] = g_InputWindow.keyPressed[k] = g_InputWindow.keyReleased[k] = 0;
}

int Keyboard_GetLastKey() { return g_InputStep.lastKey; }
void Keyboard_SetLastKey(int k) {
    g_InputStep.lastKey = g_InputWindow.lastKey = k;
    g_InputWindow.currentKey = 0;
}
int Keyboard_GetKey() { return g_InputStep.currentKey; }
void Keyboard_SetKey(int k) {
    if (k < INPUT_KEYS) g_InputStep.currentKey = k;
}
int Keyboard_GetLastChar() { return g_InputStep.lastChar; }
void Keyboard_SetLastChar(const char* text) {
    if (!text) return;
    const auto c = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(text[0])));
    g_InputStep.lastChar = g_InputWindow.lastChar = c;
}

const char* Keyboard_GetString() {
    std::string out;
    for (int i = 0; i < INPUT_STRING_CHARS && g_InputStep.string[i]; ++i) Text_AppendUtf8(out, g_InputStep.string[i]);
    std::memcpy(s_StringUtf8, out.c_str(), out.size() + 1);
    return s_StringUtf8;
}

void Keyboard_SetString(const char* text) {
    const size_t n = Text_DecodeUtf8(text ? text : "", g_InputStep.string, INPUT_STRING_CHARS);
    g_InputStep.string[n] = 0;
    g_InputStringLength = static_cast<int32_t>(n);
    std::memcpy(g_InputWindow.string, g_InputStep.string, sizeof g_InputWindow.string);
}

int Keyboard_GetMap(int k) { return ValidKey(k) ? g_InputStep.keyMap[k] : k; }
void Keyboard_SetMap(int k, int v) {
    if (ValidKey(k)) g_InputStep.keyMap[k] = v;
}
void Keyboard_UnsetMap() {
    for (int i = 0; i < INPUT_KEYS; ++i) g_InputStep.keyMap[i] = i;
}

int Mouse_GetButton(int d) { return ValidDevice(d) ? g_InputStep.mouseButton[d] : 0; }
int Mouse_GetLastButton(int d) { return ValidDevice(d) ? g_InputStep.mouseLastButton[d] : 0; }
void Mouse_SetButton(int b, int d) {
    if (ValidButton(b) && d == 0) g_InputStep.mouseButton[0] = b;
}
void Mouse_SetLastButton(int b, int d) {
    if (ValidButton(b) && d == 0) g_InputStep.mouseLastButton[0] = b;
}
int Mouse_IsButtonDown(int b, int d) {
    return ValidButton(b) && ValidDevice(d) ? g_InputStep.mouseHeld[MouseIndex(b, d)] : 0;
}
int Mouse_IsButtonPressed(int b, int d) {
    return ValidButton(b) && ValidDevice(d) ? g_InputStep.mousePressed[MouseIndex(b, d)] : 0;
}
int Mouse_IsButtonReleased(int b, int d) {
    return ValidButton(b) && ValidDevice(d) ? g_InputStep.mouseReleased[MouseIndex(b, d)] : 0;
}
int Mouse_IsWheelUp(int d) { return ValidDevice(d) ? g_InputStep.wheelUp[d] : 0; }
int Mouse_IsWheelDown(int d) { return ValidDevice(d) ? g_InputStep.wheelDown[d] : 0; }

void Mouse_ClearButton(int b, int d) {
    if (!ValidButton(b) || !ValidDevice(d)) return;
    const int i = MouseIndex(b, d);
    g_InputStep.mouseHeld[i] = g_InputStep.mousePressed[i] = g_InputStep.mouseReleased[i] = 0;
    if (d == 0) g_InputWindow.mouseHeld[b - 1] = g_InputWindow.mousePressed[b - 1] = g_InputWindow.mouseReleased[b - 1] = 0;
}

int Mouse_CheckButton(int button, int device) { return CheckButtons(g_InputStep.mouseHeld, button, device); }
int Mouse_CheckButtonPressed(int button, int device) {
    return CheckButtons(g_InputStep.mousePressed, button, device);
}
int Mouse_CheckButtonReleased(int button, int device) {
    return CheckButtons(g_InputStep.mouseReleased, button, device);
}

int32_t Mouse_GetRawX(int d) { return ValidDevice(d) ? g_InputStep.mouseX[d] : 0; }
int32_t Mouse_GetRawY(int d) { return ValidDevice(d) ? g_InputStep.mouseY[d] : 0; }

void Mouse_WindowToGui(float x, float y, float* gx, float* gy) {
    float m[4][4];
    g_IoGetWindowToGui(m);
    *gx = static_cast<float>(static_cast<double>(x) * m[0][0] + static_cast<double>(y) * m[1][0] + m[3][0]);
    *gy = static_cast<float>(static_cast<double>(x) * m[0][1] + static_cast<double>(y) * m[1][1] + m[3][1]);
}

VirtualButton* VirtualButton_FindFree() {
    for (int i = 0; i < g_VirtualButtonCount; ++i)
        if (g_VirtualButtons[i].flags == 0) return &g_VirtualButtons[i];
    return nullptr;
}

void VirtualButton_Delete(int index) {
    if (index >= 0 && index < g_VirtualButtonCount) g_VirtualButtons[index].flags = 0;
}

void VirtualButton_DeleteAll() {
    for (int i = 0; i < g_VirtualButtonCount; ++i) g_VirtualButtons[i].flags = 0;
}

void VirtualButton_Update() {
    if (!g_VirtualButtons) return;
    float m[4][4];
    g_IoGetWindowToGui(m);
    uint32_t mask = 0;
    const int tracked = g_VirtualButtonCount < 32 ? g_VirtualButtonCount : 32;
    for (PointerSlot& slot : g_PointerSlotsStep) {
        if (!(static_cast<uint32_t>(slot.state) & 0x80000000u)) continue;
        const double gxd = slot.x * static_cast<double>(m[0][0]) + slot.y * static_cast<double>(m[1][0]) + m[3][0];
        const double gyd = slot.x * static_cast<double>(m[0][1]) + slot.y * static_cast<double>(m[1][1]) + m[3][1];
        const auto gx = static_cast<int32_t>(gxd), gy = static_cast<int32_t>(gyd);
        for (int i = 0; i < tracked; ++i) {
            const VirtualButton& b = g_VirtualButtons[i];
            if ((b.flags & 1) && b.x <= gx && gx < b.right && b.y <= gy && gy < b.bottom) mask |= 1u << i;
        }
        slot.state = 0;
    }
    const uint32_t changed = s_PreviousTouchMask ^ mask;
    for (int i = 0; i < tracked; ++i) {
        const VirtualButton& b = g_VirtualButtons[i];
        if (!(b.flags & 1)) continue;
        const bool now = (mask >> i) & 1, chg = (changed >> i) & 1;
        uint8_t *pressed = nullptr, *held = nullptr, *released = nullptr;
        if (b.key >= 1 && b.key <= 255) {
            pressed = &g_InputStep.keyPressed[b.key];
            held = &g_InputStep.keyHeld[b.key];
            released = &g_InputStep.keyReleased[b.key];
        } else if (b.key == 0 && ValidButton(b.button)) {
            pressed = &g_InputStep.mousePressed[b.button - 1];
            held = &g_InputStep.mouseHeld[b.button - 1];
            released = &g_InputStep.mouseReleased[b.button - 1];
        } else {
            continue;
        }
        *pressed |= now && chg;
        *held |= now && !chg;
        *released |= !now && chg;
    }
    s_PreviousTouchMask = mask;
}

void VirtualButton_Draw() {
    if (!g_VirtualButtons) return;
    int visible = 0;
    for (int i = 0; i < g_VirtualButtonCount; ++i)
        if (g_VirtualButtons[i].flags & 2) ++visible;
    if (visible == 0) return;
    IoDisplayMetrics d{};
    g_IoGetDisplayMetrics(&d);
    const float gw = static_cast<float>(d.guiWidth >= 0 ? d.guiWidth : d.backBufferWidth);
    const float gh = static_cast<float>(d.guiHeight >= 0 ? d.guiHeight : d.backBufferHeight);
    auto X = [&](int v) { return v / gw * (d.backBufferWidth - 2.0f * d.surfaceLeft) + d.surfaceLeft; };
    auto Y = [&](int v) { return v / gh * (d.backBufferHeight - 2.0f * d.surfaceTop) + d.surfaceTop; };
    IoVertex* vertices = static_cast<IoVertex*>(MEMORY_ALLOC(sizeof(IoVertex) * 6 * visible, true));
    IoVertex* p = vertices;
    for (int i = 0; i < g_VirtualButtonCount; ++i) {
        const VirtualButton& b = g_VirtualButtons[i];
        if (!(b.flags & 2)) continue;
        const float corners[6][2] = {{X(b.x), Y(b.y)},         {X(b.right), Y(b.y)}, {X(b.right), Y(b.bottom)},
                                     {X(b.right), Y(b.bottom)}, {X(b.x), Y(b.bottom)}, {X(b.x), Y(b.y)}};
        for (const auto& c : corners) *p++ = IoVertex{c[0], c[1], 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    g_IoDrawScreenTriangles(vertices, 6 * visible);
    Memory_Free(vertices);
}

void VirtualButton_Save(void (*write)(void*, int, double), void* ctx) {
    constexpr int S32 = 6, S16 = 4;
    write(ctx, S32, VIRTUAL_BUTTON_SAVE_VERSION);
    write(ctx, S32, g_VirtualButtonCount);
    for (int i = 0; i < g_VirtualButtonCount; ++i) {
        const VirtualButton& b = g_VirtualButtons[i];
        write(ctx, S16, static_cast<int16_t>(b.flags));
        write(ctx, S16, b.index);
        for (int32_t v : {b.x, b.y, b.right, b.bottom, b.width, b.height, b.u, b.v, b.key, b.button})
            write(ctx, S32, v);
    }
}

bool VirtualButton_Load(bool (*read)(void*, int, double*), void* ctx) {
    constexpr int S32 = 6, S16 = 4;
    double v = 0;
    if (!read(ctx, S32, &v) || static_cast<int32_t>(v) != VIRTUAL_BUTTON_SAVE_VERSION) return false;
    if (!read(ctx, S32, &v)) return false;
    // The table holds 128 records: a larger count reads the records that fit
    // and skips the rest of the block. The records are read aside first, so
    // a block that ends early leaves the table as it was.
    const int count = static_cast<int32_t>(v);
    const int kept = count < 0 ? 0 : (count > VIRTUAL_BUTTONS ? VIRTUAL_BUTTONS : count);
    VirtualButton staged[VIRTUAL_BUTTONS];
    for (int i = 0; i < count; ++i) {
        VirtualButton b{};
        double f[12] = {};
        bool ok = read(ctx, S16, &f[0]) && read(ctx, S16, &f[1]);
        for (int j = 2; ok && j < 12; ++j) ok = read(ctx, S32, &f[j]);
        if (!ok) return false;
        b.flags = static_cast<uint16_t>(static_cast<int32_t>(f[0]));
        b.index = static_cast<int16_t>(f[1]);
        int32_t* fields[] = {&b.x, &b.y, &b.right, &b.bottom, &b.width, &b.height, &b.u, &b.v, &b.key, &b.button};
        for (int j = 0; j < 10; ++j) *fields[j] = static_cast<int32_t>(f[j + 2]);
        if (i < kept) staged[i] = b;
    }
    if (!g_VirtualButtons) {
        g_VirtualButtons = static_cast<VirtualButton*>(MEMORY_ALLOC(sizeof(VirtualButton) * VIRTUAL_BUTTONS, true));
    }
    for (int i = 0; i < kept; ++i) g_VirtualButtons[i] = staged[i];
    g_VirtualButtonCount = kept;
    return true;
}
