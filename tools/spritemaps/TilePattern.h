// Material textures for the tile sheets: a pattern and a few colours give
// the colour of any pixel of a 16 x 16 cell. Every pattern repeats every 16
// pixels, so cells side by side continue each other without a seam, and
// depends only on the seed, so a sheet is the same on every build.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "spritemaps/SpriteFormula.h"

using Rgba = std::array<uint8_t, 4>;

struct TilePattern {
    std::string kind;  // rough, smooth, tiles, brick, blocks, rock, plates, carpet, grate, pipes
    Rgba base{}, light{}, dark{}, accent{};
    bool hasAccent = false;
    uint32_t seed = 0;

    // The material's colour at (x, y) of a cell (any integers; taken modulo
    // 16); `variant` picks one of several looks of the same material.
    Rgba At(int x, int y, int variant) const;
};

// Reads "pattern" and the colours "base", "light", "dark" (the light and
// dark default to the base brightened and darkened) and "accent" if given.
TilePattern TilePattern_Read(const FormulaParams& params, const SpriteSource& s,
                             const char* baseKey = "base");

Rgba TilePattern_Shade(const Rgba& c, double factor);
