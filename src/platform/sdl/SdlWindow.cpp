// The game window on SDL2. SDL's events are turned into the runtime's
// window events (virtual-key codes, client coordinates) so that the window
// procedure above never sees SDL.
//
// Under SDL's offscreen driver no window ever receives the keyboard focus;
// the window therefore starts focused there, or the "freeze when inactive"
// rule of the step would stop the game.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Console.h"
#include "core/DebugLog.h"
#include "platform/PlatformWindow.h"
#include "platform/sdl/SdlEntryDialog.h"

namespace {

bool s_VideoStarted = false;
bool s_VideoFailed = false;
// The SDL_VIDEODRIVER asked for when the subsystem was last started (or
// failed to start), "" for none; and the windows open on it.
std::string s_StartedFor;
int s_OpenWindows = 0;

const char* DriverRequested() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d ? d : "";
}

// Whether the environment names a video driver ("offscreen" for a run
// without a display that still draws).
bool DriverAskedFor(const char* name) { return std::strcmp(DriverRequested(), name) == 0; }

// Starts SDL's video subsystem on first use. A failure is reported once and
// remembered: the display queries, mouse and clipboard calls that every
// frame makes then answer as without a display instead of retrying.
//
// Without a display SDL falls back to its offscreen driver by itself; a game
// would then run on for ever with no window anyone sees. That driver is
// taken only when it was asked for: otherwise it counts as no display.
//
// SDL picks its driver once, when the subsystem starts. A process that plays
// more than one game (the game's tests, a tool reusing the runtime) may ask
// for another driver between them; while no window is open, the subsystem
// started, or failed, for the old request is let go and started afresh.
bool StartVideo() {
    if ((s_VideoStarted || s_VideoFailed) && s_OpenWindows == 0 && s_StartedFor != DriverRequested()) {
        if (s_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_VideoStarted = s_VideoFailed = false;
    }
    if (s_VideoStarted) return true;
    if (s_VideoFailed) return false;
    s_StartedFor = DriverRequested();
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_DebugLogConsole->Output("Cannot start the video subsystem: %s\n", SDL_GetError());
        s_VideoFailed = true;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0 && !DriverAskedFor("offscreen")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_DebugLogConsole->Output("Cannot start the video subsystem: no display is available\n");
        s_VideoFailed = true;
        return false;
    }
    s_VideoStarted = true;
    return true;
}

}  // namespace

bool Display_NullRequested() { return DriverAskedFor("dummy"); }

namespace {

bool IsOffscreenDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::strcmp(d, "offscreen") == 0;
}

// SDL keycodes to the runtime's virtual-key codes.
int KeyToVK(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return c;
    if (c >= SDLK_F1 && c <= SDLK_F12) return 112 + (c - SDLK_F1);
    if (c >= SDLK_F13 && c <= SDLK_F24) return 124 + (c - SDLK_F13);
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return 97 + (c - SDLK_KP_1);
    switch (c) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_PRINTSCREEN: return 44;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_LGUI: return 91;
        case SDLK_RGUI: return 92;
        case SDLK_APPLICATION: return 93;
        case SDLK_KP_0: return 96;
        case SDLK_KP_MULTIPLY: return 106;
        case SDLK_KP_PLUS: return 107;
        case SDLK_KP_MINUS: return 109;
        case SDLK_KP_PERIOD: return 110;
        case SDLK_KP_DIVIDE: return 111;
        case SDLK_NUMLOCKCLEAR: return 144;
        case SDLK_SCROLLLOCK: return 145;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        default: return 0;
    }
}

bool IsExtendedKey(SDL_Keycode c) { return c == SDLK_RALT || c == SDLK_RCTRL || c == SDLK_KP_ENTER; }

