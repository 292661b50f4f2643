// Sprite and background built-ins. Queries give -1 (names "<undefined>")
// for an index that names nothing; changes report their errors through the
// runner's non-fatal report or the debug console and let the game go on.
#include "builtins/SpriteBuiltins.h"

#include <cstdio>
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/SoundBuiltins.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "gfx/Bitmap.h"
#include "gfx/CBitmap32.h"
#include "gfx/DeviceTexture.h"
#include "gfx/PngWrite.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/Window.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

bool Flag(const RValue* a, int32_t argc, int i) { return ArgInt(a, argc, i) > 0; }

CSprite* SpriteAt(const RValue* a, int32_t argc, int i = 0) {
    int32_t index = ArgInt(a, argc, i);
    return Sprite_Exists(index) ? Sprite_GetByIndex(index) : nullptr;
}

CBackground* BackgroundAt(const RValue* a, int32_t argc, int i = 0) {
    int32_t index = ArgInt(a, argc, i);
    return Background_Exists(index) ? Background_GetByIndex(index) : nullptr;
}

template <typename F>
void SpriteQuery(RValue* r, const RValue* a, int32_t argc, F field) {
    const CSprite* s = SpriteAt(a, argc);
    Result_Real(r, s ? static_cast<double>(field(s)) : -1.0);
}

#define SPRITE_QUERY(fn, expr)                                                                  \
    void fn(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {                          \
        SpriteQuery(r, a, argc, [](const CSprite* s) { return expr; });                         \
    }
SPRITE_QUERY(F_SpriteGetNumber, s->frameCount)
SPRITE_QUERY(F_SpriteGetWidth, s->width)
SPRITE_QUERY(F_SpriteGetHeight, s->height)
SPRITE_QUERY(F_SpriteGetTransparent, s->transparent ? 1 : 0)
SPRITE_QUERY(F_SpriteGetSmooth, s->smooth ? 1 : 0)
SPRITE_QUERY(F_SpriteGetPreload, s->preload ? 1 : 0)
SPRITE_QUERY(F_SpriteGetPrecise, s->precise ? 1 : 0)
SPRITE_QUERY(F_SpriteGetXOffset, s->xOrigin)
SPRITE_QUERY(F_SpriteGetYOffset, s->yOrigin)
SPRITE_QUERY(F_SpriteGetBBoxMode, s->bboxMode)
SPRITE_QUERY(F_SpriteGetBBoxLeft, s->bboxLeft)
SPRITE_QUERY(F_SpriteGetBBoxRight, s->bboxRight)
SPRITE_QUERY(F_SpriteGetBBoxTop, s->bboxTop)
SPRITE_QUERY(F_SpriteGetBBoxBottom, s->bboxBottom)
#undef SPRITE_QUERY

void F_SpriteGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Sprite_GetName(ArgInt(a, argc, 0)));
}

void F_SpriteExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Sprite_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

void F_ReturnZero(RValue* r, CInstance*, CInstance*, int32_t, Args) { Result_Real(r, 0); }

void F_Unsupported(RValue* r, CInstance*, CInstance*, int32_t, Args) {
    g_DebugConsole->Output("unsupported function");
    Result_Real(r, -1);
}

void F_SpriteCollisionMask(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s || s->frameCount <= 0) return;
    if (s->kind != SPRITE_BITMAP) {
        Vm_ReportError("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    s->precise = 1;
    SpriteRect r = {ArgInt(a, argc, 3), ArgInt(a, argc, 4), ArgInt(a, argc, 5), ArgInt(a, argc, 6)};
    s->SetCollisionMask(Flag(a, argc, 1), ArgInt(a, argc, 2), r, ArgInt(a, argc, 7), ArgInt(a, argc, 8));
    Sprite_InvalidateInstances(ArgInt(a, argc, 0));
}

void F_SpriteSetOffset(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) return;
    s->xOrigin = ArgInt(a, argc, 1);
    s->yOrigin = ArgInt(a, argc, 2);
    Sprite_InvalidateInstances(ArgInt(a, argc, 0));
}

