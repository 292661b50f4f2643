#include "gfx/Window.h"

#include <cstdlib>
#include <cstring>

#include "core/Console.h"
#include "core/DebugLog.h"
#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "platform/GraphicsDevice.h"
#include "platform/PlatformWindow.h"

WindowConfig g_WindowConfig = {GAME_INFO_SHOW_CURSOR, true, true, false, false, ""};
WindowState g_WindowState = {};
int ResizeCountdown = 0;
bool Window_Visible = true;

namespace {
bool NoInput(const WindowEvent&, IPlatformWindow*) { return false; }
void Nothing() {}
}  // namespace

bool (*Window_InputHandler)(const WindowEvent& event, IPlatformWindow* window) = NoInput;
void (*Window_OnFocusLost)() = Nothing;
void (*Window_OnGameEndRequest)() = Nothing;

namespace {

// Kinds of window_set_cursor to entries of the cursor table.
int CursorEntry(int kind) {
    switch (kind) {
        case 0: return CURSOR_ARROW;
        case -1: return CURSOR_NONE;
        case -2: return CURSOR_ARROW;
        case -3: return CURSOR_CROSS;
        case -4: return CURSOR_IBEAM;
        case -5: return CURSOR_NONE;
        case -6: return CURSOR_SIZENESW;
        case -7: return CURSOR_SIZENS;
        case -8: return CURSOR_SIZENWSE;
        case -9: return CURSOR_SIZEWE;
        case -10: return CURSOR_UPARROW;
        case -11: return CURSOR_WAIT;
        case -12: return CURSOR_HAND;
        case -19: return CURSOR_APPSTARTING;
        case -20: return CURSOR_HELP;  // the one entry no other kind selects
        case -21: return CURSOR_HAND;
        case -22: return CURSOR_SIZEALL;
        default: return CURSOR_NO;  // -13 .. -18
    }
}

bool HasWindow() { return g_WindowState.window != nullptr; }

void ApplyLimits() {
    WindowState& s = g_WindowState;
    if (HasWindow()) s.window->SetMinMaxSize(s.minWidth, s.minHeight, s.maxWidth, s.maxHeight);
}

}  // namespace

void Window_Create(int width, int height) {
    WindowState& s = g_WindowState;
    const WindowConfig& c = g_WindowConfig;
    uint32_t flags = c.infoFlags;
    int sw, sh;
    Display_GetScreenSize(&sw, &sh);
    int reqW = width;
    if (width > sw) {
        width = sw;
        if (flags & GAME_INFO_KEEP_ASPECT) height = static_cast<int>(static_cast<float>(height) * (static_cast<float>(sw) / static_cast<float>(reqW)));
    }
    int allowance = (flags & GAME_INFO_BORDERLESS) ? 0 : 40;
    if (height > sh - allowance) {
        int reqH = height;
        height = sh - allowance;
        if (flags & GAME_INFO_KEEP_ASPECT) width = static_cast<int>(static_cast<float>(width) * (static_cast<float>(height) / static_cast<float>(reqH)));
    }
    s.clientWidth = s.windowWidth = width;
    s.clientHeight = s.windowHeight = height;
    s.windowedStyle = (flags & GAME_INFO_BORDERLESS) ? WINDOW_STYLE_BORDERLESS
                      : (flags & GAME_INFO_SIZEABLE) ? WINDOW_STYLE_SIZEABLE
                                                     : WINDOW_STYLE_FIXED;
    s.fullscreen = (flags & GAME_INFO_FULLSCREEN) != 0;
    s.savedWidth = s.savedHeight = -1;
    if (s.fullscreen) {
        s.savedWidth = reqW;
        s.savedHeight = height;
    }
    s.windowedWidth = reqW;
    s.windowedHeight = height;
    s.pendingWidth = s.pendingHeight = -1;
    s.skipNextSize = true;
    s.notYetShown = true;
    s.focus = true;
    s.quit = false;
    s.colour = 0xFF000000;
    g_TraceConsole->Output("AdjustWindowRectEx\n");
    g_TraceConsole->Output("RegisterClassEx\n");
    g_TraceConsole->Output("CreateWindowEx\n");
    WindowCreateParams p{width, height, s.fullscreen ? WINDOW_STYLE_FULLSCREEN : static_cast<WindowStyle>(s.windowedStyle),
                         !c.headless, false};
    s.window = c.headless ? Platform_CreateNullWindow(p) : Platform_CreateWindow(p);
    if (!s.window) {
        g_DebugLogConsole->Output("Failed to create mainwindow\n");
        return;
    }
    s.focus = s.window->HasFocus();
    Window_SetCaption(c.caption.c_str());
    bool show = (flags & GAME_INFO_SHOW_CURSOR) && c.showCursorOption;
    s.cursorKind = show ? 0 : -1;
    s.currentCursor = show ? CURSOR_ARROW : CURSOR_NONE;
    s.window->SetCursor(static_cast<WindowCursor>(s.currentCursor));
}

