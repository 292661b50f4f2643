// The game window and the desktop around it: creation, styles, size and
// position, caption, cursor, focus, the event pump, display modes and the
// clipboard. Coordinates are pixels; a window's position is its client
// area's top-left corner on the desktop.
#pragma once

#include <cstdint>

enum WindowStyle : int {
    WINDOW_STYLE_FIXED = 0,       // caption, system menu, minimise box
    WINDOW_STYLE_SIZEABLE = 1,    // a frame that the user can drag
    WINDOW_STYLE_BORDERLESS = 2,  // no frame, no caption
    WINDOW_STYLE_FULLSCREEN = 3,  // borderless over the whole desktop
};

// System cursors, in the order of the runtime's cursor table; CURSOR_NONE hides it.
enum WindowCursor : int {
    CURSOR_ARROW = 0,
    CURSOR_NONE = 1,
    CURSOR_CROSS,
    CURSOR_IBEAM,
    CURSOR_SIZENESW,
    CURSOR_SIZENS,
    CURSOR_SIZENWSE,
    CURSOR_SIZEWE,
    CURSOR_UPARROW,
    CURSOR_WAIT,
    CURSOR_HAND,
    CURSOR_NO,
    CURSOR_APPSTARTING,
    CURSOR_HELP,
    CURSOR_SIZEALL,
    CURSOR_COUNT
};

// What the window procedure receives from the pump. Key codes are the
// runtime's virtual-key codes; `extended` tells the right-hand Alt and
// Control from the left-hand ones.
enum WindowEventKind : int {
    WEV_QUIT,          // the window was closed
    WEV_FOCUS,         // a: 1 gained, 0 lost
    WEV_ACTIVATE_APP,  // a: 1 active, 0 inactive
    WEV_SIZE,          // a, b: client size; c: 1 maximised, 2 minimised, 0 restored
    WEV_EXITSIZEMOVE,  // an interactive resize ended; a, b: client size
    WEV_KEYDOWN,       // a: key, b: repeat, c: extended, d: 1 when sent as a system key
    WEV_KEYUP,         // a: key, c: extended
    WEV_CHAR,          // a: character (UTF-32)
    WEV_MOUSEDOWN,     // a: button 1 left, 2 right, 3 middle; b, c: client position
    WEV_MOUSEUP,       // likewise
    WEV_MOUSEMOVE,     // b, c: client position
    WEV_WHEEL,         // a: steps, above 0 away from the user
    WEV_DEVICECHANGE,  // a game controller came or went
};

struct WindowEvent {
    WindowEventKind kind;
    int32_t a, b, c, d;
};

struct DisplayMode {
    int width, height, bitsPerPixel, refreshRate;
};

class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;

    virtual void SetCaption(const char* utf8) = 0;
    virtual void SetStyle(WindowStyle style) = 0;
    virtual WindowStyle GetStyle() const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void GetClientSize(int* width, int* height) const = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void GetPosition(int* x, int* y) const = 0;
    // Extra outer size of the frame: left + right and caption + top + bottom.
    virtual void GetFrameSize(int* width, int* height) const = 0;
    virtual void SetMinMaxSize(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
    virtual void Show() = 0;
    virtual bool IsShown() const = 0;
    virtual void Raise() = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetCursor(WindowCursor cursor) = 0;
    virtual void SetMouseCapture(bool on) = 0;
    virtual void WarpMouse(int clientX, int clientY) = 0;

    // Takes the next pending event; false when there is none.
    virtual bool PollEvent(WindowEvent* event) = 0;

    // The back end's native handles, for window_handle and window_device.
    virtual void* NativeHandle() const = 0;
};

struct WindowCreateParams {
    int width, height;
    WindowStyle style;
    bool opengl;   // make the window able to carry an OpenGL context
    bool visible;  // shown at once, else on the first Show
};

// Starts the video subsystem once and opens the window; null with the reason
// printed on the output console when that cannot be done.
IPlatformWindow* Platform_CreateWindow(const WindowCreateParams& params);
// A window that exists nowhere: it records what it is asked to do, always has
// the focus and never has events (the -headless runs and tests).
IPlatformWindow* Platform_CreateNullWindow(const WindowCreateParams& params);
// True when the environment asks for no display at all (SDL's dummy video
// driver): the game then runs on the null window and device.
bool Display_NullRequested();

// The desktop: primary display size, its current mode and the modes it offers.
void Display_GetScreenSize(int* width, int* height);
bool Display_GetCurrentMode(DisplayMode* mode);
int Display_GetModeCount();
bool Display_GetMode(int index, DisplayMode* mode);
bool Display_GetUsableBounds(int display, int* x, int* y, int* width, int* height);
int Display_GetCount();
// Asks for a display mode; fields of 0 or less keep the current value. With
// `test` only checks that a matching mode exists.
bool Display_ChangeMode(const DisplayMode& request, bool test);
void Display_GetGlobalMouse(int* x, int* y);
void Display_SetGlobalMouse(int x, int y);

bool Clipboard_HasText();
// A new string from malloc (the caller frees it), or null.
char* Clipboard_GetText();
bool Clipboard_SetText(const char* utf8);

// Process and main-thread priority, -3 idle .. 3 real time.
void Platform_SetPriority(int level);