void F_SpriteSetBBoxMode(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) return;
    s->SetBBoxMode(ArgInt(a, argc, 1));
    Sprite_InvalidateInstances(ArgInt(a, argc, 0));
}

void F_SpriteSetBBox(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) return;
    s->SetBBox({ArgInt(a, argc, 1), ArgInt(a, argc, 2), ArgInt(a, argc, 3), ArgInt(a, argc, 4)});
    Sprite_InvalidateInstances(ArgInt(a, argc, 0));
}

void F_SpriteSetPrecise(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) return;
    const bool precise = Flag(a, argc, 1);
    if (precise && s->kind != SPRITE_BITMAP && s->maskCount == 0) {
        Vm_ReportError(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated",
            false);
        return;
    }
    s->SetPrecise(precise);
    Sprite_InvalidateInstances(ArgInt(a, argc, 0));
}

void F_SpriteSetAlphaFromSprite(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* d = SpriteAt(a, argc, 0);
    CSprite* s = SpriteAt(a, argc, 1);
    if (!d || !s) return;
    if (d->kind != SPRITE_BITMAP) {
        Vm_ReportError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
                       "sprite",
                       false);
        return;
    }
    if (s->kind != SPRITE_BITMAP) {
        Vm_ReportError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                       "transparency from is a vector sprite",
                       false);
        return;
    }
    d->SetAlphaFromSprite(s);
}

void F_SpriteAdd(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, -1);
    ArgText file(a, argc, 0);
    int32_t index;
    if (argc >= 8)
        index = Sprite_AddFromFile(file.Get(), ArgInt(a, argc, 1), Flag(a, argc, 2), Flag(a, argc, 3),
                                   Flag(a, argc, 4), Flag(a, argc, 5), ArgInt(a, argc, 6), ArgInt(a, argc, 7));
    else
        index = Sprite_AddFromFile(file.Get(), ArgInt(a, argc, 1), false, Flag(a, argc, 2), Flag(a, argc, 3), false,
                                   ArgInt(a, argc, 4), ArgInt(a, argc, 5));
    Result_Real(r, index);
}

void F_SpriteReplace(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    if (!Sprite_Exists(index)) {
        Result_Real(r, -1);
        return;
    }
    ArgText file(a, argc, 1);
    bool ok;
    if (argc >= 9)
        ok = Sprite_ReplaceFromFile(index, file.Get(), ArgInt(a, argc, 2), Flag(a, argc, 3), Flag(a, argc, 4),
                                    Flag(a, argc, 5), Flag(a, argc, 6), ArgInt(a, argc, 7), ArgInt(a, argc, 8));
    else
        ok = Sprite_ReplaceFromFile(index, file.Get(), ArgInt(a, argc, 2), true, Flag(a, argc, 3), Flag(a, argc, 4),
                                    true, ArgInt(a, argc, 5), ArgInt(a, argc, 6));
    Result_Real(r, ok ? 1 : 0);
}

// The rectangle whose arguments start at `at`: x, y, width, height of the
// screen, or a surface id and then its rectangle.
TBitmap* GrabRect(const RValue* a, int32_t argc, int at, bool surface) {
    if (surface)
        return Surface_GrabBitmap(ArgInt(a, argc, at), ArgInt(a, argc, at + 1), ArgInt(a, argc, at + 2),
                                  ArgInt(a, argc, at + 3), ArgInt(a, argc, at + 4));
    return Graphics_GrabScreenBitmap(ArgInt(a, argc, at), ArgInt(a, argc, at + 1), ArgInt(a, argc, at + 2),
                                     ArgInt(a, argc, at + 3));
}