void Window_Destroy() {
    delete g_WindowState.window;
    g_WindowState.window = nullptr;
}

void Window_Proc(const WindowEvent& e) {
    WindowState& s = g_WindowState;
    switch (e.kind) {
        case WEV_QUIT:
            s.quit = true;
            return;
        case WEV_FOCUS:
            s.focus = e.a != 0;
            if (!s.focus) Window_OnFocusLost();
            return;
        case WEV_ACTIVATE_APP:
            s.focus = e.a != 0;
            break;
        case WEV_SIZE:
            if (s.sizingLoop || s.fullscreen || e.c == 2) return;
            if (s.skipNextSize) {
                s.skipNextSize = false;
                return;
            }
            s.userSized = true;
            if (e.a != 0 && e.b != 0) {
                s.pendingWidth = e.a;
                s.pendingHeight = e.b;
            } else {
                s.pendingWidth = s.pendingHeight = -1;
            }
            ResizeCountdown = 10;
            return;
        case WEV_EXITSIZEMOVE:
            if (!s.sizingLoop) return;
            s.sizingLoop = false;
            s.userSized = true;
            s.pendingWidth = e.a > 1 ? e.a : 1;
            s.pendingHeight = e.b > 1 ? e.b : 1;
            ResizeCountdown = 10;
            return;
        case WEV_MOUSEMOVE:
            s.mouseX = e.b;
            s.mouseY = e.c;
            break;
        case WEV_KEYDOWN:
            // Alt+Enter is the system menu's command, not a key.
            if (e.a == 13 && e.d) {
                if (g_WindowConfig.altEnterOption) Graphics_SetFullscreen(!s.fullscreen);
                return;
            }
            if (e.a == 115 && e.d) {
                if (!g_WindowConfig.childGame) {
                    s.quit = true;
                    return;
                }
                Window_OnGameEndRequest();
            }
            break;
        default:
            break;
    }
    Window_InputHandler(e, s.window);
}

bool Window_ProcessMessages() {
    WindowState& s = g_WindowState;
    if (!HasWindow()) return !s.quit;
    WindowEvent e;
    while (s.window->PollEvent(&e)) Window_Proc(e);
    return !s.quit;
}

bool Window_EnsureShown() {
    WindowState& s = g_WindowState;
    if (!s.notYetShown) return false;
    if (HasWindow()) s.window->Show();
    Window_ProcessMessages();
    s.notYetShown = false;
    return true;
}

int Graphics_BringWindowToFront() {
    if (!HasWindow()) return 0;
    g_WindowState.window->Raise();
    return 1;
}

void Window_SetSize(int width, int height) {
    WindowState& s = g_WindowState;
    if (width <= 0 || height <= 0) return;
    s.pendingWidth = width;
    s.pendingHeight = height;
    if ((s.clientWidth == width && s.clientHeight == height) || s.fullscreen) return;
    if (ResizeCountdown <= 10 && ResizeCountdown != 1) ResizeCountdown = 10;
}

void Graphics_SetFullscreen(bool flag) {
    WindowState& s = g_WindowState;
    if (flag == s.fullscreen) return;
    if (flag) {
        s.savedWidth = g_GraphicsSettings.backBufferWidth;
        s.savedHeight = g_GraphicsSettings.backBufferHeight;
    }
    s.fullscreen = flag;
    ResizeCountdown = 1;
}

bool Graphics_IsFullscreen() { return g_WindowState.fullscreen; }

