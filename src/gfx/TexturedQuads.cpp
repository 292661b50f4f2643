#include "gfx/TexturedQuads.h"

#include <cmath>

#include "gfx/Colour.h"
#include "gfx/DrawColour.h"
#include "gfx/Matrix.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"

bool Shader_CornerIdEnabled = false;
bool (*Texture_ActiveCameraIs2D)() = nullptr;

namespace {

struct Corner {
    float x, y;
};

uint32_t WithCorner(uint32_t c, int corner) {
    return (c & ~0x00010001u) | ((corner >> 1) & 1u) << 16 | (corner & 1u);
}

uint32_t DrawAlphaWhite() {
    int a = static_cast<int>(Draw_GetAlpha() * 255.0f);
    if (a > 255) a = 255;
    if (a < 0) a = 0;
    return static_cast<uint32_t>(a) << 24 | 0xFFFFFF;
}

uint32_t RoundedAlphaByte(float alpha) {
    float a = alpha * 255.0f;
    if (a > 255.0f) a = 255.0f;
    if (!(a >= 0.0f)) a = 0.0f;
    return static_cast<uint32_t>(std::lround(a));
}

uint32_t TruncatedAlphaByte(float alpha) {
    float a = alpha * 255.0f;
    if (a > 255.0f) a = 255.0f;
    if (!(a >= 0.0f)) a = 0.0f;
    return static_cast<uint32_t>(a);
}

// Six vertices: tl, tr, br, br, bl, tl. `ids` writes corner numbers 0..3.
void WriteQuad(DeviceTexture* tex, const Corner c[4], float u0, float v0, float u1, float v1, const uint32_t col[4],
               bool ids) {
    auto* v = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(4, tex, 24, 6));
    uint32_t k[4] = {col[0], col[1], col[2], col[3]};
    if (ids && Shader_CornerIdEnabled)
        for (int i = 0; i < 4; ++i) k[i] = WithCorner(k[i], i);
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    const int order[6] = {0, 1, 2, 2, 3, 0};
    float z = DrawDepth;
    for (int i = 0; i < 6; ++i) {
        int j = order[i];
        v[i] = {c[j].x, c[j].y, z, k[j], us[j], vs[j]};
    }
}

// Corners of an axis-aligned rectangle of offsets (l, t)..(r, b) about
// (x, y), rotated by `angle` radians unless it is below `threshold`.
void Rotated(Corner out[4], float x, float y, float l, float t, float r, float b, float angle, float threshold) {
    const float dx[4] = {l, r, r, l}, dy[4] = {t, t, b, b};
    if (threshold <= 0 || std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) out[i] = {x + dx[i], y + dy[i]};
        return;
    }
    float s = std::sin(angle), c = std::cos(angle);
    for (int i = 0; i < 4; ++i) out[i] = {x + c * dx[i] + s * dy[i], y - s * dx[i] + c * dy[i]};
}

TextureEntry* PageEntry(TPageEntry* item) { return item ? Texture_GetEntry(item->texture) : nullptr; }

}  // namespace

