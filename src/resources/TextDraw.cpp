// Text drawing: each line of a split text placed by the alignments, each
// glyph one quad of six vertices in the shared batch (consecutive glyphs of
// one texture stay in one draw call), or a sprite frame for sprite fonts.
#include <cmath>

#include "core/Memory.h"
#include "core/String.h"
#include "gfx/Colour.h"
#include "gfx/DrawColour.h"
#include "gfx/Matrix.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "resources/Font.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/Text.h"

namespace {
constexpr int PRIMITIVE_TRIANGLE_LIST = 4;
constexpr int LAYOUT_POS_COLOUR_UV = 24;

struct GlyphTexture {
    DeviceTexture* device;
    float texelW, texelH;
    float baseX, baseY;  // the page item's source corner, 0 for own textures
    bool item;
};

bool FontTexture(const CFontTS* f, GlyphTexture* out) {
    const TextureEntry* e = f->entry ? Texture_GetEntry(f->entry->texture) : Texture_GetEntry(f->texture);
    if (!e) return false;
    out->device = e->texture;
    out->texelW = e->inverseWidth;
    out->texelH = e->inverseHeight;
    out->item = f->entry != nullptr;
    out->baseX = f->entry ? f->entry->sourceX : 0;
    out->baseY = f->entry ? f->entry->sourceY : 0;
    return true;
}

uint32_t WithCorner(uint32_t c, int corner) {
    if (!Shader_CornerIdEnabled) return c;
    return (c & ~0x00010001u) | static_cast<uint32_t>(corner & 1) | static_cast<uint32_t>((corner >> 1) & 1) << 16;
}

// Queues one glyph quad; corners TL, TR, BR, BL. False when the batch gave
// no vertices.
bool GlyphQuad(const GlyphTexture& t, const FontGlyph* g, float inset, const float xs[4], const float ys[4],
               const uint32_t colours[4]) {
    auto* v = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, t.device,
                                                                 LAYOUT_POS_COLOUR_UV, 6));
    if (!v) return false;
    float uL, uR, vT, vB;
    if (t.item) {
        uL = (t.baseX + g->x - inset) * t.texelW;
        uR = (t.baseX + g->x + g->w + inset) * t.texelW;
        vT = (t.baseY + g->y - inset) * t.texelH;
        vB = (t.baseY + g->y + g->h + inset) * t.texelH;
    } else {
        uL = g->x * t.texelW;
        uR = (g->x + g->w) * t.texelW;
        vT = g->y * t.texelH;
        vB = (g->y + g->h) * t.texelH;
    }
    const float us[4] = {uL, uR, uR, uL}, vs[4] = {vT, vT, vB, vB};
    const int order[6] = {0, 1, 2, 2, 3, 0};
    const float z = DrawDepth;
    for (int k = 0; k < 6; ++k) {
        int j = order[k];
        v[k] = {xs[j], ys[j], z, WithCorner(colours[j], j), us[j], vs[j]};
    }
    return true;
}

CSprite* FontSprite(const CFontTS* f) { return Sprite_Exists(f->sprite) ? Sprite_GetByIndex(f->sprite) : nullptr; }

// Plain or scaled glyphs along a horizontal line.
void DrawLineScaled(CFontTS* f, float x, float y, const uint16_t* text, float sx, float sy, float angle,
                    uint32_t colour, float alpha) {
    float pen = x;
    if (f->sprite >= 0) {
        CSprite* s = FontSprite(f);
        if (!s) return;
        for (; *text; ++text) {
            const FontGlyph* g = f->GetGlyph(*text);
            if (!g) continue;
            if (*text != 32) s->Draw(g->w, pen + g->offset * sx, y, sx, sy, angle, colour, alpha);
            pen += g->shift * sx;
        }
        return;
    }
    GlyphTexture t;
    if (!FontTexture(f, &t)) return;
    const float i = f->texelInset;
    const uint32_t k = Graphics_ColourToARGB(colour, alpha), colours[4] = {k, k, k, k};
    for (; *text; ++text) {
        const FontGlyph* g = f->GetGlyph(*text);
        if (!g) continue;
        const float gx = static_cast<float>(g->offset * sx + pen);
        const float x0 = gx - i, x1 = gx + i + g->w * sx, y0 = y - i, y1 = y + i + g->h * sy;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        if (!GlyphQuad(t, g, i, xs, ys, colours)) return;
        pen += g->shift * sx;
    }
}