void Window_ApplyPendingSize() {
    WindowState& s = g_WindowState;
    if (s.fullscreen || s.pendingWidth < 0 || !HasWindow()) return;
    s.window->SetClientSize(s.pendingWidth, s.pendingHeight);
    Graphics_SetViewArea(s.pendingWidth, s.pendingHeight);
}

void Window_SetCaption(const char* text) {
    g_WindowState.caption = (text && *text) ? text : "";
    Window_ApplyCaption();
}

void Window_ApplyCaption() {
    if (HasWindow()) g_WindowState.window->SetCaption(g_WindowState.caption.c_str());
}

const char* Window_GetCaption() { return g_WindowState.caption.c_str(); }

void Graphics_SetCursor(int kind) {
    WindowState& s = g_WindowState;
    s.cursorKind = kind;
    if (kind > 0 || kind < -22) return;
    if (g_WindowConfig.showCursorOption) {
        s.currentCursor = CursorEntry(kind);
        if (HasWindow()) s.window->SetCursor(static_cast<WindowCursor>(s.currentCursor));
    }
}

int Graphics_GetCursor() { return g_WindowState.cursorKind; }

int Window_SetMinWidth(int v) {
    g_WindowState.minWidth = v;
    ApplyLimits();
    return v;
}
int Window_SetMaxWidth(int v) {
    g_WindowState.maxWidth = v;
    ApplyLimits();
    return v;
}
int Window_SetMinHeight(int v) {
    g_WindowState.minHeight = v;
    ApplyLimits();
    return v;
}
int Window_SetMaxHeight(int v) {
    g_WindowState.maxHeight = v;
    ApplyLimits();
    return v;
}

int Window_GetX() {
    int x = 0, y = 0;
    if (HasWindow()) g_WindowState.window->GetPosition(&x, &y);
    return x;
}

int Window_GetY() {
    int x = 0, y = 0;
    if (HasWindow()) g_WindowState.window->GetPosition(&x, &y);
    return y;
}

int Window_GetClientWidth() {
    int w = 0, h = 0;
    if (!HasWindow()) {
        g_DebugConsole->Output("GetClientRect failed (%d)\n", 1400);
        return 0;
    }
    g_WindowState.window->GetClientSize(&w, &h);
    return w;
}

int Window_GetClientHeight() {
    int w = 0, h = 0;
    if (HasWindow()) g_WindowState.window->GetClientSize(&w, &h);
    return h;
}

void Window_SetPosition(int x, int y) {
    if (HasWindow()) g_WindowState.window->SetPosition(x, y);
}

void Window_SetRectangle(int x, int y, int w, int h) {
    Window_SetPosition(x, y);
    Window_SetSize(w, h);
    g_WindowState.userSized = true;
}

int Graphics_GetWindowWidth() { return g_WindowState.windowedWidth; }
int Graphics_GetWindowHeight() { return g_WindowState.windowedHeight; }

uint32_t Window_SetColour(uint32_t colour) {
    g_WindowState.colour = 0xFF000000u | (colour & 0xFFFFFF);
    return g_WindowState.colour;
}

uint32_t Graphics_GetWindowColour() { return g_WindowState.colour & 0xFFFFFF; }

double* Window_GetVisibleRects(double x1, double y1, double x2, double y2, int* count) {
    int n = Display_GetCount();
    *count = n > 0 ? n : 0;
    if (n <= 0) return nullptr;
    auto* out = static_cast<double*>(MEMORY_ALLOC(uint64_t(n) * 8u * sizeof(double), true));
    for (int i = 0; i < n; ++i) {
        int x, y, w, h;
        if (!Display_GetUsableBounds(i, &x, &y, &w, &h)) continue;
        double l = x, t = y, r = x + w, b = y + h;
        double* rec = out + i * 8;
        rec[4] = l, rec[5] = t, rec[6] = r, rec[7] = b;
        if (x2 > l && x1 < r && y2 > t && y1 < b) {
            rec[0] = x1 > l ? x1 : l;
            rec[1] = y1 > t ? y1 : t;
            rec[2] = x2 < r ? x2 : r;
            rec[3] = y2 < b ? y2 : b;
        }
    }
    return out;
}

bool Window_HasFocus() { return HasWindow() && g_WindowState.window->HasFocus(); }

void Window_SetMousePosition(int x, int y) {
    if (g_WindowState.focus && HasWindow()) g_WindowState.window->WarpMouse(x, y);
}