// sprite_create_from_screen and sprite_create_from_surface. After the
// rectangle the short form reads remove background, smooth and the origin;
// the long form (two arguments more) precise, remove background, smooth,
// preload and the origin. Screen grabs are preloaded in the short form and
// keep no alpha in the long one; surface grabs are the other way round.
void CreateFromGrab(RValue* r, const RValue* a, int32_t argc, bool surface) {
    int32_t index = Sprite_AddNew();
    Result_Real(r, index);
    TBitmap* b = GrabRect(a, argc, 0, surface);
    if (!b) return;
    const int f = surface ? 5 : 4;  // the first argument after the rectangle
    CSprite* s = Sprite_GetByIndex(index);
    if (argc >= f + 6)
        s->CreateFromBitmap(b, Flag(a, argc, f), Flag(a, argc, f + 1), Flag(a, argc, f + 2), Flag(a, argc, f + 3),
                            ArgInt(a, argc, f + 4), ArgInt(a, argc, f + 5), surface);
    else
        s->CreateFromBitmap(b, true, Flag(a, argc, f), Flag(a, argc, f + 1), !surface, ArgInt(a, argc, f + 2),
                            ArgInt(a, argc, f + 3), !Flag(a, argc, f));
    delete b;
}

// sprite_add_from_screen and sprite_add_from_surface: the grabbed rectangle
// becomes the sprite's last frame.
void AddFrameFromGrab(const RValue* a, int32_t argc, bool surface) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) return;
    const std::string name = surface ? "sprite_add_from_surface" : "sprite_add_from_screen";
    if (s->kind != SPRITE_BITMAP) {
        Vm_ReportError((name + ": not supported with vector sprites").c_str(), false);
        return;
    }
    if (surface && !s->bitmaps) {
        Vm_ReportError((name + "() requires the destination sprite to have been duplicated").c_str(), false);
        return;
    }
    TBitmap* b = GrabRect(a, argc, 1, surface);
    if (!b) return;
    const int f = surface ? 6 : 5;
    s->AddFrameFromBitmap(b, Flag(a, argc, f), Flag(a, argc, f + 1), !Flag(a, argc, f));
    delete b;
}

void F_SpriteCreateFromScreen(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    CreateFromGrab(r, a, argc, false);
}
void F_SpriteCreateFromSurface(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    CreateFromGrab(r, a, argc, true);
}
void F_SpriteAddFromScreen(RValue*, CInstance*, CInstance*, int32_t argc, Args a) { AddFrameFromGrab(a, argc, false); }
void F_SpriteAddFromSurface(RValue*, CInstance*, CInstance*, int32_t argc, Args a) { AddFrameFromGrab(a, argc, true); }

void F_SpriteDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    Result_Real(r, Sprite_Exists(index) ? (Sprite_Delete(index) ? 1 : 0) : -1);
}