class TSdlWindow final : public IPlatformWindow {
public:
    explicit TSdlWindow(SDL_Window* w, WindowStyle style) : window(w), style(style) {
        focused = IsOffscreenDriver() || (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
        for (int i = 0; i < CURSOR_COUNT; ++i) cursors[i] = nullptr;
        ++s_OpenWindows;
    }
    ~TSdlWindow() override {
        for (SDL_Cursor* c : cursors)
            if (c) SDL_FreeCursor(c);
        SDL_DestroyWindow(window);
        --s_OpenWindows;
    }

    void SetCaption(const char* utf8) override { SDL_SetWindowTitle(window, utf8 ? utf8 : ""); }

    void SetStyle(WindowStyle s) override {
        if (s == style) return;
        if (s == WINDOW_STYLE_FULLSCREEN) {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            if (style == WINDOW_STYLE_FULLSCREEN) SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowBordered(window, s == WINDOW_STYLE_BORDERLESS ? SDL_FALSE : SDL_TRUE);
            SDL_SetWindowResizable(window, s == WINDOW_STYLE_SIZEABLE ? SDL_TRUE : SDL_FALSE);
        }
        style = s;
    }
    WindowStyle GetStyle() const override { return style; }

    void SetClientSize(int width, int height) override { SDL_SetWindowSize(window, width, height); }
    void GetClientSize(int* width, int* height) const override { SDL_GetWindowSize(window, width, height); }
    void SetPosition(int x, int y) override { SDL_SetWindowPosition(window, x, y); }
    void GetPosition(int* x, int* y) const override { SDL_GetWindowPosition(window, x, y); }
    void GetFrameSize(int* width, int* height) const override {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        *width = left + right;
        *height = top + bottom;
    }
    void SetMinMaxSize(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
        SDL_SetWindowMinimumSize(window, minWidth > 0 ? minWidth : 1, minHeight > 0 ? minHeight : 1);
        SDL_SetWindowMaximumSize(window, maxWidth > 0 ? maxWidth : 16384, maxHeight > 0 ? maxHeight : 16384);
    }
    void Show() override { SDL_ShowWindow(window); }
    bool IsShown() const override { return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0; }
    void Raise() override {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
    bool HasFocus() const override { return focused; }

    void SetCursor(WindowCursor cursor) override {
        if (cursor == CURSOR_NONE) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        static const SDL_SystemCursor kSystem[CURSOR_COUNT] = {
            SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_CROSSHAIR,
            SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
            SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_ARROW,
            SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO,
            SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_SIZEALL};
        if (cursor < 0 || cursor >= CURSOR_COUNT) return;
        if (!cursors[cursor]) cursors[cursor] = SDL_CreateSystemCursor(kSystem[cursor]);
        if (cursors[cursor]) SDL_SetCursor(cursors[cursor]);
        SDL_ShowCursor(SDL_ENABLE);
    }
    void SetMouseCapture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }
    void WarpMouse(int clientX, int clientY) override { SDL_WarpMouseInWindow(window, clientX, clientY); }

    bool PollEvent(WindowEvent* out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (EntryDialog_Route(e)) continue;
            if (Translate(e, out)) return true;
        }
        return false;
    }

    void* NativeHandle() const override { return window; }

    SDL_Window* window;

private:
    bool Translate(const SDL_Event& e, WindowEvent* out) {
        *out = WindowEvent{};
        switch (e.type) {
            case SDL_QUIT:
                out->kind = WEV_QUIT;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != SDL_GetWindowID(window)) return false;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        out->kind = WEV_QUIT;
                        return true;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (IsOffscreenDriver()) return false;
                        focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        out->kind = WEV_FOCUS;
                        out->a = focused;
                        return true;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out->kind = WEV_SIZE;
                        out->a = e.window.data1;
                        out->b = e.window.data2;
                        out->c = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) ? 1 : 0;
                        return true;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out->kind = WEV_SIZE;
                        out->c = 2;
                        return true;
                    default:
                        return false;
                }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int vk = KeyToVK(e.key.keysym);
                if (vk == 0) return false;
                out->kind = e.type == SDL_KEYDOWN ? WEV_KEYDOWN : WEV_KEYUP;
                out->a = vk;
                out->b = e.key.repeat;
                out->c = IsExtendedKey(e.key.keysym.sym);
                out->d = (e.key.keysym.mod & KMOD_ALT) || vk == 18 || vk == 121;
                return true;
            }
            case SDL_TEXTINPUT: {
                // The first code point of the UTF-8 text.
                const unsigned char* s = reinterpret_cast<const unsigned char*>(e.text.text);
                uint32_t cp = s[0];
                int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
                if (extra) cp &= 0x3F >> extra;
                for (int i = 1; i <= extra && s[i]; ++i) cp = (cp << 6) | (s[i] & 0x3F);
                out->kind = WEV_CHAR;
                out->a = static_cast<int32_t>(cp);
                return cp != 0;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out->kind = e.type == SDL_MOUSEBUTTONDOWN ? WEV_MOUSEDOWN : WEV_MOUSEUP;
                out->a = e.button.button == SDL_BUTTON_RIGHT ? 2 : e.button.button == SDL_BUTTON_MIDDLE ? 3 : 1;
                out->b = e.button.x;
                out->c = e.button.y;
                return true;
            case SDL_MOUSEMOTION:
                out->kind = WEV_MOUSEMOVE;
                out->b = e.motion.x;
                out->c = e.motion.y;
                return true;
            case SDL_MOUSEWHEEL:
                out->kind = WEV_WHEEL;
                out->a = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                return true;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
                out->kind = WEV_DEVICECHANGE;
                return true;
            default:
                return false;
        }
    }

    WindowStyle style;
    bool focused;
    SDL_Cursor* cursors[CURSOR_COUNT];
};

