// Words and glyphs drawn into generated pictures with the game's own fonts
// (rasterised as the data file carries them), so that a button shows its
// word and an icon its letters.
#pragma once

#include <string>
#include <vector>

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"
#include "assets/FontRaster.h"

class Lettering {
public:
    enum Face { TITLE = 0, SMALL = 1 };  // the fonts Font and DamageFont
    // Throws AssetError when a face cannot be read.
    explicit Lettering(const std::vector<FontRow>& fonts);

    int32_t Width(Face face, const std::string& text) const;
    int32_t Height(Face face) const;
    // The text centred on (cx, cy), each font pixel drawn as scale x scale
    // pixels, laid over the picture by the glyphs' coverage.
    void Draw(AssetImage& image, Face face, const std::string& text, int32_t cx, int32_t cy, uint32_t colour,
              int32_t scale = 1) const;

private:
    const RasterGlyph* Glyph(Face face, char c) const;
    RasterFont fonts_[2];
};
