#include "input/Gamepad.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/Console.h"
#include "core/Memory.h"
#include "files/IoHooks.h"

Gamepad** g_Gamepads = nullptr;
int g_GamepadCount = 0;

namespace {
constexpr int AXIS_AS_BUTTON = 0x1000;
constexpr int NEGATIVE_HALF = 0x2000;
constexpr int IGNORED_BIT = 0x4000;
constexpr int INVERTED = 0x8000;

float* NewValues(int count) {
    return static_cast<float*>(MEMORY_ALLOC(static_cast<uint32_t>(sizeof(float) * (count > 0 ? count : 1)), true));
}

float* Regrow(float* old, int oldCount, int newCount) {
    float* fresh = NewValues(newCount);
    std::memcpy(fresh, old, sizeof(float) * static_cast<size_t>(oldCount < newCount ? oldCount : newCount));
    Memory_Free(old);
    return fresh;
}

void Announce(const char* what, int slot) {
    const IoAsyncEntry entries[2] = {{"event_type", what, 0}, {"pad_index", nullptr, static_cast<double>(slot)}};
    g_IoPostAsyncEvent(entries, 2, ASYNC_EVENT_SYSTEM);
}
}  // namespace

Gamepad::Gamepad(int buttons_, int axes_) : buttonCount(buttons_), axisCount(axes_) {
    previousButtons = NewValues(buttonCount);
    buttons = NewValues(buttonCount);
    axes = NewValues(axisCount);
    previousAxes = NewValues(axisCount);
}

Gamepad::~Gamepad() {
    Memory_Free(previousButtons);
    Memory_Free(buttons);
    Memory_Free(axes);
    Memory_Free(previousAxes);
}

void Gamepad::Resize(int newButtons, int newAxes) {
    if (newButtons != buttonCount) {
        previousButtons = Regrow(previousButtons, buttonCount, newButtons);
        buttons = Regrow(buttons, buttonCount, newButtons);
        buttonCount = newButtons;
    }
    if (newAxes != axisCount) {
        axes = Regrow(axes, axisCount, newAxes);
        previousAxes = Regrow(previousAxes, axisCount, newAxes);
        axisCount = newAxes;
    }
}

void Gamepad::SetValues(const float* newButtons, const float* newAxes) {
    std::memcpy(previousButtons, buttons, sizeof(float) * static_cast<size_t>(buttonCount));
    std::memcpy(previousAxes, axes, sizeof(float) * static_cast<size_t>(axisCount));
    std::memcpy(buttons, newButtons, sizeof(float) * static_cast<size_t>(buttonCount));
    std::memcpy(axes, newAxes, sizeof(float) * static_cast<size_t>(axisCount));
}

void Gamepad::ClearValues() {
    std::memset(previousButtons, 0, sizeof(float) * static_cast<size_t>(buttonCount));
    std::memset(buttons, 0, sizeof(float) * static_cast<size_t>(buttonCount));
    std::memset(axes, 0, sizeof(float) * static_cast<size_t>(axisCount));
    std::memset(previousAxes, 0, sizeof(float) * static_cast<size_t>(axisCount));
}

void Gamepad::SetConnected(bool flag) {
    if (flag != connected) {
        connected = flag;
        Announce(flag ? "gamepad discovered" : "gamepad lost", Gamepads_FindSlot(this));
    }
    if (!connected) ClearValues();
}

void Gamepad::SetDescription(const char* text) {
    if (!text || std::strcmp(text, description) == 0) return;
    std::strncpy(description, text, sizeof description - 1);
    description[sizeof description - 1] = '\0';
}

void Gamepad::SetVibration(float left, float right) {
    vibrationLeft = left < 0 ? 0 : left > 1 ? 1 : left;
    vibrationRight = right < 0 ? 0 : right > 1 ? 1 : right;
}

