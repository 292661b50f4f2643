// Sprite drawing: frame wrap, culling against the cull rectangle by the
// bound radius, then one textured quad of the frame's page item (or of its
// own texture when the sprite has no items).
#include <cmath>

#include "core/Console.h"
#include "gfx/Colour.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/ViewArea.h"
#include "resources/ResourceChunks.h"
#include "resources/Skeleton.h"
#include "resources/Sprite.h"
#include "runner/RoomDraw.h"
#include "vm/Profiler.h"

namespace {
constexpr float PI_F = 3.1415927410125732f;

float Radians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * static_cast<double>(PI_F) / 180.0);
}

// Condition 5: a version-2 project whose active camera is not axis-aligned.
bool CameraTurned() { return Resources_Version2() && Texture_ActiveCameraIs2D && !Texture_ActiveCameraIs2D(); }

// True when a circle of radius m around (x, y) may touch the cull rectangle.
bool Visible(float x, float y, float m) {
    Graphics_UpdateCullRect();
    const IntRect& c = Graphics_CullRect;
    return static_cast<float>(c.top) - y <= m && y - static_cast<float>(c.bottom) <= m &&
           static_cast<float>(c.left) - x <= m && x - static_cast<float>(c.right) <= m;
}

void Failed(const CSprite* s) { g_DebugConsole->Output("Error attempting to draw sprite %s\n", s->name ? s->name : ""); }
}  // namespace

void CSprite::Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    ProfilerScope profile(PROFILER_SECTION, PROFILE_SPRITE_DRAW);
    if (frameCount <= 0) return;
    const int i = WrapFrame(frame);
    const float r = static_cast<float>(boundRadius);
    const float m = std::fmax(std::fabs(r * xscale), std::fabs(r * yscale));
    if (!(Graphics_3DMode || g_ProjectionSetByGame || kind == SPRITE_SKELETON || Visible(x, y, m) || CameraTurned()))
        return;
    if (kind == SPRITE_VECTOR) {
        DrawVector(i, static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y, xscale, yscale, angle, colour,
                   alpha);
        return;
    }
    if (kind == SPRITE_SKELETON) {
        if (skeleton) skeleton->Draw(Room_DrawingInstance, frame, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (kind != SPRITE_BITMAP) return;
    bool ok;
    if (entries)
        ok = i < entryArrayCount &&
             Texture_DrawPageItemTransformed(entries[i], static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y,
                                             xscale, yscale, Radians(angle), colour, alpha);
    else
        ok = textures && i < textureCount &&
             Texture_DrawTransformed(textures[i], static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y,
                                     xscale, yscale, Radians(angle), colour, alpha);
    if (!ok) Failed(this);
}

void CSprite::DrawSimple(int frame, float x, float y) {
    ProfilerScope profile(PROFILER_SECTION, PROFILE_SPRITE_DRAW_SIMPLE);
    if (frameCount <= 0) return;
    const int i = WrapFrame(frame);
    if (!(g_ProjectionSetByGame || kind == SPRITE_SKELETON || Visible(x, y, static_cast<float>(boundRadius)) ||
          CameraTurned()))
        return;
    if (kind == SPRITE_VECTOR) {
        DrawVector(i, static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y, 1, 1, 0, 0xFFFFFFFF, 1);
        return;
    }
    if (kind == SPRITE_SKELETON) {
        if (skeleton) skeleton->Draw(Room_DrawingInstance, frame, x, y, 1, 1, 0, 0xFFFFFFFF, 1);
        return;
    }
    if (kind != SPRITE_BITMAP) return;
    const float left = x - static_cast<float>(xOrigin), top = y - static_cast<float>(yOrigin);
    bool ok;
    if (entries)
        ok = i < entryArrayCount && Texture_DrawPageItem(entries[i], left, top);
    else
        ok = textures && i < textureCount && Texture_Draw(textures[i], left, top);
    if (!ok) Failed(this);
}

void CSprite::DrawStretched(int frame, float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (frameCount <= 0 || w <= 0 || h <= 0 || width <= 0 || height <= 0) return;
    const int i = WrapFrame(frame);
    const float sx = w / static_cast<float>(width), sy = h / static_cast<float>(height);
    if (kind == SPRITE_VECTOR) {
        DrawVector(i, 0, 0, x, y, sx, sy, 0, colour, alpha);
        return;
    }
    if (kind != SPRITE_BITMAP) return;
    bool ok;
    if (entries)
        ok = i < entryArrayCount && Texture_DrawPageItemTransformed(entries[i], 0, 0, x, y, sx, sy, 0, colour, alpha);
    else
        ok = textures && i < textureCount && Texture_DrawTransformed(textures[i], 0, 0, x, y, sx, sy, 0, colour, alpha);
    if (!ok) Failed(this);
}

void CSprite::DrawPart(int frame, float left, float top, float w, float h, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha) {
    if (frameCount <= 0 || kind != SPRITE_BITMAP) return;
    const int i = WrapFrame(frame);
    bool ok;
    if (entries)
        ok = i < entryArrayCount &&
             Texture_DrawPageItemPart(entries[i], left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
    else
        ok = textures && i < textureCount &&
             Texture_DrawPart(textures[i], left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
    if (!ok) Failed(this);
}

void CSprite::DrawGeneral(int frame, float left, float top, float w, float h, float x, float y, float xscale,
                          float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    if (kind != SPRITE_BITMAP || frameCount <= 0) return;
    const int i = WrapFrame(frame);
    const float a = Radians(angle), c = std::cos(a), s = std::sin(a);
    const float k = xscale > yscale ? xscale : yscale;
    const float cx = x + (c * w / 2 + s * h / 2) * k, cy = y - (s * w / 2 - c * h / 2) * k;
    const float d = std::sqrt(w * w + h * h) * std::fabs(k) / 2;
    if (!(g_ProjectionSetByGame || Visible(cx, cy, d) || CameraTurned())) return;
    bool ok;
    if (entries)
        ok = i < entryArrayCount && Texture_DrawPageItemGeneral(entries[i], left, top, w, h, x, y, xscale, yscale, a,
                                                                c1, c2, c3, c4, alpha);
    else
        ok = textures && i < textureCount &&
             Texture_DrawGeneral(textures[i], left, top, w, h, x, y, xscale, yscale, a, c1, c2, c3, c4, alpha);
    if (!ok) Failed(this);
}

void CSprite::DrawPos(int frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha) {
    if (frameCount <= 0 || kind != SPRITE_BITMAP || !entries) return;
    const int i = WrapFrame(frame);
    if (!(i < entryArrayCount && Texture_DrawPageItemPos(entries[i], x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha)))
        Failed(this);
}

void CSprite::DrawTiled(int frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY, float left,
                        float top, float w, float h, uint32_t colour, float alpha) {
    if (frameCount > 0 && kind == SPRITE_VECTOR)
        DrawVectorTiled(frame, x, y, xscale, yscale, tileX, tileY, left, top, w, h, colour, alpha);
    if (frameCount <= 0 || kind != SPRITE_BITMAP) return;
    const int i = WrapFrame(frame);
    const float xo = static_cast<float>(xOrigin), yo = static_cast<float>(yOrigin);
    bool ok;
    if (entries)
        ok = i < entryArrayCount &&
             Texture_DrawPageItemTiled(entries[i], xo, yo, x, y, xscale, yscale, tileX, tileY, colour, alpha);
    else
        ok = textures && i < textureCount && Texture_DrawTiled(textures[i], xo, yo, x, y, xscale, yscale, tileX, tileY,
                                                               left, top, w, h, colour, alpha);
    if (!ok) Failed(this);
}
