// Reading room templates: the colour number of a pixel (r + 256 g + 65536 b,
// the packing of make_colour_rgb), answered from the template cache, and the
// template's own white for "nothing here".
#pragma once

#include "game/GameCode.h"
#include "vm/GameApi.h"

namespace TemplatePixels {
constexpr double WHITE = 16777215;
constexpr int32_t ROOM_CELLS = 13;
// Layer 1 (the tiling) starts this many columns right of layer 0.
constexpr int32_t LAYER_1 = 14;

inline double Rgb(int r, int g, int b) {
    return r + 256.0 * g + 65536.0 * b;
}
// The colour of pixel (px, py) of a frame, through GetRoomPixel.
inline double Read(CInstance* self, CInstance* other, double sprite, double frame, double px, double py) {
    return CallScript(self, other, GameScript::GetRoomPixel, sprite, frame, px, py).Real();
}
// A template column or row for room column or row i, mirrored or not.
inline int32_t Mirror(int32_t i, bool flip) {
    return flip ? ROOM_CELLS - 1 - i : i;
}
}  // namespace TemplatePixels
