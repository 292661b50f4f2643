#include "assets/Lettering.h"

#include <algorithm>

namespace {
// `colour` laid over `under` with the extra coverage `cover` (0-255).
uint32_t Over(uint32_t under, uint32_t colour, uint32_t cover) {
    const uint32_t a = (colour >> 24) * cover / 255;
    const uint32_t ua = under >> 24;
    const uint32_t outA = a + ua * (255 - a) / 255;
    if (outA == 0) return 0;
    uint32_t out = outA << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = colour >> shift & 0xFF, u = under >> shift & 0xFF;
        const uint32_t v = (c * a + u * ua * (255 - a) / 255) / outA;
        out |= std::min(v, 255u) << shift;
    }
    return out;
}
}  // namespace

Lettering::Lettering(const std::vector<FontRow>& fonts) {
    for (const FontRow& f : fonts)
        if (f.index == TITLE || f.index == SMALL) fonts_[f.index] = Font_Rasterise(f);
}

const RasterGlyph* Lettering::Glyph(Face face, char c) const {
    for (const RasterGlyph& g : fonts_[face].glyphs)
        if (g.code == static_cast<unsigned char>(c)) return &g;
    return nullptr;
}

int32_t Lettering::Width(Face face, const std::string& text) const {
    int32_t width = 0;
    for (char c : text)
        if (const RasterGlyph* g = Glyph(face, c)) width += g->shift;
    return width;
}

int32_t Lettering::Height(Face face) const {
    const std::vector<RasterGlyph>& glyphs = fonts_[face].glyphs;
    return glyphs.empty() ? 0 : glyphs.front().h;
}

void Lettering::Draw(AssetImage& image, Face face, const std::string& text, int32_t cx, int32_t cy, uint32_t colour,
                     int32_t scale) const {
    const AssetImage& sheet = fonts_[face].sheet;
    int32_t pen = cx - Width(face, text) * scale / 2;
    const int32_t top = cy - Height(face) * scale / 2;
    for (char c : text) {
        const RasterGlyph* g = Glyph(face, c);
        if (!g) continue;
        for (int32_t y = 0; y < g->h * scale; ++y)
            for (int32_t x = 0; x < g->w * scale; ++x) {
                const int32_t px = pen + g->offset * scale + x, py = top + y;
                if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                const uint32_t cover = sheet.At(g->x + x / scale, g->y + y / scale) >> 24;
                if (cover) image.At(px, py) = Over(image.At(px, py), colour, cover);
            }
        pen += g->shift * scale;
    }
}