void F_SpriteDuplicate(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    CSprite* s = SpriteAt(a, argc);
    if (!s) {
        Result_Real(r, -1);
        return;
    }
    if (s->kind == SPRITE_VECTOR) {
        Vm_ReportError("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (s->kind == SPRITE_SKELETON) {
        Vm_ReportError("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    Result_Real(r, Sprite_Duplicate(index));
}

// The first of the checks of sprite_assign and sprite_merge that applies,
// or null when both sprites exist and are bitmap sprites.
const char* PairProblem(const CSprite* d, const CSprite* s, const char* builtin, const char* missing) {
    static char text[160];
    if (!d || !s) return missing;
    const char* what = nullptr;
    if (d->kind == SPRITE_VECTOR)
        what = "not supported for vector sprites - destination sprite is a vector sprite";
    else if (s->kind == SPRITE_VECTOR)
        what = "not supported for vector sprites - source sprite is a vector sprite";
    else if (d->kind == SPRITE_SKELETON)
        what = "not supported for skeleton based sprites - destination sprite is a skeleton sprite";
    else if (s->kind == SPRITE_SKELETON)
        what = "not supported for skeleton based sprites - source sprite is a skeleton sprite";
    if (!what) return nullptr;
    std::snprintf(text, sizeof text, "%s: %s", builtin, what);
    return text;
}

void F_SpriteAssign(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t d = ArgInt(a, argc, 0), s = ArgInt(a, argc, 1);
    if (const char* p = PairProblem(SpriteAt(a, argc, 0), SpriteAt(a, argc, 1), "sprite_assign",
                                    "Cannot assign to or from non-existing sprite")) {
        Vm_ReportError(p, false);
        return;
    }
    if (!Sprite_Assign(d, s)) Vm_ReportError("Error assigning a sprite.", false);
}

void F_SpriteMerge(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* d = SpriteAt(a, argc, 0);
    CSprite* s = SpriteAt(a, argc, 1);
    if (const char* p = PairProblem(d, s, "sprite_merge", "Cannot merge to or from non-existing sprite")) {
        Vm_ReportError(p, false);
        return;
    }
    d->Merge(s);
}

// Writes a TBitmap's pixels (red, green, blue, alpha bytes) as a PNG.
void SaveBitmap(TBitmap* b, const char* file, int width, int height) {
    void* rows = b->Lock(0, nullptr, nullptr);
    if (rows) write_png_file(file, static_cast<const uint8_t*>(rows), width, height);
    b->Unlock(nullptr);
}

void F_SpriteSave(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) return;
    if (s->kind != SPRITE_BITMAP) {
        Vm_ReportError("sprite_save: not supported for vector sprites", false);
        return;
    }
    TBitmap* b = s->GetFrameBitmap(ArgInt(a, argc, 1));
    if (!b) {
        g_DebugConsole->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    ArgText file(a, argc, 2);
    SaveBitmap(b, file.Get(), s->width, s->height);
    delete b;
}

void F_SpriteSaveStrip(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s || argc < 2 || Value_Kind(&a[1]) != VALUE_STRING) return;
    if (s->kind != SPRITE_BITMAP) {
        Vm_ReportError("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    if (s->frameCount < 1 || s->width < 1 || s->height < 1) return;
    CBitmap32* strip = CBitmap32::ConstructFilled(s->width * s->frameCount, s->height, 0);
    for (int32_t f = 0; f < s->frameCount; ++f) {
        const CBitmap32* b = s->bitmaps && f < s->bitmapCount ? s->bitmaps[f] : nullptr;
        if (!b || !b->valid || b->width != s->width || b->height != s->height) {
            g_DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            delete strip;
            return;
        }
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                strip->pixels[y * strip->width + f * s->width + x] = b->pixels[y * s->width + x];
    }
    TBitmap* t = strip->CreateTBitmap();
    ArgText file(a, argc, 1);
    if (t) SaveBitmap(t, file.Get(), strip->width, strip->height);
    delete t;
    delete strip;
}

// A texture value of a sprite frame or background: a texture index, or a
// page item whose page names the index.
DeviceTexture* DeviceOf(intptr_t value) {
    if (value == -1) return nullptr;
    if (value >= 0 && value < g_TextureCount) return Texture_GetHandle(static_cast<int>(value));
    return Texture_GetHandle(reinterpret_cast<const TPageEntry*>(value)->texture);
}

// The prefetch and flush forms share their checks; `flush` picks the
// operation. Returns false when a vector or skeleton sprite ends the call.
bool PageSprite(int32_t index, bool flush, const char* prefix) {
    if (!Sprite_Exists(index)) {
        g_DebugConsole->Output("%s: Sprite id %d not found\n", prefix, index);
        return true;
    }
    CSprite* s = Sprite_GetByIndex(index);
    if (s->kind != SPRITE_BITMAP) {
        g_DebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", prefix, index);
        return false;
    }
    for (int32_t f = 0; f < s->frameCount; ++f) {
        DeviceTexture* t = DeviceOf(s->GetTexture(f));
        if (!t) continue;
        if (flush)
            DeviceTexture_Flush(t);
        else
            DeviceTexture_Prefetch(t);
    }
    return true;
}

void PageBackground(int32_t index, bool flush, const char* prefix) {
    if (!Background_Exists(index)) {
        g_DebugConsole->Output("%s: Background id %d not found\n", prefix, index);
        return;
    }
    DeviceTexture* t = DeviceOf(Background_GetByIndex(index)->GetTexture());
    if (!t) return;
    if (flush)
        DeviceTexture_Flush(t);
    else
        DeviceTexture_Prefetch(t);
}

void F_SpritePrefetch(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, PageSprite(ArgInt(a, argc, 0), false, "sprite_prefetch") ? 0 : -1);
}

void F_SpriteFlush(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Graphics_FlushBatch();
    Result_Real(r, PageSprite(ArgInt(a, argc, 0), true, "sprite_flush") ? 0 : -1);
}

void F_BackgroundPrefetch(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    PageBackground(ArgInt(a, argc, 0), false, "background_prefetch");
    Result_Real(r, 0);
}

void F_BackgroundFlush(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Graphics_FlushBatch();
    PageBackground(ArgInt(a, argc, 0), true, "background_flush");
    Result_Real(r, 0);
}

void Multi(RValue* r, int32_t argc, Args a, const char* name, bool sprites, bool flush) {
    Result_Real(r, -1);
    if (argc < 1 || Value_Kind(&a[0]) != VALUE_ARRAY || !a[0].arr) {
        g_DebugConsole->Output("%s: parameter should be array of sprite indices\n", name);
        return;
    }
    const RefArray* arr = a[0].arr;
    if (arr->rowCount != 1) {
        g_DebugConsole->Output("%s: array parameter invalid\n", name);
        return;
    }
    if (flush) Graphics_FlushBatch();
    const ArrayRow& row = arr->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        if (Value_Kind(&row.values[i]) != VALUE_REAL) {
            g_DebugConsole->Output("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        int32_t index = Value_GetArgInt32(row.values, i);
        if (sprites) {
            if (!PageSprite(index, flush, name)) return;
        } else {
            PageBackground(index, flush, name);
        }
    }
    Result_Real(r, 0);
}

void F_SpritePrefetchMulti(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Multi(r, argc, a, "sprite_prefetch_multi", true, false);
}
void F_SpriteFlushMulti(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Multi(r, argc, a, "sprite_flush_multi", true, true);
}
void F_BackgroundPrefetchMulti(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Multi(r, argc, a, "background_prefetch_multi", false, false);
}
void F_BackgroundFlushMulti(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Multi(r, argc, a, "background_flush_multi", false, true);
}

void F_SpriteSetSpeed(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) {
        g_DebugConsole->Output("Sprite id %d not found\n", ArgInt(a, argc, 0));
        return;
    }
    s->playbackSpeed = ArgFloat(a, argc, 1);
    s->playbackSpeedType = ArgInt(a, argc, 2);
}

void F_SpriteGetSpeedType(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) g_DebugConsole->Output("Sprite id %d not found\n", ArgInt(a, argc, 0));
    Result_Real(r, s ? s->playbackSpeedType : -1);
}

void F_SpriteGetSpeed(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = SpriteAt(a, argc);
    if (!s) g_DebugConsole->Output("Sprite id %d not found\n", ArgInt(a, argc, 0));
    Result_Real(r, s ? s->playbackSpeed : -1);
}

// Backgrounds.
template <typename F>
void BackgroundQuery(RValue* r, const RValue* a, int32_t argc, F field) {
    const CBackground* b = BackgroundAt(a, argc);
    Result_Real(r, b ? static_cast<double>(field(b)) : -1.0);
}

void F_BackgroundGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Background_GetName(ArgInt(a, argc, 0)));
}
void F_BackgroundExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Background_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}
void F_BackgroundGetWidth(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundQuery(r, a, argc, [](const CBackground* b) { return b->GetWidth(); });
}
void F_BackgroundGetHeight(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundQuery(r, a, argc, [](const CBackground* b) { return b->GetHeight(); });
}
void F_BackgroundGetTransparent(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundQuery(r, a, argc, [](const CBackground* b) { return b->GetTransparent() ? 1 : 0; });
}
void F_BackgroundGetSmooth(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundQuery(r, a, argc, [](const CBackground* b) { return b->GetSmooth() ? 1 : 0; });
}
void F_BackgroundGetPreload(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundQuery(r, a, argc, [](const CBackground* b) { return b->GetPreload() ? 1 : 0; });
}

