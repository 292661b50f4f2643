#include <SDL2/SDL.h>

#include "platform/Keyboard.h"

namespace {
// Virtual-key codes to SDL keycodes: the letters, digits and function keys
// follow from their ranges, the rest from this table.
struct VkKey {
    int vk;
    SDL_Keycode key;
};
constexpr VkKey kTable[] = {
    {8, SDLK_BACKSPACE}, {9, SDLK_TAB},       {13, SDLK_RETURN},     {16, SDLK_LSHIFT},
    {17, SDLK_LCTRL},    {18, SDLK_LALT},     {19, SDLK_PAUSE},      {20, SDLK_CAPSLOCK},
    {27, SDLK_ESCAPE},   {32, SDLK_SPACE},    {33, SDLK_PAGEUP},     {34, SDLK_PAGEDOWN},
    {35, SDLK_END},      {36, SDLK_HOME},     {37, SDLK_LEFT},       {38, SDLK_UP},
    {39, SDLK_RIGHT},    {40, SDLK_DOWN},     {45, SDLK_INSERT},     {46, SDLK_DELETE},
    {96, SDLK_KP_0},     {106, SDLK_KP_MULTIPLY}, {107, SDLK_KP_PLUS}, {109, SDLK_KP_MINUS},
    {110, SDLK_KP_PERIOD}, {111, SDLK_KP_DIVIDE}, {144, SDLK_NUMLOCKCLEAR}, {145, SDLK_SCROLLLOCK},
    {0xA0, SDLK_LSHIFT}, {0xA1, SDLK_RSHIFT}, {0xA2, SDLK_LCTRL},    {0xA3, SDLK_RCTRL},
    {0xA4, SDLK_LALT},   {0xA5, SDLK_RALT},
};

SDL_Keycode VkToKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    if (vk >= 112 && vk <= 123) return SDLK_F1 + (vk - 112);
    if (vk >= 97 && vk <= 105) return SDLK_KP_1 + (vk - 97);
    for (const VkKey& e : kTable)
        if (e.vk == vk) return e.key;
    return SDLK_UNKNOWN;
}

bool ScancodeDown(SDL_Scancode s) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return state && s >= 0 && s < count && state[s];
}
}  // namespace

bool Platform_IsKeyDown(int vk) {
    switch (vk) {
        case 16:
            return ScancodeDown(SDL_SCANCODE_LSHIFT) || ScancodeDown(SDL_SCANCODE_RSHIFT);
        case 17:
            return ScancodeDown(SDL_SCANCODE_LCTRL) || ScancodeDown(SDL_SCANCODE_RCTRL);
        case 18:
            return ScancodeDown(SDL_SCANCODE_LALT) || ScancodeDown(SDL_SCANCODE_RALT);
        default:
            break;
    }
    SDL_Keycode key = VkToKey(vk);
    return key != SDLK_UNKNOWN && ScancodeDown(SDL_GetScancodeFromKey(key));
}

bool Platform_GetNumLock() { return (SDL_GetModState() & KMOD_NUM) != 0; }

void Platform_SetNumLock(bool on) {
    SDL_Keymod mod = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

void Platform_SendKey(int vk, bool up) {
    SDL_Keycode key = VkToKey(vk);
    if (key == SDLK_UNKNOWN) return;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event e{};
    e.type = up ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.state = up ? SDL_RELEASED : SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_Window* focus = SDL_GetKeyboardFocus();
    e.key.windowID = focus ? SDL_GetWindowID(focus) : 0;
    SDL_PushEvent(&e);
}