void Texture_QueueQuad(DeviceTexture* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4, float u0, float v0, float u1, float v1, uint32_t c1, uint32_t c2, uint32_t c3,
                       uint32_t c4) {
    Corner c[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    uint32_t col[4] = {c1, c2, c3, c4};
    WriteQuad(texture, c, u0, v0, u1, v1, col, false);
}

bool Texture_Draw(int texture, float x, float y) {
    TextureEntry* e = Texture_GetEntry(texture);
    if (!e) return false;
    Corner c[4];
    Rotated(c, x, y, 0, 0, e->width, e->height, 0, 0);
    uint32_t w = DrawAlphaWhite(), col[4] = {w, w, w, w};
    WriteQuad(e->texture, c, 0, 0, e->width * e->inverseWidth, e->height * e->inverseHeight, col, true);
    return true;
}

bool Texture_DrawTransformed(int texture, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha) {
    TextureEntry* e = Texture_GetEntry(texture);
    if (!e) return false;
    if (e->width == 0 || e->height == 0) {
        e->width = e->height = 8;
        e->inverseWidth = e->inverseHeight = 0.125f;
    }
    float l = -xscale * xo, r = l + xscale * e->width, t = -yscale * yo, b = t + yscale * e->height;
    Corner c[4];
    Rotated(c, x, y, l, t, r, b, angle, 0.001f);
    uint32_t k = Graphics_ColourToARGB(colour, alpha), col[4] = {k, k, k, k};
    WriteQuad(e->texture, c, 0, 0, e->width * e->inverseWidth, e->height * e->inverseHeight, col, false);
    return true;
}

bool Texture_DrawPart(int texture, float left, float top, float width, float height, float x, float y, float xscale,
                      float yscale, float angle, uint32_t colour, float alpha) {
    TextureEntry* e = Texture_GetEntry(texture);
    if (!e) return false;
    Corner c[4];
    Rotated(c, x, y, 0, 0, width * xscale, height * yscale, angle, 0.001f);
    uint32_t k = Graphics_ColourToARGB(colour, alpha), col[4] = {k, k, k, k};
    WriteQuad(e->texture, c, left * e->inverseWidth, top * e->inverseHeight, (left + width) * e->inverseWidth,
              (top + height) * e->inverseHeight, col, false);
    return true;
}

bool Texture_DrawGeneral(int texture, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         float alpha) {
    TextureEntry* e = Texture_GetEntry(texture);
    if (!e) return false;
    Corner c[4];
    Rotated(c, x, y, 0, 0, width * xscale, height * yscale, angle, 0.0001f);
    uint32_t a = TruncatedAlphaByte(alpha);
    uint32_t col[4] = {Graphics_ColourToARGBByte(c1, a), Graphics_ColourToARGBByte(c2, a),
                       Graphics_ColourToARGBByte(c3, a), Graphics_ColourToARGBByte(c4, a)};
    WriteQuad(e->texture, c, left * e->inverseWidth, top * e->inverseHeight, (left + width) * e->inverseWidth,
              (top + height) * e->inverseHeight, col, false);
    return true;
}

bool Texture_DrawTiled(int texture, float xo, float yo, float x, float y, float xscale, float yscale, bool htiled,
                       bool vtiled, float rleft, float rtop, float rwidth, float rheight, uint32_t colour,
                       float alpha) {
    TextureEntry* e = Texture_GetEntry(texture);
    if (!e) return false;
    int tw = static_cast<int>(e->width * xscale), th = static_cast<int>(e->height * yscale);
    if (tw <= 0 || th <= 0) return true;
    uint32_t k = Graphics_ColourToARGBByte(colour, RoundedAlphaByte(alpha));
    auto start = [](float p, int size, bool tiled, float regionStart) {
        int s = static_cast<int>(std::lround(p));
        if (!tiled) return s;
        s = s % size;
        if (s > 0) s -= size;
        while (s + size < regionStart) s += size;
        return s;
    };
    int col0 = start(x, tw, htiled, rleft), row0 = start(y, th, vtiled, rtop);
    float u1 = e->width * e->inverseWidth, v1 = e->height * e->inverseHeight;
    for (int row = row0; row == row0 || (vtiled && row < rtop + rheight); row += th) {
        for (int col = col0; col == col0 || (htiled && col < rleft + rwidth); col += tw) {
            float l = col - xscale * xo, r = l + e->width * xscale, t = row - yscale * yo, b = t + e->height * yscale;
            auto* v = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(6, e->texture, 24, 4));
            float z = DrawDepth;
            v[0] = {l, t, z, k, 0, 0};
            v[1] = {r, t, z, k, u1, 0};
            v[2] = {r, b, z, k, u1, v1};
            v[3] = {l, b, z, k, 0, v1};
            if (!htiled) break;
        }
        if (!vtiled) break;
    }
    return true;
}

bool Texture_DrawPageItem(TPageEntry* item, float x, float y) {
    TextureEntry* e = PageEntry(item);
    if (!e) return false;
    if (item->targetWidth == 0) item->targetWidth = 1;
    if (item->targetHeight == 0) item->targetHeight = 1;
    Corner c[4];
    Rotated(c, x + item->targetX, y + item->targetY, 0, 0, item->targetWidth, item->targetHeight, 0, 0);
    uint32_t w = DrawAlphaWhite(), col[4] = {w, w, w, w};
    WriteQuad(e->texture, c, item->sourceX * e->inverseWidth, item->sourceY * e->inverseHeight,
              (item->sourceX + item->sourceWidth) * e->inverseWidth,
              (item->sourceY + item->sourceHeight) * e->inverseHeight, col, true);
    return true;
}