void F_BackgroundSetAlphaFromBackground(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CBackground* d = BackgroundAt(a, argc, 0);
    CBackground* s = BackgroundAt(a, argc, 1);
    if (d && s) d->SetAlphaFromBackground(s);
}

void F_BackgroundCreateColour(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = Background_AddNew();
    Background_GetByIndex(index)->CreateColour(ArgInt(a, argc, 0), ArgInt(a, argc, 1),
                                               static_cast<uint32_t>(ArgInt(a, argc, 2)),
                                               argc >= 4 ? ArgBool(a, argc, 3) : true);
    Result_Real(r, index);
}

void F_BackgroundCreateGradient(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = Background_AddNew();
    Background_GetByIndex(index)->CreateGradient(
        ArgInt(a, argc, 0), ArgInt(a, argc, 1), static_cast<uint32_t>(ArgInt(a, argc, 2)),
        static_cast<uint32_t>(ArgInt(a, argc, 3)), ArgInt(a, argc, 4), argc >= 6 ? ArgBool(a, argc, 5) : true);
    Result_Real(r, index);
}

void F_BackgroundCreateFromScreen(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = Background_AddNew();
    Result_Real(r, index);
    TBitmap* b = GrabRect(a, argc, 0, false);
    if (!b) return;
    if (argc >= 7)
        Background_GetByIndex(index)->CreateFromBitmap(b, Flag(a, argc, 4), Flag(a, argc, 5), Flag(a, argc, 6), false);
    else
        Background_GetByIndex(index)->CreateFromBitmap(b, Flag(a, argc, 4), Flag(a, argc, 5), false, !Flag(a, argc, 4));
    delete b;
}

