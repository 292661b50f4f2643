// The runtime's own entry dialog, for text, number and login input where
// the desktop has no entry dialog of its own: a caption bar, a prompt, one
// edit line (or a user name and a password line, the password shown as
// '*') and OK / Cancel. The panel keeps the typed text and draws itself
// into a pixel image of its own; the window's present lays that image over
// the game's frame. It knows no window system: the caller feeds it typed
// text, keys and clicks in the image's coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum EntryPanelKey : int { ENTRY_KEY_BACKSPACE, ENTRY_KEY_ENTER, ENTRY_KEY_ESCAPE, ENTRY_KEY_TAB };
enum EntryPanelState : int { ENTRY_OPEN, ENTRY_OK, ENTRY_CANCELLED };

// A field holds at most this many bytes (the answer buffer less its
// terminator); typing past it is ignored whole code points at a time.
constexpr size_t ENTRY_FIELD_BYTES = 8193;

class TEntryPanel {
public:
    // For a login, `first` and `second` are the user name and password
    // defaults and the caption bar says "Login"; else `first` is the default
    // text and `second` is unused.
    TEntryPanel(const char* caption, const char* prompt, const char* first, const char* second, bool login);

    // Typed UTF-8 text goes into the focused field (control characters are
    // dropped).
    void Type(const char* utf8);
    void Key(EntryPanelKey key);
    // A click at a point of the image: the buttons answer, a field takes the focus.
    void Click(int x, int y);

    EntryPanelState State() const { return state; }
    const std::string& Field(int index) const { return fields[index & 1]; }
    int Focus() const { return focus; }
    bool IsLogin() const { return login; }

    int Width() const { return width; }
    int Height() const { return height; }
    // The panel's pixels, 0xAARRGGBB rows top first, Width() x Height();
    // redrawn only after a change.
    const std::vector<uint32_t>& Image();

private:
    struct Box {
        int x, y, w, h;
        bool Holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };
    void Layout();
    void Draw();

    std::string caption;
    std::vector<std::string> promptLines;
    std::string fields[2];
    bool login;
    int focus = 0;
    EntryPanelState state = ENTRY_OPEN;
    int width = 0, height = 0;
    Box edit[2] = {}, ok = {}, cancel = {};
    int promptTop = 0, labelWidth = 0;
    std::vector<uint32_t> pixels;
    bool dirty = true;
};
