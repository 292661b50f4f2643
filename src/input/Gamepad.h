// Gamepad records and the gamepad table. Every pad the game addresses is a
// record in one table indexed by the script's pad number: slots 0..3 are the
// standard controllers (16 buttons, 4 axes in the fixed layout), slots 4..11
// the other joysticks. A record keeps this step's and the previous step's
// values, so edges are found by comparing the two against the pad's own
// button threshold; axis reads apply the pad's own dead zone.
#pragma once

#include <cstdint>

class Gamepad {
public:
    Gamepad(int buttonCount, int axisCount);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    void Resize(int buttonCount, int axisCount);
    void SetValues(const float* buttons, const float* axes);
    void ClearValues();
    void SetConnected(bool flag);
    void SetDescription(const char* text);
    void SetVibration(float left, float right);

    int ButtonCount() const { return connected ? buttonCount : 0; }
    int AxisCount() const { return connected ? axisCount : 0; }
    bool ButtonDown(int code) const;
    bool ButtonPressed(int code) const;
    bool ButtonReleased(int code) const;
    float ButtonValue(int code) const;
    float AxisValue(int code) const;

    bool connected = false;
    int buttonCount;
    int axisCount;
    float* previousButtons;
    float* buttons;
    float* axes;
    float* previousAxes;
    float buttonThreshold = 0.5f;
    float axisDeadZone = 0.0f;
    float vibrationLeft = 0.0f, vibrationRight = 0.0f;
    char description[512] = {};

private:
    float CodeValue(int code, const float* buttonValues, const float* axisValues) const;
};

extern Gamepad** g_Gamepads;
extern int g_GamepadCount;
void Gamepads_SetCount(int count);
int Gamepads_FindSlot(const Gamepad* pad);
// After a game restart: "gamepad discovered" for every connected pad.
void Gamepads_ReportConnected();

// Script button and axis numbers to control codes; numbers of 0x7FFF or less
// are raw indexes.
int Gamepad_TranslateButton(int pad, int number);
int Gamepad_TranslateAxis(int pad, int number);
