// The formulas behind formula sources, one family a file; each fills the
// frames `SpriteFormula_Make` has sized (all transparent black) and reads
// its parameters from `params`.
#pragma once

#include "spritemaps/SpriteFormula.h"

// The shadow mask's quarter pieces, by the alpha rule of the visible
// (darkness) or hidden (darkerness) side; parameter "side".
void Formula_ShadowQuarters(const FormulaParams& params, int frameCount, SpriteSource& s);
// A radial light over the frame's ellipse, one colour per frame.
void Formula_Light(const FormulaParams& params, int frameCount, SpriteSource& s);
// A wall sheet: 4 x 4 pieces of 16 x 16 by which neighbours join.
void Formula_WallSheet(const FormulaParams& params, int frameCount, SpriteSource& s);
// A floor sheet: frames by join mask, then inner corners.
void Formula_FloorSheet(const FormulaParams& params, int frameCount, SpriteSource& s);
// A ledge sheet: top edges by neighbours, continuations, the face.
void Formula_LedgeSheet(const FormulaParams& params, int frameCount, SpriteSource& s);
// Whole tiles in random variants (sewer tiles, metal plates).
void Formula_TileVariants(const FormulaParams& params, int frameCount, SpriteSource& s);

// Helpers shared by the formulas.
inline uint8_t* Formula_Pixel(SpriteSource& s, int frame, int x, int y) {
    return s.frames[frame].data() + (static_cast<size_t>(y) * s.width + x) * 4;
}
inline void Formula_Put(SpriteSource& s, int frame, int x, int y, const uint8_t rgba[4]) {
    uint8_t* p = Formula_Pixel(s, frame, x, y);
    for (int i = 0; i < 4; ++i) p[i] = rgba[i];
}
[[noreturn]] void Formula_Fail(const SpriteSource& s, const std::string& what);
// Deterministic noise in [0, 1) from a seed and a position.
double Formula_Noise(uint32_t seed, int x, int y);
uint32_t Formula_Seed(const std::string& text);