float Gamepad::CodeValue(int code, const float* buttonValues, const float* axisValues) const {
    if (code & AXIS_AS_BUTTON) {
        int index = code & ~(AXIS_AS_BUTTON | IGNORED_BIT);
        const float d = axisDeadZone;
        if (index & NEGATIVE_HALF) {
            index &= ~NEGATIVE_HALF;
            if (index >= axisCount) return 0;
            const float v = axisValues[index];
            return v < -d ? std::fabs(v) : 0;
        }
        if (index >= axisCount) return 0;
        const float v = axisValues[index];
        return v > -d ? v : 0;
    }
    return code < buttonCount ? buttonValues[code] : 0;
}

bool Gamepad::ButtonDown(int code) const {
    if (code < 0) return false;
    if (!(code & AXIS_AS_BUTTON) && code >= buttonCount) return false;
    return CodeValue(code, buttons, axes) >= buttonThreshold;
}

bool Gamepad::ButtonPressed(int code) const {
    if (code < 0 || (!(code & AXIS_AS_BUTTON) && code >= buttonCount)) return false;
    return CodeValue(code, buttons, axes) >= buttonThreshold &&
           CodeValue(code, previousButtons, previousAxes) < buttonThreshold;
}

bool Gamepad::ButtonReleased(int code) const {
    if (code < 0 || (!(code & AXIS_AS_BUTTON) && code >= buttonCount)) return false;
    return CodeValue(code, buttons, axes) < buttonThreshold &&
           CodeValue(code, previousButtons, previousAxes) >= buttonThreshold;
}

float Gamepad::ButtonValue(int code) const { return code < 0 ? 0 : CodeValue(code, buttons, axes); }

float Gamepad::AxisValue(int code) const {
    if (code < 0) return 0;
    if (code & AXIS_AS_BUTTON) {
        const int index = code & 0xFFF;
        return index < buttonCount ? buttons[index] : 0;
    }
    const int index = code & ~INVERTED;
    const float sign = (code & INVERTED) ? -1.0f : 1.0f;
    if (index >= axisCount) return 0;
    float v = axes[index];
    const float d = axisDeadZone;
    if (d > 0) {
        if (std::fabs(v) < d) return 0;
        if (d >= 1)
            v = v < 0 ? -1.0f : 1.0f;
        else
            v = (v < 0 ? -1.0f : 1.0f) * (std::fabs(v) - d) / (1 - d);
    }
    return v * sign;
}

void Gamepads_SetCount(int count) {
    g_DebugConsole->Output("Attempting to set gamepadcount to %d\n", count);
    if (count == g_GamepadCount || count < 0) return;
    auto** table = static_cast<Gamepad**>(MEMORY_ALLOC(sizeof(Gamepad*) * (count ? count : 1), true));
    for (int i = 0; i < count && i < g_GamepadCount; ++i) table[i] = g_Gamepads[i];
    Memory_Free(g_Gamepads);
    g_Gamepads = table;
    g_GamepadCount = count;
}

int Gamepads_FindSlot(const Gamepad* pad) {
    for (int i = 0; i < g_GamepadCount; ++i)
        if (g_Gamepads[i] == pad) return i;
    return -1;
}

void Gamepads_ReportConnected() {
    for (int i = 0; i < g_GamepadCount; ++i)
        if (g_Gamepads[i] && g_Gamepads[i]->connected) Announce("gamepad discovered", i);
}

int Gamepad_TranslateButton(int pad, int number) {
    if (number <= 0x7FFF) return number;
    static const int standard[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
    const int constant = number - 32769;
    if (pad >= 0 && pad < 4) return constant >= 0 && constant < 16 ? standard[constant] : 0;
    return constant >= 0 && constant < 16 ? constant : number;
}

int Gamepad_TranslateAxis(int pad, int number) {
    if (number <= 0x7FFF) return number;
    const int constant = number - 32785;
    if (pad >= 0 && pad < 4) {
        static const int standard[4] = {0, 0x8001, 2, 0x8003};
        return constant >= 0 && constant < 4 ? standard[constant] : 0;
    }
    return constant >= 0 && constant < 4 ? constant : number;
}