void F_BackgroundCreateFromSurface(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = Background_AddNew();
    Result_Real(r, index);
    TBitmap* b = GrabRect(a, argc, 0, true);
    if (!b) return;
    const bool removeBack = ArgBool(a, argc, 5);
    Background_GetByIndex(index)->CreateFromBitmap(b, removeBack, ArgBool(a, argc, 6),
                                                   argc >= 8 ? ArgBool(a, argc, 7) : true, !removeBack);
    delete b;
}

void F_BackgroundAdd(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText file(a, argc, 0);
    Result_Real(r, Background_AddFromFile(file.Get(), ArgBool(a, argc, 1), ArgBool(a, argc, 2),
                                          argc >= 4 ? ArgBool(a, argc, 3) : true));
}

void F_BackgroundReplace(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    if (!Background_Exists(index)) {
        Vm_ReportError("Trying to replace non-existing background.", false);
        Result_Real(r, 0);
        return;
    }
    ArgText file(a, argc, 1);
    Result_Real(r, Background_ReplaceFromFile(index, file.Get(), ArgBool(a, argc, 2), ArgBool(a, argc, 3),
                                              argc >= 5 ? ArgBool(a, argc, 4) : true)
                       ? 1
                       : 0);
}

void F_BackgroundDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    if (!Background_Exists(index)) {
        Vm_ReportError("Trying to delete non-existing background.", false);
        Result_Real(r, 0);
        return;
    }
    Result_Real(r, Background_DeleteIndex(index) ? 1 : 0);
}

void F_BackgroundDuplicate(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    if (!Background_Exists(index)) {
        Vm_ReportError("Trying to duplicate non-existing background.", false);
        Result_Real(r, -1);
        return;
    }
    Result_Real(r, Background_Duplicate(index));
}

void F_BackgroundAssign(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (!Background_Assign(ArgInt(a, argc, 0), ArgInt(a, argc, 1)))
        Vm_ReportError("Error assigning a background.", false);
}

