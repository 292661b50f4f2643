#include "assets/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace {
struct Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

struct Bitmap {
    int32_t code, left, top, width, rows, advance;
    std::vector<uint8_t> alpha;
};
}  // namespace

RasterFont Font_Rasterise(const FontRow& font) {
    Library ft;
    if (FT_Init_FreeType(&ft.lib)) throw AssetError("FreeType does not start");
    if (FT_New_Face(ft.lib, font.file.c_str(), 0, &ft.face))
        throw AssetError("font " + font.name + ": cannot read the face " + font.file);
    const int32_t pixels = static_cast<int32_t>(std::lround(font.size * 96.0 / 72.0));
    FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixels));
    const double ascender = ft.face->size->metrics.ascender / 64.0;
    const double descender = -ft.face->size->metrics.descender / 64.0;
    const int32_t height = font.lineHeight;
    const int32_t baseline =
        static_cast<int32_t>(std::lround(height * ascender / std::max(1.0, ascender + descender)));

    std::vector<Bitmap> bitmaps;
    for (int32_t code = font.first; code <= font.last; ++code) {
        const FT_UInt index = FT_Get_Char_Index(ft.face, static_cast<FT_ULong>(code));
        if (index == 0 && code != ' ') continue;  // not in the face: no glyph
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL)) continue;
        if (font.bold) FT_GlyphSlot_Embolden(ft.face->glyph);
        if (FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_NORMAL)) continue;
        const FT_GlyphSlot g = ft.face->glyph;
        Bitmap b{code, g->bitmap_left, g->bitmap_top, static_cast<int32_t>(g->bitmap.width),
                 static_cast<int32_t>(g->bitmap.rows), static_cast<int32_t>(std::lround(g->advance.x / 64.0)), {}};
        for (int32_t y = 0; y < b.rows; ++y)
            for (int32_t x = 0; x < b.width; ++x) b.alpha.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
        bitmaps.push_back(std::move(b));
    }

    // One row of boxes per 16 glyphs; each box is the ink's width (at least
    // 1) by the line height, with a pixel between boxes.
    RasterFont out;
    int32_t sheetWidth = 0, rowWidth = 0, rows = 0;
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        if (i % 16 == 0) {
            rowWidth = 0;
            ++rows;
        }
        rowWidth += std::max(1, bitmaps[i].width) + 1;
        sheetWidth = std::max(sheetWidth, rowWidth);
    }
    out.sheet = AssetImage(std::max(1, sheetWidth), std::max(1, rows * (height + 1)), Rgba(255, 255, 255, 0));
    int32_t x = 0, y = 0;
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (i % 16 == 0 && i) {
            x = 0;
            y += height + 1;
        }
        RasterGlyph g;
        g.code = b.code;
        g.x = x;
        g.y = y;
        g.w = std::max(1, b.width);
        g.h = height;
        g.shift = b.advance;
        g.offset = b.left;
        for (int32_t j = 0; j < b.rows; ++j) {
            const int32_t row = baseline - b.top + j;
            if (row < 0 || row >= height) continue;  // ink beyond the box is cut
            for (int32_t i2 = 0; i2 < b.width; ++i2)
                out.sheet.At(x + i2, y + row) = Rgba(255, 255, 255, b.alpha[size_t(j) * b.width + i2]);
        }
        out.glyphs.push_back(g);
        x += g.w + 1;
    }
    return out;
}
