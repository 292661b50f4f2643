// The game window: creation with the header's styles, the window procedure
// that turns platform events into input calls, and the size and mode-change
// protocol (a pending size and a countdown that the frame tick turns into a
// device reset).
#pragma once

#include <cstdint>
#include <string>

class IPlatformWindow;
struct WindowEvent;

// The largest window side a game may ask for: the back buffer is a texture
// of that size, and every device makes textures up to 16384 pixels a side.
constexpr uint32_t WINDOW_MAX_SIDE = 16384;

struct WindowConfig {
    uint32_t infoFlags;      // the game header's info flags
    bool showCursorOption;   // the options chunk's show-cursor option
    bool altEnterOption;     // Alt+Enter toggles full screen
    bool childGame;          // the running game was started by another game
    bool headless;           // -headless: a window that exists nowhere
    std::string caption;     // the game's display name
};
extern WindowConfig g_WindowConfig;

struct WindowState {
    IPlatformWindow* window;
    int windowedStyle;  // WindowStyle
    bool fullscreen;
    int clientWidth, clientHeight;
    int windowWidth, windowHeight;
    int windowedWidth, windowedHeight;
    int savedWidth, savedHeight;
    int pendingWidth, pendingHeight;
    bool userSized;
    bool sizingLoop;
    bool skipNextSize;
    bool focus;
    int captureCount;
    int minWidth, maxWidth, minHeight, maxHeight;
    int cursorKind;
    int currentCursor;  // WindowCursor; CURSOR_NONE hides it
    std::string caption;
    bool notYetShown;
    bool quit;  // the window was closed: the message pump ends the run
    uint32_t colour;
    int mouseX, mouseY;
};
extern WindowState g_WindowState;
extern int ResizeCountdown;
extern bool Window_Visible;

// The input layer's part of the window procedure (keys, characters, mouse
// buttons and capture, wheel, activation, device changes): true when it took
// the event. The other hooks stand for the runner's pause flag and its
// request to end the game. Each does nothing until installed.
extern bool (*Window_InputHandler)(const WindowEvent& event, IPlatformWindow* window);
extern void (*Window_OnFocusLost)();
extern void (*Window_OnGameEndRequest)();

void Window_Create(int width, int height);
void Window_Destroy();
// One message: the window procedure.
void Window_Proc(const WindowEvent& event);
// Drains the pending messages through Window_Proc; false once the window
// was closed.
bool Window_ProcessMessages();
bool Window_EnsureShown();
int Graphics_BringWindowToFront();
void Window_SetSize(int width, int height);
void Graphics_SetFullscreen(bool flag);
bool Graphics_IsFullscreen();
void Window_ApplyPendingSize();
void Window_SetCaption(const char* text);
void Window_ApplyCaption();
const char* Window_GetCaption();
void Graphics_SetCursor(int kind);
int Graphics_GetCursor();
int Window_SetMinWidth(int v);
int Window_SetMaxWidth(int v);
int Window_SetMinHeight(int v);
int Window_SetMaxHeight(int v);

// Window queries and platform calls.
int Window_GetX();
int Window_GetY();
int Window_GetClientWidth();
int Window_GetClientHeight();
void Window_SetPosition(int x, int y);
void Window_SetRectangle(int x, int y, int w, int h);
int Graphics_GetWindowWidth();
int Graphics_GetWindowHeight();
uint32_t Window_SetColour(uint32_t colour);
uint32_t Graphics_GetWindowColour();
// Records of eight doubles per display: the overlap (left, top, right,
// bottom; zeros without one) and the display's work area. A new
// memory-manager block; null when there is no display.
double* Window_GetVisibleRects(double x1, double y1, double x2, double y2, int* count);
bool Window_HasFocus();
void Window_SetMousePosition(int x, int y);
int Display_GetMouseX();
int Display_GetMouseY();
void Display_SetMousePosition(int x, int y);

// Display modes.
int Display_GetWidth();
int Display_GetHeight();
int Display_GetFrequency();
int Display_GetColourDepth();
bool Display_SetMode(int width, int height, int frequency, int bits);
bool Display_TestMode(int width, int height, int frequency, int bits);
bool Display_SetSize(int width, int height);
bool Display_SetFrequency(int frequency);
bool Display_SetColourDepth(int bits);

// Pixel read-back of the current render target.
uint8_t* Graphics_ReadTargetPixels(int areaWidth, int areaHeight, int x, int y, int* width, int* height);
class TBitmap;
TBitmap* Graphics_GrabScreenBitmap(int x, int y, int width, int height);
uint32_t Graphics_GetPixel(int x, int y);
