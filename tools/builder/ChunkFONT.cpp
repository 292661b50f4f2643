// FONT: fonts {name, face name, size, bold, italic, first character (u16),
// character set (u8), anti-aliasing level + 1 (u8), last character,
// texture-page item, scale x, scale y, glyph list}; each glyph record is
// {code, x, y, w, h, shift, offset, pair count} of 16-bit fields followed
// by its kerning pairs {code, amount}.
#include <algorithm>

#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    const auto& fonts = c.desc.fonts;
    f.BeginChunk("FONT");
    f.U32(static_cast<uint32_t>(fonts.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < fonts.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < fonts.size(); ++i) {
        const FontDesc& d = fonts[i];
        std::vector<FontGlyphDesc> glyphs = d.glyphs;
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const FontGlyphDesc& a, const FontGlyphDesc& b) { return a.code < b.code; });
        f.PatchHere(slots[i]);
        f.String(d.name);
        f.String(d.face);
        f.U32(d.size);
        f.U32(d.bold);
        f.U32(d.italic);
        f.U16(d.first);
        f.U8(d.charset);
        f.U8(static_cast<uint8_t>(d.antialias + 1));
        f.U32(d.last);
        c.ItemField(f, d.item, "font " + d.name);
        f.F32(d.scaleX);
        f.F32(d.scaleY);
        f.U32(static_cast<uint32_t>(glyphs.size()));
        std::vector<uint32_t> glyphSlots;
        for (size_t g = 0; g < glyphs.size(); ++g) glyphSlots.push_back(f.Reserve());
        for (size_t g = 0; g < glyphs.size(); ++g) {
            const FontGlyphDesc& gl = glyphs[g];
            f.PatchHere(glyphSlots[g]);
            f.U16(gl.code);
            for (int16_t v : {gl.x, gl.y, gl.w, gl.h, gl.shift, gl.offset}) f.U16(static_cast<uint16_t>(v));
            f.U16(static_cast<uint16_t>(gl.kerning.size()));
            for (const auto& [code, amount] : gl.kerning) {
                f.U16(code);
                f.U16(static_cast<uint16_t>(amount));
            }
        }
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "font list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        if (!v.InChunk(e, 44, c, "font record")) continue;
        v.StringField(e, c, "font name");
        v.StringField(e + 4, c, "font face name");
        std::vector<uint32_t> glyphs;
        if (!v.List(e + 40, c, "font glyph list", glyphs)) continue;
        for (uint32_t g : glyphs) v.InChunk(g, 16, c, "font glyph");
    }
}
}  // namespace

const ChunkKind g_ChunkFONT = {"FONT", Write, Verify};
