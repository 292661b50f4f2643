// Glyphs come from FreeType one at a time and are blended straight into the
// canvas: a panel is redrawn only when the player changes something, so a
// glyph cache would buy nothing.
#include "platform/PanelFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace {
constexpr int PIXELS = 13;
const char* const FACE_PATHS[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                  "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

FT_Library g_Library = nullptr;
FT_Face g_Face = nullptr;
int g_Ascent = 12;

FT_Face Face() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (FT_Init_FreeType(&g_Library) != 0) return;
        for (const char* path : FACE_PATHS)
            if (FT_New_Face(g_Library, path, 0, &g_Face) == 0) break;
        if (g_Face && FT_Set_Pixel_Sizes(g_Face, 0, PIXELS) != 0) {
            FT_Done_Face(g_Face);
            g_Face = nullptr;
        }
        if (g_Face) g_Ascent = static_cast<int>(g_Face->size->metrics.ascender >> 6);
    });
    return g_Face;
}

uint32_t Blend(uint32_t under, uint32_t colour, unsigned coverage) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned a = (under >> shift) & 255, b = (colour >> shift) & 255;
        out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return out;
}

void Plot(PanelCanvas& c, int x, int y, uint32_t colour, unsigned coverage) {
    if (coverage == 0 || x < c.clipX0 || y < c.clipY0 || x >= c.clipX1 || y >= c.clipY1) return;
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    uint32_t& p = c.pixels[static_cast<size_t>(y) * c.width + x];
    p = Blend(p, colour, coverage);
}

// Advance of one code point, drawing it when `canvas` is given.
int Glyph(PanelCanvas* canvas, int x, int y, uint32_t cp, uint32_t colour) {
    FT_Face face = Face();
    if (!face || FT_Load_Char(face, cp, canvas ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) {
        if (canvas)
            for (int k = 0; k < 8; ++k) {
                Plot(*canvas, x + 1 + k, y + 4, colour, 255);
                Plot(*canvas, x + 1 + k, y + 13, colour, 255);
                Plot(*canvas, x + 1, y + 5 + k, colour, 255);
                Plot(*canvas, x + 8, y + 5 + k, colour, 255);
            }
        return 9;
    }
    const FT_GlyphSlot g = face->glyph;
    if (canvas && g->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const int left = x + g->bitmap_left, top = y + g_Ascent - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
                Plot(*canvas, left + static_cast<int>(col), top + static_cast<int>(row), colour,
                     g->bitmap.buffer[row * g->bitmap.pitch + col]);
    }
    return static_cast<int>(g->advance.x >> 6);
}
}  // namespace

uint32_t Utf8_Next(const std::string& text, size_t* i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(*i);
    ++*i;
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xF0 && lead < 0xF5 ? 3 : 0;
    if (extra == 0 || *i + extra > text.size()) return 0xFFFD;
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((byte(*i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(*i + k) & 0x3F);
    }
    *i += extra;
    return cp;
}

int PanelFont_Measure(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size();) width += Glyph(nullptr, 0, 0, Utf8_Next(text, &i), 0);
    return width;
}

void PanelFont_Draw(PanelCanvas& canvas, int x, int y, const std::string& text, uint32_t colour) {
    for (size_t i = 0; i < text.size() && x < canvas.clipX1;) x += Glyph(&canvas, x, y, Utf8_Next(text, &i), colour);
}
