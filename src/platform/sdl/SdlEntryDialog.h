// The runtime's own entry dialog in the game window, between the threads
// that ask and the game thread that draws.
//
// A call on the game thread (the modal built-ins) runs a small loop of its
// own: it pumps the window's events into the panel and shows the panel over
// a plain backdrop until it is answered. A call from any other thread (the
// asynchronous dialogs) never touches the GL context: it hands its request
// to the game thread and waits; the game thread opens the oldest request's
// panel, routes the window's keys to it from the event pump and lays it over
// every frame at present, and wakes the asker with the answer.
#pragma once

#include <cstdint>
#include <string>

union SDL_Event;

// What shows a panel in the window: the game window's graphics device.
class IEntrySurface {
public:
    virtual ~IEntrySurface() = default;
    // The window's size in pixels.
    virtual void DrawableSize(int* width, int* height) = 0;
    // Lays the panel's pixels (0xAARRGGBB, rows top first) centred over
    // what the window's back buffer holds; called during the present.
    virtual void DrawPanel(const uint32_t* pixels, int width, int height) = 0;
    // Shows the panel over a plain backdrop at once (the modal loop), the
    // game's frame left as it is.
    virtual void ShowPanelAlone(const uint32_t* pixels, int width, int height) = 0;
};

// The device of the game window comes and goes on the game thread; going,
// it answers every waiting request with Cancel.
void EntryDialog_Attach(IEntrySurface* surface);
void EntryDialog_Detach(IEntrySurface* surface);
// At present: the open asynchronous panel, if any, drawn through `surface`.
void EntryDialog_DrawOpen(IEntrySurface* surface);
// The window's event pump: true when the event went to an open panel (the
// game does not see it).
bool EntryDialog_Route(const SDL_Event& event);

// Whether a panel is in the window or a request waits for one.
bool EntryDialog_IsOpen();

// Asks for a line of text, or for a login (`second` then the password);
// true for OK. False at once, as a Cancel, when there is no game window.
bool EntryDialog_Ask(const char* caption, const char* prompt, const char* first, const char* second, bool login,
                     std::string* firstOut, std::string* secondOut);