void LineColours(float d, float shift, float w, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t out[4]) {
    const float a = w != 0 ? d / w : 0, b = w != 0 ? (d + shift) / w : 0;
    out[0] = Colour_Merge(c1, c2, a);
    out[1] = Colour_Merge(c1, c2, b);
    out[2] = Colour_Merge(c4, c3, b);
    out[3] = Colour_Merge(c4, c3, a);
}

char* CopyText(const char* text) { return text ? String_Duplicate(text) : nullptr; }
}  // namespace

void CFontTS::DrawLine(float x, float y, const uint16_t* text, uint32_t colour, float alpha) {
    DrawLineScaled(this, x, y, text, scaleX, scaleY, 0, colour, alpha);
}

void CFontTS::DrawLineTransformed(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                  uint32_t colour, float alpha) {
    if (std::fabs(angle) < 0.001f) {
        DrawLineScaled(this, x, y, text, xs, ys, angle, colour, alpha);
        return;
    }
    const float t = angle * 0.017453292f, s = std::sin(t), c = std::cos(t);
    float penX = x, penY = y;
    CSprite* spr = sprite >= 0 ? FontSprite(this) : nullptr;
    if (sprite >= 0 && !spr) return;
    GlyphTexture tex;
    if (!spr && !FontTexture(this, &tex)) return;
    const float i = texelInset;
    const uint32_t k = Graphics_ColourToARGB(colour, alpha), colours[4] = {k, k, k, k};
    for (; *text; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (!g) continue;
        const float cx = penX + xs * c * g->offset, cy = penY - xs * s * g->offset;
        if (spr) {
            if (*text != 32) spr->Draw(g->w, cx, cy, xs, ys, angle, colour, alpha);
        } else {
            const float rx = g->w * xs * c, ry = -g->w * xs * s, vx = g->h * ys * s, vy = g->h * ys * c;
            const float xsq[4] = {cx - i, cx + rx - i, cx + rx + vx + i, cx + vx + i};
            const float ysq[4] = {cy - i, cy + ry - i, cy + ry + vy + i, cy + vy + i};
            if (!GlyphQuad(tex, g, i, xsq, ysq, colours)) return;
        }
        penX += xs * c * g->shift;
        penY -= xs * s * g->shift;
    }
}

void CFontTS::DrawLineColour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                             uint32_t c4, float alpha) {
    const float w = static_cast<float>(LineWidth(text));
    float pen = x, d = 0;
    uint32_t k[4];
    if (sprite >= 0) {
        CSprite* s = FontSprite(this);
        if (!s) return;
        for (; *text; ++text) {
            const FontGlyph* g = GetGlyph(*text);
            if (!g) continue;
            LineColours(d, g->shift, w, c1, c2, c3, c4, k);
            if (*text != 32)
                s->DrawGeneral(g->w, 0, 0, static_cast<float>(s->width), static_cast<float>(s->height),
                               pen + g->offset * scaleX, y, scaleX, scaleY, 0, k[0], k[1], k[2], k[3], alpha);
            pen += g->shift * scaleX;
            d += g->shift;
        }
        return;
    }
    for (; *text; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (!g) continue;
        LineColours(d, g->shift, w, c1, c2, c3, c4, k);
        if (entry)
            Texture_DrawPageItemGeneral(entry, g->x, g->y, g->w, g->h, pen + g->offset, y, scaleX, scaleY, 0, k[0],
                                        k[1], k[2], k[3], alpha);
        else
            Texture_DrawGeneral(texture, g->x, g->y, g->w, g->h, pen + g->offset, y, 1, 1, 0, k[0], k[1], k[2], k[3],
                                alpha);
        pen += g->shift;
        d += g->shift;
    }
}

void CFontTS::DrawLineTransformedColour(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                        uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    const float w = static_cast<float>(LineWidth(text));
    const float t = angle * 0.017453292f, s = std::sin(t), c = std::cos(t);
    float penX = x, penY = y, d = 0;
    CSprite* spr = sprite >= 0 ? FontSprite(this) : nullptr;
    if (sprite >= 0 && !spr) return;
    uint32_t k[4];
    for (; *text; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (!g) continue;
        LineColours(d, g->shift, w, c1, c2, c3, c4, k);
        const float gx = penX + c * g->offset * xs, gy = penY - s * g->offset * xs;
        if (spr) {
            if (*text != 32)
                spr->DrawGeneral(g->w, 0, 0, static_cast<float>(spr->width), static_cast<float>(spr->height), gx, gy,
                                 xs, ys, angle, k[0], k[1], k[2], k[3], alpha);
        } else if (entry) {
            Texture_DrawPageItemGeneral(entry, g->x, g->y, g->w, g->h, gx, gy, xs, ys, t, k[0], k[1], k[2], k[3],
                                        alpha);
        } else {
            Texture_DrawGeneral(texture, g->x, g->y, g->w, g->h, gx, gy, xs, ys, t, k[0], k[1], k[2], k[3], alpha);
        }
        penX += c * g->shift * xs;
        penY -= s * g->shift * xs;
        d += g->shift;
    }
}