void F_BackgroundSave(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CBackground* b = BackgroundAt(a, argc);
    if (!b || argc < 2 || Value_Kind(&a[1]) != VALUE_STRING) {
        Vm_ReportError("Trying to save non-existing background bitmap.", false);
        return;
    }
    if (!b->bitmap) {
        g_DebugConsole->Output("background_save() failed - no bitmap data available\n");
        return;
    }
    TBitmap* t = b->bitmap->CreateTBitmap();
    ArgText file(a, argc, 1);
    if (t) SaveBitmap(t, file.Get(), b->GetWidth(), b->GetHeight());
    delete t;
}
}  // namespace

void SpriteBuiltins_Register() {
    Builtin_AddFunction("sprite_name", F_SpriteGetName, 1, 0);
    Builtin_AddFunction("sprite_get_name", F_SpriteGetName, 1, 0);
    Builtin_AddFunction("sprite_exists", F_SpriteExists, 1, 0);
    Builtin_AddFunction("sprite_get_number", F_SpriteGetNumber, 1, 0);
    Builtin_AddFunction("sprite_get_width", F_SpriteGetWidth, 1, 0);
    Builtin_AddFunction("sprite_get_height", F_SpriteGetHeight, 1, 0);
    Builtin_AddFunction("sprite_get_transparent", F_SpriteGetTransparent, 1, 0);
    Builtin_AddFunction("sprite_get_smooth", F_SpriteGetSmooth, 1, 0);
    Builtin_AddFunction("sprite_get_preload", F_SpriteGetPreload, 1, 0);
    Builtin_AddFunction("sprite_get_precise", F_SpriteGetPrecise, 1, 0);
    Builtin_AddFunction("sprite_get_xoffset", F_SpriteGetXOffset, 1, 0);
    Builtin_AddFunction("sprite_get_yoffset", F_SpriteGetYOffset, 1, 0);
    Builtin_AddFunction("sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1, 0);
    Builtin_AddFunction("sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1, 0);
    Builtin_AddFunction("sprite_get_bbox_right", F_SpriteGetBBoxRight, 1, 0);
    Builtin_AddFunction("sprite_get_bbox_top", F_SpriteGetBBoxTop, 1, 0);
    Builtin_AddFunction("sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1, 0);
    Builtin_AddFunction("sprite_collision_mask", F_SpriteCollisionMask, 9, 0);
    Builtin_AddFunction("sprite_set_cache_size", F_ReturnZero, 2, 0);
    Builtin_AddFunction("sprite_set_cache_size_ext", F_ReturnZero, 3, 0);
    Builtin_AddFunction("font_set_cache_size", F_ReturnZero, 2, 0);
    Builtin_AddFunction("sprite_get_tpe", F_ReturnZero, 2, 0);
    Builtin_AddFunction("sprite_set_offset", F_SpriteSetOffset, 3, 1);
    Builtin_AddFunction("sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2, 1);
    Builtin_AddFunction("sprite_set_bbox", F_SpriteSetBBox, 5, 1);
    Builtin_AddFunction("sprite_set_precise", F_SpriteSetPrecise, 2, 1);
    Builtin_AddFunction("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 1);
    Builtin_AddFunction("sprite_add", F_SpriteAdd, 6, 1);
    Builtin_AddFunction("sprite_create_from_screen", F_SpriteCreateFromScreen, 8, 1);
    Builtin_AddFunction("sprite_add_from_screen", F_SpriteAddFromScreen, 7, 1);
    Builtin_AddFunction("sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 1);
    Builtin_AddFunction("sprite_add_from_surface", F_SpriteAddFromSurface, 8, 1);
    Builtin_AddFunction("sprite_replace", F_SpriteReplace, 7, 1);
    Builtin_AddFunction("sprite_add_sprite", F_Unsupported, 1, 1);
    Builtin_AddFunction("sprite_replace_sprite", F_Unsupported, 2, 1);
    Builtin_AddFunction("sprite_save_strip", F_SpriteSaveStrip, 2, 1);
    Builtin_AddFunction("sprite_delete", F_SpriteDelete, 1, 1);
    Builtin_AddFunction("sprite_duplicate", F_SpriteDuplicate, 1, 1);
    Builtin_AddFunction("sprite_assign", F_SpriteAssign, 2, 1);
    Builtin_AddFunction("sprite_merge", F_SpriteMerge, 2, 1);
    Builtin_AddFunction("sprite_save", F_SpriteSave, 3, 1);
    Builtin_AddFunction("sprite_prefetch", F_SpritePrefetch, 1, 1);
    Builtin_AddFunction("sprite_flush", F_SpriteFlush, 1, 1);
    Builtin_AddFunction("sprite_prefetch_multi", F_SpritePrefetchMulti, 1, 1);
    Builtin_AddFunction("sprite_flush_multi", F_SpriteFlushMulti, 1, 1);
    if (Resources_Version2()) {
        Builtin_AddFunction("sprite_set_speed", F_SpriteSetSpeed, 3, 1);
        Builtin_AddFunction("sprite_get_speed_type", F_SpriteGetSpeedType, 1, 1);
        Builtin_AddFunction("sprite_get_speed", F_SpriteGetSpeed, 1, 1);
    }
}

void BackgroundBuiltins_Register() {
    Builtin_AddFunction("background_name", F_BackgroundGetName, 1, 0);
    Builtin_AddFunction("background_get_name", F_BackgroundGetName, 1, 0);
    Builtin_AddFunction("background_exists", F_BackgroundExists, 1, 0);
    Builtin_AddFunction("background_get_width", F_BackgroundGetWidth, 1, 0);
    Builtin_AddFunction("background_get_height", F_BackgroundGetHeight, 1, 0);
    Builtin_AddFunction("background_get_transparent", F_BackgroundGetTransparent, 1, 0);
    Builtin_AddFunction("background_get_smooth", F_BackgroundGetSmooth, 1, 0);
    Builtin_AddFunction("background_get_preload", F_BackgroundGetPreload, 1, 0);
    Builtin_AddFunction("background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2, 1);
    Builtin_AddFunction("background_create_color", F_BackgroundCreateColour, 3, 1);
    Builtin_AddFunction("background_create_colour", F_BackgroundCreateColour, 3, 1);
    Builtin_AddFunction("background_replace", F_BackgroundReplace, 4, 1);
    Builtin_AddFunction("background_create_from_screen", F_BackgroundCreateFromScreen, 6, 1);
    Builtin_AddFunction("background_create_from_surface", F_BackgroundCreateFromSurface, 7, 1);
    Builtin_AddFunction("background_create_gradient", F_BackgroundCreateGradient, 5, 1);
    Builtin_AddFunction("background_add", F_BackgroundAdd, 3, 1);
    Builtin_AddFunction("background_add_background", F_Unsupported, 1, 1);
    Builtin_AddFunction("background_replace_background", F_Unsupported, 2, 1);
    Builtin_AddFunction("background_delete", F_BackgroundDelete, 1, 1);
    Builtin_AddFunction("background_duplicate", F_BackgroundDuplicate, 1, 1);
    Builtin_AddFunction("background_assign", F_BackgroundAssign, 2, 1);
    Builtin_AddFunction("background_save", F_BackgroundSave, 2, 1);
    Builtin_AddFunction("background_prefetch", F_BackgroundPrefetch, 1, 1);
    Builtin_AddFunction("background_flush", F_BackgroundFlush, 1, 1);
    Builtin_AddFunction("background_prefetch_multi", F_BackgroundPrefetchMulti, 1, 1);
    Builtin_AddFunction("background_flush_multi", F_BackgroundFlushMulti, 1, 1);
}

void Resource_RegisterBuiltins() {
    SpriteBuiltins_Register();
    BackgroundBuiltins_Register();
    SoundBuiltins_Register();
    FontBuiltins_Register();
    ScriptBuiltins_Register();
    PathBuiltins_Register();
    TimelineBuiltins_Register();
    ObjectBuiltins_Register();
    RoomDefinitionBuiltins_Register();
}
