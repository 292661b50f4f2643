// Bounding boxes and collision masks of sprites.
//
// A mask is one byte per frame pixel (1 solid), so every test is one load.
// The tests walk only the intersection of the boxes the caller has already
// matched and stop at the first solid pixel; unrotated, unscaled instances
// take a plain mapping without trigonometry. Packed masks of data-file
// sprites stay packed inside the data file until the first test needs them.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Memory.h"
#include "gfx/CBitmap32.h"
#include "gfx/TextureRegistry.h"
#include "resources/Sprite.h"

namespace {
constexpr const char* MASK_FILE = "Files/Sprite/Sprite_Class";
constexpr float PI_F = 3.1415927410125732f;

float Radians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * static_cast<double>(PI_F) / 180.0);
}

// Masks are width x height bytes; sizes that do not fit one allocation
// (a damaged file) get no masks.
bool MaskSizeOk(int32_t width, int32_t height) {
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= INT32_MAX / 2;
}

uint8_t* NewMask(int32_t bytes) {
    return static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(bytes > 0 ? bytes : 1), MASK_FILE, __LINE__, true));
}

// A pixel qualifies for the precise kind when its alpha exceeds the
// tolerance (0..255).
bool AboveTolerance(uint32_t pixel, int tolerance) { return static_cast<int>(pixel >> 24) > tolerance; }

// One instance placed in the room, mapping room pixels to its frame.
struct Placement {
    const CSprite* sprite;
    const uint8_t* mask;  // null: solid wherever the frame is
    int x, y;
    float sx, sy;
    float c, s;
    bool plain;

    bool Solid(int u, int v) const {
        if (u < 0 || v < 0 || u >= sprite->width || v >= sprite->height) return false;
        return !mask || mask[static_cast<size_t>(v) * sprite->width + u];
    }
    // The rotated form at a room point.
    bool RotatedAt(float i, float j) const {
        float dx = i - (static_cast<float>(x) - 0.5f);
        float dy = j - (static_cast<float>(y) - 0.5f);
        int u = static_cast<int>(std::floor((c * dx - s * dy) / sx + static_cast<float>(sprite->xOrigin)));
        int v = static_cast<int>(std::floor((c * dy + s * dx) / sy + static_cast<float>(sprite->yOrigin)));
        return Solid(u, v);
    }
    bool PlainAt(int i, int j) const { return Solid(i - x + sprite->xOrigin, j - y + sprite->yOrigin); }
};

Placement Place(CSprite* sprite, const uint8_t* mask, int x, int y, float sx, float sy, float angle) {
    float a = Radians(angle);
    return {sprite, mask, x, y, sx, sy, std::cos(a), std::sin(a), sx == 1.0f && sy == 1.0f && std::fabs(angle) < 0.0001f};
}

SpriteRect Intersect(const SpriteRect& a, const SpriteRect& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}
}  // namespace

void CSprite::ComputeBoundingBox() {
    boundRadius = Sprite_BoundRadius(width, height, xOrigin, yOrigin);
    if (bboxMode == 2) return;
    if (frameCount <= 0) {
        bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
        return;
    }
    if (bboxMode == 1 || !transparent) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
        return;
    }
    bboxLeft = width - 1;
    bboxTop = height - 1;
    bboxRight = bboxBottom = 0;
    for (int32_t i = 0; i < bitmapCount; ++i) {
        if (!bitmaps[i]) continue;
        OpaqueBounds* b = bitmaps[i]->GetOpaqueBounds();
        if (b->left < bboxLeft) bboxLeft = b->left;
        if (b->top < bboxTop) bboxTop = b->top;
        if (b->right > bboxRight) bboxRight = b->right;
        if (b->bottom > bboxBottom) bboxBottom = b->bottom;
        Memory_Free(b);
    }
}