namespace {
// Splits a copy of the text with the picked font; the list owns the copy's
// UTF-16 form, the copy itself is freed here.
CFontTS* Split(const char* text, int32_t wrapWidth, TextLineList* lines) {
    CFontTS* font = Text_PickFont();
    char* copy = CopyText(text);
    Text_SplitLines(copy, wrapWidth, lines);
    Memory_Free(copy);
    return font;
}

int32_t AlignOffset(int32_t lineWidth) {
    if (g_TextState.halign == 1) return -(lineWidth / 2);
    if (g_TextState.halign == 2) return -lineWidth;
    return 0;
}

template <typename F>
void DrawLines(const char* text, float x, float y, int32_t separation, int32_t wrapWidth, F drawLine) {
    TextLineList lines;
    CFontTS* font = Split(text, wrapWidth, &lines);
    if (separation < 0) separation = font->GetMaxHeight();
    if (g_TextState.valign == 1) y -= static_cast<float>((separation * lines.count) / 2);
    if (g_TextState.valign == 2) y -= static_cast<float>(separation * lines.count);
    for (TextLine* l = lines.first; l; l = l->next) {
        if (l->text[0]) drawLine(font, x + static_cast<float>(AlignOffset(font->LineWidth(l->text))), y, l->text);
        y += static_cast<float>(separation);
    }
}

template <typename F>
void DrawLinesTransformed(const char* text, float x, float y, int32_t separation, int32_t wrapWidth, float xs,
                          float ys, float angle, F drawLine) {
    TextLineList lines;
    CFontTS* font = Split(text, wrapWidth, &lines);
    const float t = static_cast<float>(angle * 3.1415927 / 180), s = std::sin(t), c = std::cos(t);
    if (separation < 0) separation = font->GetMaxHeight();
    const float dx = s * ys * static_cast<float>(separation), dy = c * ys * static_cast<float>(separation);
    const float n = static_cast<float>(lines.count);
    if (g_TextState.valign == 1) {
        x -= n * dx * 0.5f;
        y -= n * dy * 0.5f;
    } else if (g_TextState.valign == 2) {
        x -= n * dx;
        y -= n * dy;
    }
    for (TextLine* l = lines.first; l; l = l->next) {
        float v = 0;
        const float lw = static_cast<float>(font->LineWidth(l->text));
        if (g_TextState.halign == 1) v = -(lw * xs * 0.5f);
        if (g_TextState.halign == 2) v = -(lw * xs);
        if (l->text[0]) drawLine(font, x + c * v, y - s * v, l->text);
        x += dx;
        y += dy;
    }
}
}  // namespace

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t wrapWidth) {
    const uint32_t colour = Draw_GetColour();
    const float alpha = Draw_GetAlpha();
    DrawLines(text, x, y, separation, wrapWidth, [&](CFontTS* f, float lx, float ly, const uint16_t* line) {
        f->DrawLine(lx, ly, line, colour, alpha);
    });
}

void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t wrapWidth, uint32_t c1,
                     uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    DrawLines(text, x, y, separation, wrapWidth, [&](CFontTS* f, float lx, float ly, const uint16_t* line) {
        f->DrawLineColour(lx, ly, line, c1, c2, c3, c4, alpha);
    });
}

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t wrapWidth, float xs,
                          float ys, float angle) {
    const uint32_t colour = Draw_GetColour();
    const float alpha = Draw_GetAlpha();
    DrawLinesTransformed(text, x, y, separation, wrapWidth, xs, ys, angle,
                         [&](CFontTS* f, float lx, float ly, const uint16_t* line) {
                             f->DrawLineTransformed(lx, ly, line, xs, ys, angle, colour, alpha);
                         });
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t wrapWidth, float xs,
                                float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha) {
    DrawLinesTransformed(text, x, y, separation, wrapWidth, xs, ys, angle,
                         [&](CFontTS* f, float lx, float ly, const uint16_t* line) {
                             f->DrawLineTransformedColour(lx, ly, line, xs, ys, angle, c1, c2, c3, c4, alpha);
                         });
}