bool Texture_DrawPageItemPos(TPageEntry* item, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4, uint32_t colour, float alpha) {
    TextureEntry* e = PageEntry(item);
    if (!e) return false;
    Corner c[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    uint32_t k = Graphics_ColourToARGB(colour, alpha), col[4] = {k, k, k, k};
    WriteQuad(e->texture, c, item->sourceX * e->inverseWidth, item->sourceY * e->inverseHeight,
              (item->sourceX + item->sourceWidth) * e->inverseWidth,
              (item->sourceY + item->sourceHeight) * e->inverseHeight, col, true);
    return true;
}

bool Texture_DrawPageItemTransformed(TPageEntry* item, float xo, float yo, float x, float y, float xscale, float yscale,
                                     float angle, uint32_t colour, float alpha) {
    TextureEntry* e = PageEntry(item);
    if (!e) return false;
    if (item->targetWidth == 0) item->targetWidth = 1;
    if (item->targetHeight == 0) item->targetHeight = 1;
    float l = (item->targetX - xo) * xscale, r = l + item->targetWidth * xscale;
    float t = (item->targetY - yo) * yscale, b = t + item->targetHeight * yscale;
    Corner c[4];
    Rotated(c, x, y, l, t, r, b, angle, 0.001f);
    uint32_t k = Graphics_ColourToARGB(colour, alpha), col[4] = {k, k, k, k};
    WriteQuad(e->texture, c, item->sourceX * e->inverseWidth, item->sourceY * e->inverseHeight,
              (item->sourceX + item->sourceWidth) * e->inverseWidth,
              (item->sourceY + item->sourceHeight) * e->inverseHeight, col, true);
    return true;
}

namespace {

// Steps 1 and 2 of a part of a page item: clip the part's start to the
// trimmed area and move the anchor by the truncated rotated offset.
void ClipPartStart(const TPageEntry* item, float& left, float& top, float& width, float& height, float& x, float& y,
                   float xscale, float yscale, float angle, float& offX, float& offY) {
    float s = std::sin(angle), c = std::cos(angle);
    if (item->targetX > left) {
        float d = item->targetX - left;
        width -= d;
        x += std::trunc(d * c * xscale);
        y -= std::trunc(d * s * yscale);
        offX = 0;
    } else {
        offX = left - item->targetX;
    }
    if (item->targetY > top) {
        float d = item->targetY - top;
        height -= d;
        x += std::trunc(d * s * xscale);
        y += std::trunc(d * c * yscale);
        offY = 0;
    } else {
        offY = top - item->targetY;
    }
}

}  // namespace

bool Texture_DrawPageItemPart(TPageEntry* item, float left, float top, float width, float height, float x, float y,
                              float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    TextureEntry* e = PageEntry(item);
    if (!e) return false;
    float offX, offY;
    ClipPartStart(item, left, top, width, height, x, y, xscale, yscale, angle, offX, offY);
    if (width > item->targetWidth - offX) width = item->targetWidth - offX;
    if (height > item->targetHeight - offY) height = item->targetHeight - offY;
    if (width <= 0 || height <= 0) return true;
    Corner c[4];
    Rotated(c, x, y, 0, 0, width * xscale, height * yscale, angle, 0.001f);
    float rx = item->targetWidth ? static_cast<float>(item->sourceWidth) / item->targetWidth : 1.0f;
    float ry = item->targetHeight ? static_cast<float>(item->sourceHeight) / item->targetHeight : 1.0f;
    float u0 = (item->sourceX + rx * offX) * e->inverseWidth, u1 = u0 + rx * width * e->inverseWidth;
    float v0 = (item->sourceY + ry * offY) * e->inverseHeight, v1 = v0 + ry * height * e->inverseHeight;
    uint32_t k = Graphics_ColourToARGB(colour, alpha), col[4] = {k, k, k, k};
    WriteQuad(e->texture, c, u0, v0, u1, v1, col, true);
    return true;
}

bool Texture_DrawPageItemGeneral(TPageEntry* item, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                 uint32_t c4, float alpha) {
    TextureEntry* e = PageEntry(item);
    if (!e) return false;
    float offX, offY;
    ClipPartStart(item, left, top, width, height, x, y, xscale, yscale, angle, offX, offY);
    if (width > item->targetWidth) width = item->targetWidth;
    if (height > item->targetHeight) height = item->targetHeight;
    Corner c[4];
    Rotated(c, x, y, 0, 0, width * xscale, height * yscale, angle, 0.0001f);
    float u0 = (item->sourceX + offX) * e->inverseWidth, u1 = u0 + width * e->inverseWidth;
    float v0 = (item->sourceY + offY) * e->inverseHeight, v1 = v0 + height * e->inverseHeight;
    uint32_t a = RoundedAlphaByte(alpha);
    uint32_t col[4] = {Graphics_ColourToARGBByte(c1, a), Graphics_ColourToARGBByte(c2, a),
                       Graphics_ColourToARGBByte(c3, a), Graphics_ColourToARGBByte(c4, a)};
    WriteQuad(e->texture, c, u0, v0, u1, v1, col, true);
    return true;
}

bool Texture_DrawPageItemTiled(TPageEntry* item, float xo, float yo, float x, float y, float xscale, float yscale,
                               bool htiled, bool vtiled, uint32_t colour, float alpha) {
    if (xscale < 0.0001f || yscale < 0.0001f) return false;
    TextureEntry* e = PageEntry(item);
    if (!e) return false;
    bool camera2D = !Texture_ActiveCameraIs2D || Texture_ActiveCameraIs2D();
    if (!camera2D || (!htiled && !vtiled))
        return Texture_DrawPageItemTransformed(item, xo, yo, x, y, xscale, yscale, 0, colour, alpha);
    Graphics_UpdateCullRect();
    const IntRect& area = Graphics_CullRect;
    float tw = item->boundingWidth * xscale, th = item->boundingHeight * yscale;
    if (tw <= 0 || th <= 0) return true;
    float sx = x, sy = y;
    int cols = 1, rows = 1;
    if (htiled) {
        sx = area.left + std::fmod(x - area.left, tw) - tw;
        cols = static_cast<int>(((area.right - area.left) + tw - 1) / tw + 2);
    }
    if (vtiled) {
        sy = area.top + std::fmod(y - area.top, th) - th;
        rows = static_cast<int>(((area.bottom - area.top) + th - 1) / th + 2);
    }
    if (cols < 1 || rows < 1) return true;
    uint32_t k = Graphics_ColourToARGB(colour, alpha);
    uint32_t kc[4] = {k, k, k, k};  // bottom-left, top-left, top-right, bottom-right
    if (Shader_CornerIdEnabled)
        for (int i = 0; i < 4; ++i) kc[i] = WithCorner(k, i);
    float u0 = item->sourceX * e->inverseWidth, u1 = (item->sourceX + item->sourceWidth) * e->inverseWidth;
    float v0 = item->sourceY * e->inverseHeight, v1 = (item->sourceY + item->sourceHeight) * e->inverseHeight;
    int64_t remaining = static_cast<int64_t>(cols) * rows * 6;
    int r = 0, c = 0;
    float z = DrawDepth;
    while (remaining > 0) {
        int n = static_cast<int>(remaining < Graphics_GetMaxBatchVerts() ? remaining : Graphics_GetMaxBatchVerts());
        if (n > 6) n -= n % 6;
        auto* v = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(4, e->texture, 24, n));
        for (int i = 0; i < n; i += 6) {
            float l = sx + item->targetX * xscale + c * tw, rt = l + item->targetWidth * xscale;
            float t = sy + item->targetY * yscale + r * th, b = t + item->targetHeight * yscale;
            v[i + 0] = {l, b, z, kc[0], u0, v1};
            v[i + 1] = {l, t, z, kc[1], u0, v0};
            v[i + 2] = {rt, t, z, kc[2], u1, v0};
            v[i + 3] = {rt, t, z, kc[2], u1, v0};
            v[i + 4] = {rt, b, z, kc[3], u1, v1};
            v[i + 5] = {l, b, z, kc[0], u0, v1};
            if (++c == cols) {
                c = 0;
                ++r;
            }
        }
        remaining -= n;
    }
    return true;
}
