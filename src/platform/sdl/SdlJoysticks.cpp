#include <SDL2/SDL.h>

#include <cstring>
#include <map>

#include "platform/Joysticks.h"

namespace {
struct OpenDevice {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
};
std::map<SDL_JoystickID, OpenDevice> s_Devices;
bool s_Started = false;

void Close(OpenDevice& d) {
    if (d.controller)
        SDL_GameControllerClose(d.controller);
    else if (d.joystick)
        SDL_JoystickClose(d.joystick);
    d = OpenDevice{};
}

OpenDevice* Find(int32_t id) {
    auto it = s_Devices.find(id);
    return it == s_Devices.end() ? nullptr : &it->second;
}

// The open device of a device index, opened now when it is not yet.
OpenDevice* OpenIndex(int index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0) return nullptr;
    if (OpenDevice* open = Find(id)) return open;
    OpenDevice d;
    if (SDL_IsGameController(index)) {
        d.controller = SDL_GameControllerOpen(index);
        if (d.controller) d.joystick = SDL_GameControllerGetJoystick(d.controller);
    }
    if (!d.joystick) d.joystick = SDL_JoystickOpen(index);
    if (!d.joystick) return nullptr;
    return &(s_Devices[id] = d);
}

uint32_t PovOf(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return 65535;
    }
}
}  // namespace

bool PlatformJoy_Start() {
    if (s_Started) return true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return false;
    s_Started = true;
    return true;
}

void PlatformJoy_Stop() {
    if (!s_Started) return;
    for (auto& [id, d] : s_Devices) Close(d);
    s_Devices.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    s_Started = false;
}

void PlatformJoy_Enumerate(std::vector<PlatformJoystickInfo>* devices) {
    devices->clear();
    if (!s_Started) return;
    SDL_JoystickUpdate();
    std::map<SDL_JoystickID, bool> attached;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0) continue;
        attached[id] = true;
        OpenIndex(i);
    }
    for (auto it = s_Devices.begin(); it != s_Devices.end();) {
        if (!attached.count(it->first) || !SDL_JoystickGetAttached(it->second.joystick)) {
            Close(it->second);
            it = s_Devices.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, d] : s_Devices) {
        PlatformJoystickInfo info{};
        info.id = id;
        const SDL_JoystickGUID guid = SDL_JoystickGetGUID(d.joystick);
        std::memcpy(info.guid, guid.data, 16);
        const char* name = d.controller ? SDL_GameControllerName(d.controller) : SDL_JoystickName(d.joystick);
        std::strncpy(info.name, name ? name : "", sizeof info.name - 1);
        info.isController = d.controller != nullptr;
        info.buttons = SDL_JoystickNumButtons(d.joystick);
        info.axes = SDL_JoystickNumAxes(d.joystick);
        info.hats = SDL_JoystickNumHats(d.joystick);
        devices->push_back(info);
    }
}

void PlatformJoy_Update() {
    if (s_Started) SDL_JoystickUpdate();
}

bool PlatformJoy_ReadController(int32_t id, PlatformControllerState* s) {
    OpenDevice* d = Find(id);
    if (!d || !d->controller || !SDL_GameControllerGetAttached(d->controller)) return false;
    SDL_GameController* c = d->controller;
    static const SDL_GameControllerButton kBits[16] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT,   SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,   SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_A,            SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y};
    s->buttons = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (kBits[bit] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, kBits[bit]))
            s->buttons |= static_cast<uint16_t>(1u << bit);
    auto trigger = [&](SDL_GameControllerAxis a) {
        int v = SDL_GameControllerGetAxis(c, a);
        return static_cast<uint8_t>(v <= 0 ? 0 : v * 255 / 32767);
    };
    // The system's vertical stick axes grow downwards; the layout's upwards.
    auto up = [&](SDL_GameControllerAxis a) {
        int v = -static_cast<int>(SDL_GameControllerGetAxis(c, a));
        return static_cast<int16_t>(v > 32767 ? 32767 : v);
    };
    s->leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s->rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s->leftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    s->leftY = up(SDL_CONTROLLER_AXIS_LEFTY);
    s->rightX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    s->rightY = up(SDL_CONTROLLER_AXIS_RIGHTY);
    return true;
}

bool PlatformJoy_ReadRaw(int32_t id, float* buttons, int buttonCount, float* axes, int axisCount, int* hats,
                         int hatCount) {
    OpenDevice* d = Find(id);
    if (!d || !SDL_JoystickGetAttached(d->joystick)) return false;
    for (int i = 0; i < buttonCount; ++i) buttons[i] = SDL_JoystickGetButton(d->joystick, i) ? 1.0f : 0.0f;
    for (int i = 0; i < axisCount; ++i) {
        float v = SDL_JoystickGetAxis(d->joystick, i) / 32767.0f;
        axes[i] = v < -1.0f ? -1.0f : v;
    }
    for (int i = 0; i < hatCount; ++i) hats[i] = SDL_JoystickGetHat(d->joystick, i) & 0xF;
    return true;
}

void PlatformJoy_SetRumble(int32_t id, uint16_t low, uint16_t high) {
    OpenDevice* d = Find(id);
    if (d && d->joystick) SDL_JoystickRumble(d->joystick, low, high, 1000);
}

bool PlatformJoy_ReadLegacy(int number, PlatformLegacyJoystick* out) {
    if (!PlatformJoy_Start()) return false;
    SDL_JoystickUpdate();
    if (number < 0 || number >= SDL_NumJoysticks()) return false;
    OpenDevice* d = OpenIndex(number);
    if (!d || !SDL_JoystickGetAttached(d->joystick)) return false;
    SDL_Joystick* j = d->joystick;
    *out = PlatformLegacyJoystick{};
    const char* name = SDL_JoystickName(j);
    std::strncpy(out->name, name ? name : "", sizeof out->name - 1);
    out->axes = SDL_JoystickNumAxes(j);
    out->buttons = SDL_JoystickNumButtons(j);
    out->hats = SDL_JoystickNumHats(j);
    for (int i = 0; i < 6 && i < out->axes; ++i)
        out->axis[i] = static_cast<uint32_t>(SDL_JoystickGetAxis(j, i) + 32768);
    for (int i = 0; i < 32 && i < out->buttons; ++i)
        if (SDL_JoystickGetButton(j, i)) out->buttonBits |= 1u << i;
    out->pov = out->hats > 0 ? PovOf(SDL_JoystickGetHat(j, 0)) : 65535;
    return true;
}
