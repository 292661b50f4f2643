// The debug overlay and the frame's timing marks.
//
// Every frame is measured with named, coloured timing marks: the frame
// tick and the step open and close them around their stages, nested on a
// stack, in a fixed array of 1024 that is reused every frame (pushing a mark
// allocates nothing; marks beyond the 1024th are dropped for that frame).
// At the end of every frame, after the game's drawing and before the frame
// is shown, the overlay folds the frame into the frames-per-second
// statistics and, when its flags say so, draws a frames-per-second line,
// one bar per mark over a span of a fifteenth of a second, and a small menu
// that switches the displays on and off. The menu opens by "-debug",
// `show_debug_overlay` or a pattern of taps on the window.
#pragma once

#include <cstdint>

class DeviceTexture;

constexpr int32_t DEBUG_TIMING_MARKS = 1024;

// Overlay flags: the menu, the frames-per-second line and bars, the menu's
// options, and the two audio displays (drawn by the audio area).
constexpr uint32_t OVERLAY_MENU = 0x1;
constexpr uint32_t OVERLAY_TIMING = 0x2;
constexpr uint32_t OVERLAY_OPTIONS = 0x8;
constexpr uint32_t OVERLAY_AUDIO = 0x10;
constexpr uint32_t OVERLAY_AUDIO2 = 0x20;

struct TimingMark {
    int64_t start, end;  // microseconds
    uint32_t colour;     // 0xAARRGGBB
    const char* name;
};

struct DebugOverlayState {
    TimingMark marks[DEBUG_TIMING_MARKS];
    int32_t markCount;
    int32_t open[DEBUG_TIMING_MARKS];  // indices of the open marks, innermost last
    int32_t depth;
    bool frameStarted;
    int64_t frameStart;
    int32_t textureChanges, batches;  // of the frame, counted from these starts
    int32_t fpsMin, fpsMax, fpsAverage, frames;
    int32_t tapState;
    float span;        // microseconds the bars' full width stands for
    float lineHeight;  // of the debug text (shared with the audio displays)
    uint8_t textHeight;
    DeviceTexture* font;
};
extern DebugOverlayState g_DebugOverlay;

// What the overlay asks of areas other parts of the runtime own: the two
// audio displays, and whether the game is paused (no bars then).
struct DebugOverlayServices {
    void (*drawAudio)(int display);
    bool (*paused)();
};
extern DebugOverlayServices g_DebugOverlayServices;

void Debug_TimingPush(uint32_t colour, const char* name);
void Debug_TimingPop();
void Debug_TimingBeginFrame();
// The frame's end: statistics, fps_real, the overlay's input and drawing.
void DebugOverlay_EndFrame();
void DebugOverlay_PrintStats();
// The overlay's starting state, after the device exists; the font texture
// is made once.
void DebugOverlay_Reset();
// Frees the font texture (the device is going away).
void DebugOverlay_Shutdown();

// Drawing helpers, in window pixels; colours 0xAARRGGBB.
void Graphics_FillRect(float x, float y, float width, float height, uint32_t colour);
int Debug_DrawText(float x, float y, uint32_t colour, const char* format, ...);
int Debug_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...);
int Debug_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...);
int Debug_TextWidth(const char* text, int length);
int Display_GetOrientation();

// Connects the overlay to the graphics back end's frame start and end.
void DebugOverlay_Install();

// A timing mark open for the length of a scope.
class TimingScope {
public:
    TimingScope(uint32_t colour, const char* name) { Debug_TimingPush(colour, name); }
    ~TimingScope() { Debug_TimingPop(); }
    TimingScope(const TimingScope&) = delete;
    TimingScope& operator=(const TimingScope&) = delete;
};
