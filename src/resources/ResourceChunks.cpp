#include "resources/ResourceChunks.h"

#include <cmath>
#include <cstring>

#include "core/Memory.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/FontTable.h"
#include "resources/PathTable.h"
#include "resources/Skeleton.h"
#include "resources/Timeline.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/CollisionMask.h"
#include "vm/Services.h"

bool (*g_ResourcesVersion2)() = nullptr;

int32_t (*g_ResourcesFrameNumber)() = nullptr;

bool Resources_Version2() { return g_ResourcesVersion2 && g_ResourcesVersion2(); }

int32_t Resources_FrameNumber() { return g_ResourcesFrameNumber ? g_ResourcesFrameNumber() : 0; }

char* Resources_CopyName(const char* text, const char* tag) {
    const size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(Memory_Alloc(n + 1, tag, __LINE__, false));
    if (n) std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

namespace {
bool SpriteInfoOf(int32_t index, SpriteInfo* out) {
    const CSprite* s = Sprite_GetByIndex(index);
    if (!s) return false;
    *out = {s->frameCount, s->width, s->height, s->xOrigin, s->yOrigin, s->kind == SPRITE_SKELETON};
    return true;
}

// The collision tests' side of the sprites: placements arrive with whole
// pixel positions, which the mask tests take as integers.
CSprite* MaskSpriteAt(int32_t index) { return Sprite_Exists(index) ? Sprite_GetByIndex(index) : nullptr; }
int Whole(float v) { return static_cast<int>(std::lrint(v)); }
SpriteRect Rect(const MaskRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool MaskSpriteOf(int32_t index, MaskSprite* out) {
    const CSprite* s = MaskSpriteAt(index);
    if (!s) return false;
    *out = {{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom},
            s->xOrigin,
            s->yOrigin,
            s->frameCount,
            s->precise != 0,
            s->rotatedBoxCheck != 0};
    return true;
}

bool MaskPoint(int32_t sprite, const MaskPlacement& at, int32_t px, int32_t py) {
    CSprite* s = MaskSpriteAt(sprite);
    return s && s->MaskCollidePoint(at.frame, Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle, px, py);
}

bool MaskRectangle(int32_t sprite, const MaskPlacement& at, const MaskRect& r) {
    CSprite* s = MaskSpriteAt(sprite);
    return s && s->MaskCollideRect(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle,
                                   Rect(r));
}

bool MaskEllipse(int32_t sprite, const MaskPlacement& at, const MaskRect& r) {
    CSprite* s = MaskSpriteAt(sprite);
    return s && s->MaskCollideEllipse(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale,
                                      at.angle, Rect(r));
}

bool MaskLine(int32_t sprite, const MaskPlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CSprite* s = MaskSpriteAt(sprite);
    return s && s->MaskCollideLine(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle,
                                   x1, y1, x2, y2);
}

bool MaskMasks(int32_t sprite, const MaskPlacement& at, int32_t otherSprite, const MaskPlacement& o) {
    CSprite* s = MaskSpriteAt(sprite);
    return s && s->MaskCollideMask(at.frame, Rect(at.box), Whole(at.x), Whole(at.y), at.xscale, at.yscale, at.angle,
                                   MaskSpriteAt(otherSprite), o.frame, Rect(o.box), Whole(o.x), Whole(o.y), o.xscale,
                                   o.yscale, o.angle);
}

bool BackgroundSizeOf(int32_t index, int32_t* width, int32_t* height) {
    const CBackground* b = Background_GetByIndex(index);
    if (!b) return false;
    *width = b->GetWidth();
    *height = b->GetHeight();
    return true;
}
}  // namespace

void Resources_InstallChunkReaders(ChunkSetReaderFn setReader, bool (*version2)()) {
    g_ResourcesVersion2 = version2;
    g_ResourceServices.spriteInfo = SpriteInfoOf;
    g_ResourceServices.backgroundSize = BackgroundSizeOf;
    g_ResourceServices.findByName[RESOURCE_SPRITE] = Sprite_FindByName;
    g_ResourceServices.findByName[RESOURCE_BACKGROUND] = Background_FindByName;
    g_ResourceServices.findByName[RESOURCE_FONT] = Font_FindByName;
    g_CollisionMaskServices.sprite = MaskSpriteOf;
    g_CollisionMaskServices.point = MaskPoint;
    g_CollisionMaskServices.rectangle = MaskRectangle;
    g_CollisionMaskServices.ellipse = MaskEllipse;
    g_CollisionMaskServices.line = MaskLine;
    g_CollisionMaskServices.masks = MaskMasks;
    setReader("SPRT", Sprite_ReadChunk, Sprite_FreeTable);
    setReader("BGND", Background_ReadChunk, Background_FreeTable);
    setReader("FONT", Font_ReadChunk, Font_FreeTable);
    setReader("PATH", Path_ReadChunk, Path_FreeTable);
    Path_InstallServices();
    Skeleton_InstallServices();
    setReader("TMLN", Timeline_ReadChunk, Timeline_FreeTable);
    g_ResourceServices.findByName[RESOURCE_TIMELINE] = Timeline_FindByName;
}
