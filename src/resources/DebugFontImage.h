// The PNG of the built-in debug font's 256 x 128 image.
#pragma once

#include <cstdint>

extern const uint32_t g_DebugFontImageSize;
extern const uint8_t g_DebugFontImage[];
// Its glyph rectangles (x, y, width, height) for codes 32 to 136.
extern const uint8_t g_DebugFontGlyphs[105 * 4];
