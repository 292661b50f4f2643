#include "input/Gamepads.h"

#include <cstring>
#include <vector>

#include "core/Console.h"
#include "input/Gamepad.h"
#include "input/GamepadMapping.h"
#include "files/IoHooks.h"
#include "platform/Joysticks.h"

namespace {
constexpr int STANDARD_SLOTS = 4;
constexpr int OTHER_SLOTS = 8;
constexpr int MAX_OBJECTS = 255;

struct OtherDevice {
    int32_t id;
    Gamepad* pad;  // null when every slot was taken
    GamepadMapping* mapping;
    int buttons, axes, hats;
};

bool s_Loaded = false;
bool s_ReportedMissing = false;
bool s_OtherOff = false;
int32_t s_StandardIds[STANDARD_SLOTS] = {-1, -1, -1, -1};
Gamepad* s_OtherPads[OTHER_SLOTS] = {};
std::vector<Gamepad*> s_FreePads;  // top of the stack at the back
std::vector<OtherDevice> s_Others;

bool StandardEnabled() { return s_Loaded && (g_IoFeatureMask() & 4) != 0; }

void Disconnect(Gamepad* pad) {
    pad->SetDescription("");
    pad->SetConnected(false);
}

float RawValue(const GamepadElement& e, const std::vector<float>& buttons, const std::vector<float>& axes,
               const std::vector<int>& hats, bool asButton, std::vector<bool>* usedButtons,
               std::vector<bool>* usedAxes) {
    switch (e.kind) {
        case GAMEPAD_AXIS:
            if (e.index < 0 || e.index >= static_cast<int>(axes.size())) return 0;
            if (asButton) return (axes[e.index] + 1) * 0.5f;
            (*usedAxes)[e.index] = true;
            return axes[e.index];
        case GAMEPAD_BUTTON:
            if (e.index < 0 || e.index >= static_cast<int>(buttons.size())) return 0;
            if (asButton) (*usedButtons)[e.index] = true;
            return buttons[e.index];
        case GAMEPAD_HAT:
            if (e.index < 0 || e.index >= static_cast<int>(hats.size())) return 0;
            return (hats[e.index] & e.hatMask) ? 1.0f : 0.0f;
        default:
            return 0;
    }
}

// Rearranges a mapped device into the standard layout: button slots 0..15
// take elements 0..15, slot 16 the back element, axes 0..3 the sticks; the
// raw controls no element used follow in raw order.
void ApplyMapping(Gamepad* pad, const GamepadMapping* m, const std::vector<float>& buttons,
                  const std::vector<float>& axes, const std::vector<int>& hats) {
    std::vector<bool> usedButtons(buttons.size()), usedAxes(axes.size());
    std::vector<float> outButtons(17), outAxes(4);
    for (int i = 0; i < 16; ++i)
        outButtons[i] = RawValue(m->elements[i], buttons, axes, hats, true, &usedButtons, &usedAxes);
    outButtons[16] = RawValue(m->elements[20], buttons, axes, hats, true, &usedButtons, &usedAxes);
    for (int i = 0; i < 4; ++i)
        outAxes[i] = RawValue(m->elements[16 + i], buttons, axes, hats, false, &usedButtons, &usedAxes);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!usedButtons[i]) outButtons.push_back(buttons[i]);
    for (size_t i = 0; i < axes.size(); ++i)
        if (!usedAxes[i]) outAxes.push_back(axes[i]);
    pad->Resize(static_cast<int>(outButtons.size()), static_cast<int>(outAxes.size()));
    pad->SetValues(outButtons.data(), outAxes.data());
}

void UpdateOther(OtherDevice& d) {
    std::vector<float> buttons(d.buttons), axes(d.axes);
    std::vector<int> hats(d.hats);
    if (!PlatformJoy_ReadRaw(d.id, buttons.data(), d.buttons, axes.data(), d.axes, hats.data(), d.hats)) {
        if (d.pad) d.pad->SetConnected(false);
        return;
    }
    if (!d.pad) return;
    if (d.mapping) {
        ApplyMapping(d.pad, d.mapping, buttons, axes, hats);
    } else {
        std::vector<float> out = buttons;
        for (int h : hats)
            for (int mask : {1, 2, 4, 8}) out.push_back((h & mask) ? 1.0f : 0.0f);
        d.pad->Resize(static_cast<int>(out.size()), d.axes);
        d.pad->SetValues(out.data(), axes.data());
    }
    d.pad->SetConnected(true);
}

// The device's controls, first buttons, then axes, then hats, kept to the
// first 255.
void LimitObjects(PlatformJoystickInfo& info) {
    int left = MAX_OBJECTS;
    auto take = [&](int& n) {
        if (n > left) n = left;
        if (n < 0) n = 0;
        left -= n;
    };
    take(info.buttons);
    take(info.axes);
    take(info.hats);
}

// A table left by an earlier run is freed before a new one is made.
void FreeTable() {
    for (int i = 0; i < g_GamepadCount; ++i) {
        delete g_Gamepads[i];
        g_Gamepads[i] = nullptr;
    }
    g_GamepadCount = 0;
    for (Gamepad*& p : s_OtherPads) p = nullptr;
    s_FreePads.clear();
    s_Others.clear();
    for (int32_t& id : s_StandardIds) id = -1;
}
}  // namespace