Uint32 StyleFlags(WindowStyle s) {
    switch (s) {
        case WINDOW_STYLE_SIZEABLE: return SDL_WINDOW_RESIZABLE;
        case WINDOW_STYLE_BORDERLESS: return SDL_WINDOW_BORDERLESS;
        case WINDOW_STYLE_FULLSCREEN: return SDL_WINDOW_FULLSCREEN_DESKTOP;
        default: return 0;
    }
}

}  // namespace

IPlatformWindow* Platform_CreateWindow(const WindowCreateParams& p) {
    if (!StartVideo()) return nullptr;
    Uint32 flags = StyleFlags(p.style) | (p.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (p.opengl) {
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The buffers of the device's back buffer, so that a frame can be
        // drawn straight into the window's own.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }
    SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p.width, p.height, flags);
    if (!w && p.opengl) {
        // No such visual: the device then draws every frame off-screen.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        w = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p.width, p.height, flags);
    }
    if (!w) {
        g_DebugLogConsole->Output("Failed to create mainwindow: %s\n", SDL_GetError());
        return nullptr;
    }
    return new TSdlWindow(w, p.style);
}

void Display_GetScreenSize(int* width, int* height) {
    SDL_DisplayMode m;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &m) == 0) {
        *width = m.w;
        *height = m.h;
    } else {
        *width = 1024;
        *height = 768;
    }
}

namespace {
// A desktop of 24 colour bits is a 32-bit desktop with an unused byte.
int ModeBits(Uint32 format) {
    int bits = SDL_BITSPERPIXEL(format);
    return bits == 24 ? 32 : bits;
}
}  // namespace

bool Display_GetCurrentMode(DisplayMode* mode) {
    SDL_DisplayMode m;
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    *mode = DisplayMode{m.w, m.h, ModeBits(m.format), m.refresh_rate};
    return true;
}

int Display_GetModeCount() { return StartVideo() ? SDL_GetNumDisplayModes(0) : 0; }

bool Display_GetMode(int index, DisplayMode* mode) {
    SDL_DisplayMode m;
    if (!StartVideo() || SDL_GetDisplayMode(0, index, &m) != 0) return false;
    *mode = DisplayMode{m.w, m.h, ModeBits(m.format), m.refresh_rate};
    return true;
}

int Display_GetCount() { return StartVideo() ? SDL_GetNumVideoDisplays() : 0; }

bool Display_GetUsableBounds(int display, int* x, int* y, int* width, int* height) {
    SDL_Rect r;
    if (!StartVideo() || SDL_GetDisplayUsableBounds(display, &r) != 0) return false;
    *x = r.x;
    *y = r.y;
    *width = r.w;
    *height = r.h;
    return true;
}

bool Display_ChangeMode(const DisplayMode& request, bool test) {
    // The runtime never switches the desktop's mode on this platform: full
    // screen uses the desktop size. A request is granted when the current
    // mode already matches it or, for a test, when some listed mode does.
    DisplayMode cur;
    if (!Display_GetCurrentMode(&cur)) return false;
    auto matches = [&](const DisplayMode& m) {
        return (request.width <= 0 || request.width == m.width) &&
               (request.height <= 0 || request.height == m.height) &&
               (request.bitsPerPixel <= 0 || request.bitsPerPixel == m.bitsPerPixel) &&
               (request.refreshRate <= 0 || request.refreshRate == m.refreshRate);
    };
    if (matches(cur)) return true;
    if (!test) return false;
    int n = Display_GetModeCount();
    for (int i = 0; i < n; ++i) {
        DisplayMode m;
        if (Display_GetMode(i, &m) && matches(m)) return true;
    }
    return false;
}

void Display_GetGlobalMouse(int* x, int* y) {
    *x = *y = 0;
    if (StartVideo()) SDL_GetGlobalMouseState(x, y);
}

void Display_SetGlobalMouse(int x, int y) {
    if (StartVideo()) SDL_WarpMouseGlobal(x, y);
}

bool Clipboard_HasText() { return StartVideo() && SDL_HasClipboardText(); }

char* Clipboard_GetText() {
    if (!StartVideo() || !SDL_HasClipboardText()) return nullptr;
    char* sdl = SDL_GetClipboardText();
    if (!sdl) return nullptr;
    char* copy = strdup(sdl);
    SDL_free(sdl);
    return copy;
}

bool Clipboard_SetText(const char* utf8) { return StartVideo() && SDL_SetClipboardText(utf8 ? utf8 : "") == 0; }