void CSprite::SetBBoxMode(int mode) {
    if (static_cast<unsigned>(mode) > 2 || mode == bboxMode) return;
    bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetBBox(const SpriteRect& r) {
    if (bboxMode != 2) return;
    bboxLeft = r.left;
    bboxTop = r.top;
    bboxRight = r.right;
    bboxBottom = r.bottom;
}

void CSprite::SetPrecise(uint8_t flag) {
    if (flag == precise) return;
    precise = flag;
    if (kind == SPRITE_BITMAP) BuildMasks();
}

void CSprite::FreeMasks() {
    for (int32_t i = 0; i < maskCount; ++i) Memory_Free(masks[i].bytes);
    Memory_Free(masks);
    masks = nullptr;
    maskCount = 0;
    hasMasks = 0;
}

void CSprite::BuildMasks() {
    FreeMasks();
    if (!precise || !transparent || frameCount <= 0 || kind != SPRITE_BITMAP || EntriesFromData()) return;
    if (!MaskSizeOk(width, height)) return;
    int32_t n = width * height;
    masks = static_cast<SpriteMask*>(
        Memory_Alloc(frameCount * sizeof(SpriteMask), MASK_FILE, __LINE__, true));
    maskCount = frameCount;
    for (int32_t f = 0; f < frameCount; ++f) {
        masks[f] = {n, NewMask(n)};
        const CBitmap32* b = f < bitmapCount ? bitmaps[f] : nullptr;
        if (!b || !b->valid || b->width != width || b->height != height) continue;
        for (int32_t k = 0; k < n; ++k) masks[f].bytes[k] = b->pixels[k] > 0x00FFFFFFu;
    }
    hasMasks = 1;
}

void CSprite::UnpackMasks() {
    if (hasMasks || !dataMasks || dataMaskCount < 1 || !MaskSizeOk(width, height)) return;
    maskPerFrame = dataMaskCount == frameCount;
    int32_t n = width * height;
    int32_t rowBytes = (width + 7) / 8;
    masks = static_cast<SpriteMask*>(
        Memory_Alloc(dataMaskCount * sizeof(SpriteMask), MASK_FILE, __LINE__, true));
    maskCount = dataMaskCount;
    const uint8_t* packed = dataMasks;
    for (int32_t m = 0; m < maskCount; ++m) {
        masks[m] = {n, NewMask(n)};
        for (int32_t v = 0; v < height; ++v, packed += rowBytes)
            for (int32_t u = 0; u < width; ++u)
                masks[m].bytes[v * width + u] = (packed[u >> 3] >> (7 - (u & 7))) & 1;
    }
    hasMasks = 1;
}

void CSprite::BuildShapeMask(const SpriteMask* source, SpriteMask* target, const CBitmap32* frame, int width,
                             int height, const SpriteRect& box, int kind, int tolerance) {
    uint8_t* out = target->bytes;
    std::memset(out, 0, static_cast<size_t>(target->size));
    const int l = box.left < 0 ? 0 : box.left, t = box.top < 0 ? 0 : box.top;
    const int r = box.right >= width ? width - 1 : box.right, b = box.bottom >= height ? height - 1 : box.bottom;
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const float rx = static_cast<float>(cx - box.left) + 0.5f, ry = static_cast<float>(cy - box.top) + 0.5f;
    switch (kind) {
        case 0:
            if (frame && frame->valid && frame->width == width && frame->height == height)
                for (int k = 0; k < width * height; ++k) out[k] = AboveTolerance(frame->pixels[k], tolerance);
            break;
        case 1:
            for (int j = t; j <= b; ++j)
                for (int i = l; i <= r; ++i) out[j * width + i] = 1;
            break;
        case 2:
        case 3:
            if (rx <= 0 || ry <= 0) break;
            for (int j = t; j <= b; ++j)
                for (int i = l; i <= r; ++i) {
                    float dx = (static_cast<float>(i - cx)) / rx, dy = (static_cast<float>(j - cy)) / ry;
                    bool inside = kind == 2 ? dx * dx + dy * dy < 1.0f : std::fabs(dx) + std::fabs(dy) < 1.0f;
                    if (inside) out[j * width + i] = 1;
                }
            break;
        default:
            break;
    }
    if (source)
        for (int k = 0; k < target->size && k < source->size; ++k)
            if (source->bytes[k]) out[k] = 1;
}

void CSprite::SetCollisionMask(bool separate, int mode, const SpriteRect& rect, int shape, int tolerance) {
    if (kind != SPRITE_BITMAP) return;
    FreeMasks();
    if (EntriesFromData() || frameCount <= 0 || !MaskSizeOk(width, height)) return;
    const int32_t n = width * height;
    masks = static_cast<SpriteMask*>(
        Memory_Alloc(frameCount * sizeof(SpriteMask), MASK_FILE, __LINE__, true));
    maskCount = frameCount;
    for (int32_t f = 0; f < frameCount; ++f) masks[f] = {n, NewMask(n)};

    auto frameBitmap = [&](int f) -> const CBitmap32* {
        const CBitmap32* b = f < bitmapCount ? bitmaps[f] : nullptr;
        return b && b->valid && b->width == width && b->height == height ? b : nullptr;
    };
    if (mode == 0) {
        SpriteRect box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int32_t f = 0; f < frameCount; ++f) {
            const CBitmap32* b = frameBitmap(f);
            if (!b) continue;
            SpriteRect opaque = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (int v = 0; v < height; ++v)
                for (int u = 0; u < width; ++u) {
                    uint32_t p = b->pixels[v * width + u];
                    if (AboveTolerance(p, tolerance)) {
                        if (u < box.left) box.left = u;
                        if (v < box.top) box.top = v;
                        if (u > box.right) box.right = u;
                        if (v > box.bottom) box.bottom = v;
                    }
                    if (p >> 24) {
                        if (u < opaque.left) opaque.left = u;
                        if (v < opaque.top) opaque.top = v;
                        if (u > opaque.right) opaque.right = u;
                        if (v > opaque.bottom) opaque.bottom = v;
                    }
                }
            if (ownsEntries && f < entryArrayCount && entries[f]) {
                TPageEntry* e = entries[f];
                if (opaque.right < opaque.left) {
                    e->targetX = e->targetY = 0;
                    e->targetWidth = e->targetHeight = 1;
                } else {
                    e->sourceX = static_cast<int16_t>(e->sourceX + opaque.left);
                    e->sourceY = static_cast<int16_t>(e->sourceY + opaque.top);
                    e->targetX = static_cast<int16_t>(opaque.left);
                    e->targetY = static_cast<int16_t>(opaque.top);
                    e->sourceWidth = e->targetWidth = static_cast<int16_t>(opaque.right - opaque.left + 1);
                    e->sourceHeight = e->targetHeight = static_cast<int16_t>(opaque.bottom - opaque.top + 1);
                }
            }
        }
        if (box.right < box.left) box = {0, 0, 0, 0};
        bboxLeft = box.left;
        bboxTop = box.top;
        bboxRight = box.right;
        bboxBottom = box.bottom;
    } else if (mode == 1) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
    } else if (mode == 2) {
        auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
        bboxLeft = clamp(rect.left, width - 1);
        bboxRight = clamp(rect.right, width - 1);
        bboxTop = clamp(rect.top, height - 1);
        bboxBottom = clamp(rect.bottom, height - 1);
    }
    const SpriteRect box = {bboxLeft, bboxTop, bboxRight, bboxBottom};
    for (int32_t f = 0; f < frameCount; ++f) {
        const SpriteMask* source = separate || f == 0 ? nullptr : &masks[0];
        BuildShapeMask(source, &masks[f], frameBitmap(f), width, height, box, shape, tolerance);
    }
    hasMasks = 1;
}

