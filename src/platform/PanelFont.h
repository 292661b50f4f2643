// The face the runtime's own panels write with: DejaVu Sans at 13 pixels
// from the system's fonts (scripts/deps.sh installs it). Where it is not
// installed every character is drawn as a small hollow box, so that what
// the player types can still be seen and counted. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int PANEL_FONT_LINE = 16;  // pixels from one line's top to the next

// Pixels 0xAARRGGBB, rows top first; drawing is clipped to `clip`.
struct PanelCanvas {
    uint32_t* pixels;
    int width, height;
    int clipX0, clipY0, clipX1, clipY1;  // x0 <= x < x1
};

// The next code point of UTF-8 text at *i, moving *i past it; bytes that
// are no valid UTF-8 come out one by one as U+FFFD.
uint32_t Utf8_Next(const std::string& text, size_t* i);

int PanelFont_Measure(const std::string& text);
// Writes `text` with its line's top-left corner at (x, y).
void PanelFont_Draw(PanelCanvas& canvas, int x, int y, const std::string& text, uint32_t colour);
