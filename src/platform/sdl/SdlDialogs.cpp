// Dialogs on the desktop: SDL's message boxes for messages, questions and
// the error report; the desktop's entry dialog (zenity) for text and login
// input, run as a program with its arguments as a vector (no shell), and
// where there is none the runtime's own entry panel in the game window.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/DialogProvider.h"
#include "platform/Process.h"
#include "platform/sdl/SdlEntryDialog.h"

namespace {
bool HaveDesktop() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// The button the player pressed, or -1 when no box could be shown.
int Box(Uint32 flags, const char* caption, const char* text, const std::vector<SDL_MessageBoxButtonData>& buttons) {
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.title = caption ? caption : "";
    data.message = text ? text : "";
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
    return pressed;
}

void HeadlessMessage(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
}
bool HeadlessQuestion(const char*, const char*) { return false; }
bool HeadlessInput(const char*, const char*, const char*, std::string*) { return false; }
bool HeadlessLogin(const char*, const char*, const char*, std::string*, std::string*) { return false; }
int HeadlessError(const char* text, bool canIgnore) {
    std::fprintf(stderr, "%s\n", text ? text : "");
    return canIgnore ? 0 : 1;
}

void DesktopMessage(const char* caption, const char* text) {
    if (Box(SDL_MESSAGEBOX_INFORMATION, caption, text, {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"}}) < 0)
        HeadlessMessage(caption, text);
}
bool DesktopQuestion(const char* caption, const char* text) {
    return Box(SDL_MESSAGEBOX_INFORMATION, caption, text,
               {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}, {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"}}) == 1;
}

// Whether the desktop has its entry dialog: a desktop session and the
// program on the search path.
bool HaveZenity() {
    static const bool found = [] {
        const char* path = std::getenv("PATH");
        if (!HaveDesktop() || !path) return false;
        for (const char* p = path;;) {
            const char* end = p;
            while (*end && *end != ':') ++end;
            const std::string file = (end == p ? std::string(".") : std::string(p, end)) + "/zenity";
            if (access(file.c_str(), X_OK) == 0) return true;
            if (!*end) return false;
            p = end + 1;
        }
    }();
    return found;
}

bool Zenity(std::vector<std::string> argv, std::string* out) {
    int code = -1;
    if (!Platform_Spawn(argv, nullptr, true, nullptr, out, &code) || code != 0) return false;
    while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
    return true;
}

// Whether a player sees the game window: SDL's offscreen and dummy drivers
// draw for no one, and a panel there would wait for ever.
bool WindowIsSeen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool WindowInput(const char* caption, const char* prompt, const char* initial, std::string* answer) {
    return EntryDialog_Ask(caption, prompt, initial, nullptr, false, answer, nullptr);
}

bool WindowLogin(const char*, const char* user, const char* password, std::string* userOut, std::string* passwordOut) {
    return EntryDialog_Ask("Login", nullptr, user, password, true, userOut, passwordOut);
}

bool DesktopInput(const char* caption, const char* prompt, const char* initial, std::string* answer) {
    if (!HaveZenity()) return WindowIsSeen() && WindowInput(caption, prompt, initial, answer);
    return Zenity({"zenity", "--entry", std::string("--title=") + (caption ? caption : ""),
                   std::string("--text=") + (prompt ? prompt : ""), std::string("--entry-text=") + (initial ? initial : "")},
                  answer);
}

bool DesktopLogin(const char* caption, const char* user, const char* password, std::string* userOut,
                  std::string* passwordOut) {
    if (!HaveZenity()) return WindowIsSeen() && WindowLogin(caption, user, password, userOut, passwordOut);
    std::string out;
    // Separated by a character no typed field holds.
    if (!Zenity({"zenity", "--forms", "--title=Login", std::string("--text=") + (caption ? caption : ""),
                 "--separator=\x1f", "--add-entry=Username", "--add-password=Password"},
                &out))
        return false;
    const size_t cut = out.find('\x1f');
    *userOut = out.substr(0, cut);
    *passwordOut = cut == std::string::npos ? "" : out.substr(cut + 1);
    (void)user;
    (void)password;
    return true;
}

int DesktopError(const char* text, bool canIgnore) {
    for (;;) {
        std::vector<SDL_MessageBoxButtonData> buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 3, "Abort"}};
        if (canIgnore) buttons.push_back({0, 4, "Ignore"});
        buttons.push_back({0, 1063, "Copy"});
        const int pressed = Box(SDL_MESSAGEBOX_ERROR, "Code Error", text, buttons);
        if (pressed < 0) return HeadlessError(text, canIgnore);
        if (pressed == 3) return 1;
        if (pressed == 4) return 0;
        if (text) SDL_SetClipboardText(text);
    }
}
}  // namespace

DialogProvider g_DialogProvider = Platform_HeadlessDialogs();

DialogProvider Platform_HeadlessDialogs() {
    return {HeadlessMessage, HeadlessQuestion, HeadlessInput, HeadlessLogin, HeadlessError};
}

DialogProvider Platform_DesktopDialogs() {
    return {DesktopMessage, DesktopQuestion, DesktopInput, DesktopLogin, DesktopError};
}

DialogProvider Platform_WindowDialogs() {
    return {DesktopMessage, DesktopQuestion, WindowInput, WindowLogin, DesktopError};
}

void Platform_ShowOutOfMemory() {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Memory Error", "Out of Memory!", nullptr);
}