void CSprite::LoadRunLengthMasks(const uint8_t* const* runs, const int32_t* lengths, int count) {
    FreeMasks();
    if (!precise || count <= 0 || !MaskSizeOk(width, height)) return;
    const int32_t n = width * height;
    masks = static_cast<SpriteMask*>(
        Memory_Alloc(count * sizeof(SpriteMask), MASK_FILE, __LINE__, true));
    maskCount = count;
    for (int m = 0; m < count; ++m) {
        masks[m] = {n, NewMask(n)};
        int32_t k = 0;
        for (int32_t r = 0; r < lengths[m] && k < n; ++r) {
            uint8_t b = runs[m][r];
            for (int c = (b & 0x7F) + 1; c > 0 && k < n; --c) masks[m].bytes[k++] = b >> 7;
        }
    }
    hasMasks = 1;
}

namespace {
// The mask of a frame, or null when the sprite has none.
const uint8_t* MaskOf(const CSprite* s, int frame) {
    if (!s->hasMasks || s->maskCount <= 0) return nullptr;
    int m = frame % s->maskCount;
    if (m < 0) m += s->maskCount;
    return s->masks[m].bytes;
}
}  // namespace

bool CSprite::MaskCollidePoint(int frame, int x, int y, float xscale, float yscale, float angle, int px, int py) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!hasMasks) return true;
    Placement p = Place(this, MaskOf(this, frame), x, y, xscale, yscale, angle);
    if (std::fabs(angle) < 0.0001f) {
        float dx = static_cast<float>(px) - (static_cast<float>(x) - 0.5f);
        float dy = static_cast<float>(py) - (static_cast<float>(y) - 0.5f);
        return p.Solid(static_cast<int>(std::floor(dx / xscale + static_cast<float>(xOrigin))),
                       static_cast<int>(std::floor(dy / yscale + static_cast<float>(yOrigin))));
    }
    return p.RotatedAt(static_cast<float>(px), static_cast<float>(py));
}

bool CSprite::MaskCollideRect(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale,
                              float angle, const SpriteRect& r) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!hasMasks) return true;
    Placement p = Place(this, MaskOf(this, frame), x, y, xscale, yscale, angle);
    SpriteRect area = Intersect(box, r);
    for (int i = area.left; i <= area.right; ++i)
        for (int j = area.top; j <= area.bottom; ++j) {
            if (p.plain) {
                int u = static_cast<int>(static_cast<float>(i) - (static_cast<float>(x) - 0.5f) + xOrigin);
                int v = static_cast<int>(static_cast<float>(j) - (static_cast<float>(y) - 0.5f) + yOrigin);
                if (p.Solid(u, v)) return true;
            } else if (p.RotatedAt(static_cast<float>(i), static_cast<float>(j))) {
                return true;
            }
        }
    return false;
}