int Display_GetMouseX() {
    int x, y;
    Display_GetGlobalMouse(&x, &y);
    return x;
}

int Display_GetMouseY() {
    int x, y;
    Display_GetGlobalMouse(&x, &y);
    return y;
}

void Display_SetMousePosition(int x, int y) {
    if (g_WindowState.focus) Display_SetGlobalMouse(x, y);
}

int Display_GetWidth() {
    int w, h;
    Display_GetScreenSize(&w, &h);
    return w;
}

int Display_GetHeight() {
    int w, h;
    Display_GetScreenSize(&w, &h);
    return h;
}

int Display_GetFrequency() {
    DisplayMode m;
    return Display_GetCurrentMode(&m) ? m.refreshRate : -1;
}

int Display_GetColourDepth() {
    DisplayMode m;
    return Display_GetCurrentMode(&m) ? m.bitsPerPixel : -1;
}

bool Display_SetMode(int width, int height, int frequency, int bits) {
    return Display_ChangeMode(DisplayMode{width, height, bits, frequency}, false);
}
bool Display_TestMode(int width, int height, int frequency, int bits) {
    return Display_ChangeMode(DisplayMode{width, height, bits, frequency}, true);
}
bool Display_SetSize(int width, int height) { return Display_SetMode(width, height, 0, 0); }
bool Display_SetFrequency(int frequency) { return Display_SetMode(0, 0, frequency, 0); }
bool Display_SetColourDepth(int bits) { return Display_SetMode(0, 0, 0, bits); }

uint8_t* Graphics_ReadTargetPixels(int areaWidth, int areaHeight, int x, int y, int* width, int* height) {
    Graphics_FlushBatch();
    if (!g_GraphicsDevice) return nullptr;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    int w = *width < areaWidth - x ? *width : areaWidth - x;
    int h = *height < areaHeight - y ? *height : areaHeight - y;
    if (w <= 0 || h <= 0) return nullptr;
    DeviceTexture* target = Graphics_CurrentTarget[0];
    int sw = target ? target->width : g_GraphicsDevice->BackBufferWidth();
    int sh = target ? target->height : g_GraphicsDevice->BackBufferHeight();
    if (w > sw - x) w = sw - x;
    if (h > sh - y) h = sh - y;
    if (w <= 0 || h <= 0) return nullptr;
    *width = w;
    *height = h;
    auto* out = static_cast<uint8_t*>(MEMORY_ALLOC(uint64_t(w) * h * 4u, false));
    if (!g_GraphicsDevice->ReadPixels(target ? target->texture : nullptr, x, y, w, h, out)) {
        Memory_Free(out);
        return nullptr;
    }
    return out;
}

TBitmap* Graphics_GrabScreenBitmap(int x, int y, int width, int height) {
    const IntRect& b = Graphics_ViewBounds;
    int aw = b.right - b.left, ah = b.bottom - b.top;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (width > aw) width = aw;
    if (height > ah) height = ah;
    if (width < 1 || height < 1) return nullptr;
    TBitmap* bmp = TBitmap::Create();
    bmp->SetWidth(width);
    bmp->SetHeight(height);
    bmp->SetFormat(7);
    int w = width, h = height;
    uint8_t* px = Graphics_ReadTargetPixels(aw, ah, x, y, &w, &h);
    if (px) {
        int pitch = 0;
        uint8_t* rows = static_cast<uint8_t*>(bmp->Lock(0, nullptr, &pitch));
        for (int r = 0; r < h; ++r) std::memcpy(rows + static_cast<size_t>(r) * pitch, px + static_cast<size_t>(r) * w * 4, static_cast<size_t>(w) * 4);
        bmp->Unlock(nullptr);
        Memory_Free(px);
    }
    return bmp;
}

uint32_t Graphics_GetPixel(int x, int y) {
    int w = 1, h = 1;
    uint8_t* px = Graphics_ReadTargetPixels(Graphics_ViewAreaWidth, Graphics_ViewAreaHeight, x, y, &w, &h);
    if (!px) return 0;
    uint32_t v;
    std::memcpy(&v, px, 4);
    Memory_Free(px);
    return (v & 0xFF00FF00u) | ((v & 0xFF) << 16) | ((v >> 16) & 0xFF);
}
