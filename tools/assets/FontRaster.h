// Fonts of the data file rasterised at build time (FreeType) from free
// faces in place of the faces the game names.
//
// Every glyph box is as high as the font's stated tallest glyph, so the
// runtime's line height is that height; the face is set at the pixel size
// of its point size at 96 dots per inch and the baseline placed so that the
// face's ascender and descender share the box in their own proportion.
// Glyphs are white with their coverage as alpha (anti-aliased).
#pragma once

#include <vector>

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"

struct RasterGlyph {
    int32_t code = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;  // box in the font's sheet
    int32_t shift = 0;                   // advance
    int32_t offset = 0;                  // left bearing
};

struct RasterFont {
    AssetImage sheet;
    std::vector<RasterGlyph> glyphs;
};

// Throws AssetError when the face file cannot be read.
RasterFont Font_Rasterise(const FontRow& font);