bool CSprite::MaskCollideEllipse(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale,
                                 float angle, const SpriteRect& r) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!hasMasks) return true;
    Placement p = Place(this, MaskOf(this, frame), x, y, xscale, yscale, angle);
    const float cx = static_cast<float>((r.left + r.right) / 2), cy = static_cast<float>((r.top + r.bottom) / 2);
    const float rx = static_cast<float>((r.right - r.left) / 2), ry = static_cast<float>((r.bottom - r.top) / 2);
    SpriteRect area = Intersect(box, r);
    for (int i = area.left; i <= area.right; ++i)
        for (int j = area.top; j <= area.bottom; ++j) {
            float dx = (static_cast<float>(i) - cx) / rx, dy = (static_cast<float>(j) - cy) / ry;
            if (!(dx * dx + dy * dy <= 1.0f)) continue;
            if (p.plain ? p.PlainAt(i, j) : p.RotatedAt(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    return false;
}

bool CSprite::MaskCollideLine(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale,
                              float angle, int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2) {
        SpriteRect r = {x1, y1 < y2 ? y1 : y2, x2, y1 < y2 ? y2 : y1};
        return MaskCollideRect(frame, box, x, y, xscale, yscale, angle, r);
    }
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!hasMasks) return true;
    Placement p = Place(this, MaskOf(this, frame), x, y, xscale, yscale, angle);
    if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
        int xs = y1 < y2 ? x1 : x2, ys = y1 < y2 ? y1 : y2;
        int xe = y1 < y2 ? x2 : x1, ye = y1 < y2 ? y2 : y1;
        float step = static_cast<float>(xe - xs) / static_cast<float>(ye - ys);
        int from = box.top > ys ? box.top : ys, to = box.bottom < ye ? box.bottom : ye;
        for (int j = from; j <= to; ++j)
            if (p.RotatedAt(static_cast<float>(xs) + static_cast<float>(j - ys) * step, static_cast<float>(j)))
                return true;
    } else {
        float step = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
        int from = box.left > x1 ? box.left : x1, to = box.right < x2 ? box.right : x2;
        for (int i = from; i <= to; ++i)
            if (p.RotatedAt(static_cast<float>(i), static_cast<float>(y1) + static_cast<float>(i - x1) * step))
                return true;
    }
    return false;
}

bool CSprite::MaskCollideMask(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale,
                              float angle, CSprite* other, int otherFrame, const SpriteRect& otherBox, int ox, int oy,
                              float oxscale, float oyscale, float oangle) {
    if (!other || frameCount <= 0 || other->frameCount <= 0) return false;
    UnpackMasks();
    other->UnpackMasks();
    Placement a = Place(this, MaskOf(this, frame), x, y, xscale, yscale, angle);
    Placement b = Place(other, MaskOf(other, otherFrame), ox, oy, oxscale, oyscale, oangle);
    const bool plain = xscale == 1.0f && yscale == 1.0f && oxscale == 1.0f && oyscale == 1.0f && angle == 0.0f &&
                       oangle == 0.0f;
    const bool unrotated = angle == 0.0f && oangle == 0.0f;
    auto hit = [&](const Placement& p, int i, int j) {
        if (plain) return p.PlainAt(i, j);
        float px = static_cast<float>(p.sx < 0 ? p.x - 1 : p.x), py = static_cast<float>(p.sy < 0 ? p.y - 1 : p.y);
        float dx = static_cast<float>(i) - px, dy = static_cast<float>(j) - py;
        float u, v;
        if (unrotated) {
            u = dx * (1.0f / p.sx) + static_cast<float>(p.sprite->xOrigin);
            v = dy * (1.0f / p.sy) + static_cast<float>(p.sprite->yOrigin);
            return p.Solid(static_cast<int>(u), static_cast<int>(v));
        }
        u = (p.c * dx - p.s * dy) * (1.0f / p.sx) + static_cast<float>(p.sprite->xOrigin);
        v = (p.c * dy + p.s * dx) * (1.0f / p.sy) + static_cast<float>(p.sprite->yOrigin);
        if (!(u >= 0 && v >= 0 && u < static_cast<float>(p.sprite->width) && v < static_cast<float>(p.sprite->height)))
            return false;
        return p.Solid(static_cast<int>(u), static_cast<int>(v));
    };
    SpriteRect area = Intersect(box, otherBox);
    for (int i = area.left; i <= area.right; ++i)
        for (int j = area.top; j <= area.bottom; ++j)
            if (hit(a, i, j) && hit(b, i, j)) return true;
    return false;
}