void XInput_Load() { s_Loaded = PlatformJoy_Start(); }
bool XInput_IsLoaded() { return s_Loaded; }

void XInput_ReportMissing() {
    if (s_Loaded || s_ReportedMissing) return;
    s_ReportedMissing = true;
    g_DebugConsole->Output("!!!!! %s not found. Gamepad support disabled", "SDL joystick subsystem");
}

void Gamepads_Init(bool otherDevicesOff) {
    FreeTable();
    s_OtherOff = otherDevicesOff;
    Gamepads_SetCount(STANDARD_SLOTS + (otherDevicesOff ? 0 : OTHER_SLOTS));
    for (int i = 0; i < STANDARD_SLOTS; ++i) {
        g_Gamepads[i] = new Gamepad(16, 4);
        s_StandardIds[i] = -1;
    }
    s_FreePads.clear();
    s_Others.clear();
    if (!otherDevicesOff) {
        for (int i = 0; i < OTHER_SLOTS; ++i) {
            s_OtherPads[i] = new Gamepad(128, 40);
            g_Gamepads[STANDARD_SLOTS + i] = s_OtherPads[i];
        }
        for (int i = OTHER_SLOTS - 1; i >= 0; --i) s_FreePads.push_back(s_OtherPads[i]);
    }
    Gamepads_Enumerate();
}

void Gamepads_Shutdown() {
    FreeTable();
    PlatformJoy_Stop();
    s_Loaded = false;
}

void Gamepads_Enumerate() {
    if (g_GamepadCount < STANDARD_SLOTS) return;
    std::vector<PlatformJoystickInfo> devices;
    PlatformJoy_Enumerate(&devices);
    auto present = [&](int32_t id, bool controller) {
        for (const auto& d : devices)
            if (d.id == id && d.isController == controller) return true;
        return false;
    };

    if (StandardEnabled()) {
        for (int slot = 0; slot < STANDARD_SLOTS; ++slot) {
            if (s_StandardIds[slot] >= 0 && !present(s_StandardIds[slot], true)) {
                s_StandardIds[slot] = -1;
                Disconnect(g_Gamepads[slot]);
            }
        }
        for (const auto& d : devices) {
            if (!d.isController) continue;
            bool known = false;
            for (int32_t id : s_StandardIds) known = known || id == d.id;
            if (known) continue;
            for (int slot = 0; slot < STANDARD_SLOTS; ++slot) {
                if (s_StandardIds[slot] >= 0) continue;
                s_StandardIds[slot] = d.id;
                g_Gamepads[slot]->SetConnected(true);
                g_Gamepads[slot]->SetDescription(d.name);
                break;
            }
        }
    }

    if (s_OtherOff) return;
    for (auto it = s_Others.begin(); it != s_Others.end();) {
        if (present(it->id, false)) {
            ++it;
            continue;
        }
        if (it->pad) {
            Disconnect(it->pad);
            s_FreePads.push_back(it->pad);
        }
        it = s_Others.erase(it);
    }
    for (auto d : devices) {
        if (d.isController) continue;
        bool known = false;
        for (const auto& o : s_Others) known = known || o.id == d.id;
        if (known) continue;
        LimitObjects(d);
        OtherDevice o{d.id, nullptr, GamepadMapping_FindByGuid(d.guid), d.buttons, d.axes, d.hats};
        if (!s_FreePads.empty()) {
            o.pad = s_FreePads.back();
            s_FreePads.pop_back();
            o.pad->SetDescription(o.mapping ? o.mapping->name : d.name);
            o.pad->SetConnected(true);
        }
        s_Others.push_back(o);
    }
}

void Gamepads_Update() {
    if (g_GamepadCount < STANDARD_SLOTS) return;
    PlatformJoy_Update();
    if (!s_OtherOff)
        for (OtherDevice& d : s_Others) UpdateOther(d);
    if (!StandardEnabled() || !g_IoWindowActive()) return;
    for (int slot = 0; slot < STANDARD_SLOTS; ++slot) {
        Gamepad* pad = g_Gamepads[slot];
        if (!pad->connected || s_StandardIds[slot] < 0) continue;
        PlatformControllerState s{};
        if (!PlatformJoy_ReadController(s_StandardIds[slot], &s)) {
            s_StandardIds[slot] = -1;
            Disconnect(pad);
            continue;
        }
        float buttons[16], axes[4];
        for (int i = 0; i < 16; ++i) buttons[i] = (s.buttons >> i) & 1 ? 1.0f : 0.0f;
        buttons[10] = s.leftTrigger / 256.0f;
        buttons[11] = s.rightTrigger / 256.0f;
        axes[0] = s.leftX / 32768.0f;
        axes[1] = s.leftY / 32768.0f;
        axes[2] = s.rightX / 32768.0f;
        axes[3] = s.rightY / 32768.0f;
        pad->SetValues(buttons, axes);
        PlatformJoy_SetRumble(s_StandardIds[slot], static_cast<uint16_t>(pad->vibrationLeft * 65535),
                              static_cast<uint16_t>(pad->vibrationRight * 65535));
    }
}
