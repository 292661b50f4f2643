#include "platform/sdl/SdlEntryDialog.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/EntryPanel.h"

namespace {
// An asked request waiting for the game thread. It lives on the asker's
// stack; the game thread makes and uses its panel, and the asker reads the
// answer once `done` is set, all under g_Lock.
struct EntryRequest {
    std::string caption, prompt, first, second;
    bool login;
    std::unique_ptr<TEntryPanel> panel;
    bool done = false, ok = false;
    std::string firstOut, secondOut;
};

std::mutex g_Lock;
std::condition_variable g_Answered;
IEntrySurface* g_Surface = nullptr;
std::thread::id g_GameThread;
std::deque<EntryRequest*> g_Waiting;  // oldest first; the front one is open
TEntryPanel* g_Modal = nullptr;       // the game thread's own panel, over all others

// The panel the window's input goes to; the oldest waiting request's panel
// is made when it is first needed (game thread, lock held).
TEntryPanel* OpenPanel() {
    if (g_Modal) return g_Modal;
    if (g_Waiting.empty()) return nullptr;
    EntryRequest* r = g_Waiting.front();
    if (!r->panel) {
        r->panel = std::make_unique<TEntryPanel>(r->caption.c_str(), r->prompt.c_str(), r->first.c_str(),
                                                 r->second.c_str(), r->login);
        SDL_StartTextInput();
    }
    return r->panel.get();
}

// Answered asynchronous panels wake their askers (lock held).
void Settle() {
    while (!g_Waiting.empty() && g_Waiting.front()->panel && g_Waiting.front()->panel->State() != ENTRY_OPEN) {
        EntryRequest* r = g_Waiting.front();
        r->ok = r->panel->State() == ENTRY_OK;
        r->firstOut = r->panel->Field(0);
        r->secondOut = r->panel->Field(1);
        r->done = true;
        g_Waiting.pop_front();
        g_Answered.notify_all();
    }
}

// A click's point in the panel's image: the panel is centred in the window's
// pixels, which a high-density display makes larger than its coordinates.
bool PanelPoint(const TEntryPanel& panel, const SDL_MouseButtonEvent& b, int* x, int* y) {
    SDL_Window* window = SDL_GetWindowFromID(b.windowID);
    if (!window || !g_Surface) return false;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    g_Surface->DrawableSize(&dw, &dh);
    const int px = ww > 0 ? b.x * dw / ww : b.x, py = wh > 0 ? b.y * dh / wh : b.y;
    *x = px - (dw - panel.Width()) / 2;
    *y = py - (dh - panel.Height()) / 2;
    return *x >= 0 && *y >= 0 && *x < panel.Width() && *y < panel.Height();
}

// Key releases pass to the game, so that a key held when the panel opened
// is not left pressed there.
bool RouteLocked(const SDL_Event& e) {
    TEntryPanel* panel = OpenPanel();
    if (!panel) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: panel->Key(ENTRY_KEY_BACKSPACE); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: panel->Key(ENTRY_KEY_ENTER); break;
                case SDLK_ESCAPE: panel->Key(ENTRY_KEY_ESCAPE); break;
                case SDLK_TAB: panel->Key(ENTRY_KEY_TAB); break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT: panel->Type(e.text.text); break;
        case SDL_TEXTEDITING: break;
        case SDL_MOUSEBUTTONDOWN: {
            int x = 0, y = 0;
            if (!PanelPoint(*panel, e.button, &x, &y)) return false;
            if (e.button.button == SDL_BUTTON_LEFT) panel->Click(x, y);
            break;
        }
        default: return false;
    }
    Settle();
    return true;
}

bool IsQuit(const SDL_Event& e) {
    return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// The modal form, on the game thread: the panel alone in the window until it
// is answered. Events that are not the panel's are kept for the game, and a
// request to close the window cancels the panel and reaches the game after.
void RunModal(TEntryPanel& panel) {
    std::vector<SDL_Event> kept;
    const bool typing = SDL_IsTextInputActive();
    SDL_StartTextInput();
    while (panel.State() == ENTRY_OPEN) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (EntryDialog_Route(e)) continue;
            if (IsQuit(e)) panel.Key(ENTRY_KEY_ESCAPE);
            kept.push_back(e);
        }
        {
            std::lock_guard<std::mutex> l(g_Lock);
            if (!g_Surface) panel.Key(ENTRY_KEY_ESCAPE);
            if (panel.State() != ENTRY_OPEN) break;
            g_Surface->ShowPanelAlone(panel.Image().data(), panel.Width(), panel.Height());
        }
        SDL_WaitEventTimeout(nullptr, 50);
    }
    if (!typing) SDL_StopTextInput();
    for (SDL_Event& e : kept) SDL_PushEvent(&e);
}
}  // namespace

void EntryDialog_Attach(IEntrySurface* surface) {
    std::lock_guard<std::mutex> l(g_Lock);
    g_Surface = surface;
    g_GameThread = std::this_thread::get_id();
}

void EntryDialog_Detach(IEntrySurface* surface) {
    std::lock_guard<std::mutex> l(g_Lock);
    if (g_Surface != surface) return;
    g_Surface = nullptr;
    for (EntryRequest* r : g_Waiting) r->done = true;
    g_Waiting.clear();
    g_Answered.notify_all();
}

void EntryDialog_DrawOpen(IEntrySurface* surface) {
    std::lock_guard<std::mutex> l(g_Lock);
    if (g_Modal || surface != g_Surface) return;
    if (TEntryPanel* panel = OpenPanel()) surface->DrawPanel(panel->Image().data(), panel->Width(), panel->Height());
}

bool EntryDialog_Route(const SDL_Event& event) {
    std::lock_guard<std::mutex> l(g_Lock);
    if (std::this_thread::get_id() != g_GameThread) return false;
    return RouteLocked(event);
}

bool EntryDialog_IsOpen() {
    std::lock_guard<std::mutex> l(g_Lock);
    return g_Modal || !g_Waiting.empty();
}

bool EntryDialog_Ask(const char* caption, const char* prompt, const char* first, const char* second, bool login,
                     std::string* firstOut, std::string* secondOut) {
    std::unique_lock<std::mutex> l(g_Lock);
    if (!g_Surface) return false;
    if (std::this_thread::get_id() == g_GameThread) {
        TEntryPanel panel(caption, prompt, first, second, login);
        TEntryPanel* outer = g_Modal;
        g_Modal = &panel;
        l.unlock();
        RunModal(panel);
        l.lock();
        g_Modal = outer;
        if (panel.State() != ENTRY_OK) return false;
        *firstOut = panel.Field(0);
        if (secondOut) *secondOut = panel.Field(1);
        return true;
    }
    EntryRequest r{caption ? caption : "", prompt ? prompt : "", first ? first : "", second ? second : "", login};
    g_Waiting.push_back(&r);
    g_Answered.wait(l, [&] { return r.done; });
    if (!r.ok) return false;
    *firstOut = r.firstOut;
    if (secondOut) *secondOut = r.secondOut;
    return true;
}
