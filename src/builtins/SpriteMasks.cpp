// The sprites as collision masks: fills the collision code's mask services
// from the sprite table and the sprites' own mask tests.
#include "builtins/SpriteMasks.h"

#include <cmath>

#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/CollisionMask.h"

namespace {

CSprite* Find(int32_t index) { return Sprite_Exists(index) ? Sprite_GetByIndex(index) : nullptr; }

SpriteRect Rect(const MaskRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Mask positions are whole pixels; the sprites take integers.
int32_t Whole(float v) { return std::isfinite(v) && std::fabs(v) < 2.0e9f ? static_cast<int32_t>(v) : 0; }

bool SpriteOf(int32_t index, MaskSprite* out) {
    const CSprite* s = Find(index);
    if (!s) return false;
    out->box = {s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom};
    out->xOrigin = s->xOrigin;
    out->yOrigin = s->yOrigin;
    out->frameCount = s->frameCount;
    out->precise = s->precise != 0;
    out->rotatedRect = s->rotatedBoxCheck != 0;
    return true;
}

bool Point(int32_t sprite, const MaskPlacement& at, int32_t px, int32_t py) {
    CSprite* s = Find(sprite);
    return s && s->MaskCollidePoint(at.frame, Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle, px, py);
}

bool Rectangle(int32_t sprite, const MaskPlacement& at, const MaskRect& r) {
    CSprite* s = Find(sprite);
    return s && s->MaskCollideRect(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle,
                                   Rect(r));
}

bool Ellipse(int32_t sprite, const MaskPlacement& at, const MaskRect& r) {
    CSprite* s = Find(sprite);
    return s && s->MaskCollideEllipse(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale,
                                      at.angle, Rect(r));
}

bool Line(int32_t sprite, const MaskPlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CSprite* s = Find(sprite);
    return s && s->MaskCollideLine(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle,
                                   x1, y1, x2, y2);
}

bool Masks(int32_t sprite, const MaskPlacement& at, int32_t otherSprite, const MaskPlacement& other) {
    CSprite* s = Find(sprite);
    CSprite* o = Find(otherSprite);
    return s && o &&
           s->MaskCollideMask(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle, o,
                              other.frame, Rect(other.box), Whole(other.x), Whole(other.y), other.xscale, other.yscale,
                              other.angle);
}

}  // namespace

void Collision_InstallSpriteMasks() {
    CollisionMaskServices& m = g_CollisionMaskServices;
    m.sprite = SpriteOf;
    m.point = Point;
    m.rectangle = Rectangle;
    m.ellipse = Ellipse;
    m.line = Line;
    m.masks = Masks;
}
