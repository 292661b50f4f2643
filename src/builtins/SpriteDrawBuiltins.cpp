// Drawing built-ins: they read their arguments, resolve the sprite or
// background (in version-2 projects a background argument names a sprite
// whose frame 0 is drawn), pick the frame and hand over to the resource.
#include "builtins/SpriteDrawBuiltins.h"

#include <cmath>

#include "builtins/BuiltinArgs.h"
#include "core/Memory.h"
#include "core/ValueConvert.h"
#include "gfx/Colour.h"
#include "gfx/DrawColour.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/Text.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr const char* NO_SPRITE = "Trying to draw non-existing sprite.";
constexpr const char* NO_BACKGROUND = "Trying to draw non-existing background.";

using Args = RValue*;

float RoomWidth() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 0.0f; }
float RoomHeight() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 0.0f; }
uint32_t Colour(const RValue* a, int32_t argc, int i) { return static_cast<uint32_t>(ArgInt(a, argc, i)); }

// Draw_GetSpriteArgs: the sprite, with a negative subimage taken from the
// instance's image_index rounded down.
CSprite* SpriteArgs(CInstance* self, const RValue* a, int32_t argc, int* frame) {
    *frame = ArgInt(a, argc, 1);
    if (*frame < 0) *frame = self ? static_cast<int>(std::floor(self->imageIndex)) : 0;
    int32_t index = ArgInt(a, argc, 0);
    if (!Sprite_Exists(index)) {
        Vm_ReportError(NO_SPRITE, false);
        return nullptr;
    }
    return Sprite_GetByIndex(index);
}

// Part, general and corner draws exist for bitmap sprites only.
bool BitmapOnly(const CSprite* s, const char* builtin) {
    if (s->kind == SPRITE_BITMAP) return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s: not supported for %s", builtin,
                  s->kind == SPRITE_VECTOR ? "vector sprites" : "skeleton based sprites");
    Vm_ReportError(text, false);
    return false;
}

void F_DrawSelf(RValue*, CInstance* self, CInstance*, int32_t, Args) { Draw_Self(self); }

// The vector shapes of a sprite: the sprite is looked up directly.
CSprite* ShapeSprite(const RValue* a, int32_t argc) {
    const int32_t index = ArgInt(a, argc, 0);
    if (Sprite_Exists(index)) return Sprite_GetByIndex(index);
    Vm_ReportError(NO_SPRITE, false);
    return nullptr;
}

void F_CollisionShape(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    CSprite* s = ShapeSprite(a, argc);
    Result_Bool(r, s && s->CollideShape(ArgInt(a, argc, 1), ArgFloat(a, argc, 2), ArgFloat(a, argc, 3),
                                        ArgFloat(a, argc, 4), ArgFloat(a, argc, 5), ArgFloat(a, argc, 6),
                                        ArgFloat(a, argc, 7), ArgFloat(a, argc, 8)));
}

void F_DrawShape(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (CSprite* s = ShapeSprite(a, argc))
        s->DrawShape(ArgInt(a, argc, 1), ArgInt(a, argc, 2), ArgInt(a, argc, 3), ArgFloat(a, argc, 4),
                     ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), ArgFloat(a, argc, 8),
                     Colour(a, argc, 9), Colour(a, argc, 10), ArgFloat(a, argc, 11));
}

void F_DrawShapeString(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText text(a, argc, 2);
    if (CSprite* s = ShapeSprite(a, argc)) s->DrawShapeText(text.Get());
}

void F_DrawSprite(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    if (CSprite* s = SpriteArgs(self, a, argc, &f)) s->DrawSimple(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3));
}

void F_DrawSpriteExt(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    if (CSprite* s = SpriteArgs(self, a, argc, &f))
        s->Draw(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5),
                ArgFloat(a, argc, 6), Colour(a, argc, 7), ArgFloat(a, argc, 8));
}

void F_DrawSpriteStretched(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    if (CSprite* s = SpriteArgs(self, a, argc, &f))
        s->DrawStretched(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5),
                         WHITE, Draw_GetAlpha());
}

void F_DrawSpriteStretchedExt(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    if (CSprite* s = SpriteArgs(self, a, argc, &f))
        s->DrawStretched(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5),
                         Colour(a, argc, 6), ArgFloat(a, argc, 7));
}

void F_DrawSpritePart(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    CSprite* s = SpriteArgs(self, a, argc, &f);
    if (!s || !BitmapOnly(s, "draw_sprite_part")) return;
    s->DrawPart(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5),
                ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), 1, 1, WHITE, Draw_GetAlpha());
}

void F_DrawSpritePartExt(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    CSprite* s = SpriteArgs(self, a, argc, &f);
    if (!s || !BitmapOnly(s, "draw_sprite_part_ext")) return;
    s->DrawPart(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5),
                ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), ArgFloat(a, argc, 8), ArgFloat(a, argc, 9),
                Colour(a, argc, 10), ArgFloat(a, argc, 11));
}

void F_DrawSpriteGeneral(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    CSprite* s = SpriteArgs(self, a, argc, &f);
    if (!s || !BitmapOnly(s, "draw_sprite_general")) return;
    s->DrawGeneral(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5),
                   ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), ArgFloat(a, argc, 8), ArgFloat(a, argc, 9),
                   ArgFloat(a, argc, 10), Colour(a, argc, 11), Colour(a, argc, 12), Colour(a, argc, 13),
                   Colour(a, argc, 14), ArgFloat(a, argc, 15));
}

void F_DrawSpriteTiled(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    if (CSprite* s = SpriteArgs(self, a, argc, &f))
        s->DrawTiled(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), 1, 1, true, true, 0, 0, RoomWidth(), RoomHeight(),
                     WHITE, Draw_GetAlpha());
}

void F_DrawSpriteTiledExt(RValue*, CInstance* self, CInstance*, int32_t argc, Args a) {
    int f;
    if (CSprite* s = SpriteArgs(self, a, argc, &f))
        s->DrawTiled(f, ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), ArgFloat(a, argc, 5), true,
                     true, 0, 0, RoomWidth(), RoomHeight(), Colour(a, argc, 6), ArgFloat(a, argc, 7));
}

void F_DrawSpritePos(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    int32_t index = ArgInt(a, argc, 0);
    if (!Sprite_Exists(index)) {
        Vm_ReportError(NO_SPRITE, false);
        return;
    }
    CSprite* s = Sprite_GetByIndex(index);
    if (!BitmapOnly(s, "draw_sprite_pos")) return;
    s->DrawPos(ArgInt(a, argc, 1), ArgFloat(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4),
               ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), ArgFloat(a, argc, 8),
               ArgFloat(a, argc, 9), 0xFFFFFFFFu, ArgFloat(a, argc, 10));
}

// A background argument: the background, or in a version-2 project the
// sprite of that index (drawn at frame 0).
struct BackgroundArg {
    CBackground* background;
    CSprite* sprite;
    explicit operator bool() const { return background || sprite; }
};

BackgroundArg BackgroundOf(const RValue* a, int32_t argc) {
    int32_t index = ArgInt(a, argc, 0);
    BackgroundArg b = {nullptr, nullptr};
    if (Resources_Version2()) {
        if (Sprite_Exists(index)) b.sprite = Sprite_GetByIndex(index);
    } else if (Background_Exists(index)) {
        b.background = Background_GetByIndex(index);
    }
    if (!b) Vm_ReportError(NO_BACKGROUND, false);
    return b;
}

void F_DrawBackground(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundArg b = BackgroundOf(a, argc);
    const float x = ArgFloat(a, argc, 1), y = ArgFloat(a, argc, 2);
    if (b.sprite) b.sprite->DrawSimple(0, x, y);
    if (b.background) b.background->Draw(x, y);
}

void F_DrawBackgroundExt(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundArg b = BackgroundOf(a, argc);
    const float x = ArgFloat(a, argc, 1), y = ArgFloat(a, argc, 2), xs = ArgFloat(a, argc, 3),
                ys = ArgFloat(a, argc, 4), angle = ArgFloat(a, argc, 5), alpha = ArgFloat(a, argc, 7);
    const uint32_t c = Colour(a, argc, 6);
    if (b.sprite) b.sprite->Draw(0, x, y, xs, ys, angle, c, alpha);
    if (b.background) b.background->DrawExt(x, y, xs, ys, angle, c, alpha);
}

void Stretched(const RValue* a, int32_t argc, uint32_t colour, float alpha) {
    BackgroundArg b = BackgroundOf(a, argc);
    const float x = ArgFloat(a, argc, 1), y = ArgFloat(a, argc, 2), w = ArgFloat(a, argc, 3), h = ArgFloat(a, argc, 4);
    if (b.sprite) b.sprite->DrawStretched(0, x, y, w, h, colour, alpha);
    if (b.background) b.background->DrawStretched(x, y, w, h, colour, alpha);
}

void F_DrawBackgroundStretched(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    Stretched(a, argc, WHITE, Draw_GetAlpha());
}

void F_DrawBackgroundStretchedExt(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    Stretched(a, argc, Colour(a, argc, 5), ArgFloat(a, argc, 6));
}

void Part(const RValue* a, int32_t argc, float xs, float ys, uint32_t colour, float alpha) {
    BackgroundArg b = BackgroundOf(a, argc);
    const float l = ArgFloat(a, argc, 1), t = ArgFloat(a, argc, 2), w = ArgFloat(a, argc, 3), h = ArgFloat(a, argc, 4),
                x = ArgFloat(a, argc, 5), y = ArgFloat(a, argc, 6);
    if (b.sprite) b.sprite->DrawPart(0, l, t, w, h, x, y, xs, ys, colour, alpha);
    if (b.background) b.background->DrawPart(l, t, w, h, x, y, xs, ys, colour, alpha);
}

void F_DrawBackgroundPart(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    Part(a, argc, 1, 1, WHITE, Draw_GetAlpha());
}

void F_DrawBackgroundPartExt(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    Part(a, argc, ArgFloat(a, argc, 7), ArgFloat(a, argc, 8), Colour(a, argc, 9), ArgFloat(a, argc, 10));
}

void F_DrawBackgroundGeneral(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    BackgroundArg b = BackgroundOf(a, argc);
    float v[10];
    for (int i = 0; i < 10; ++i) v[i] = ArgFloat(a, argc, i + 1);
    const uint32_t c1 = Colour(a, argc, 11), c2 = Colour(a, argc, 12), c3 = Colour(a, argc, 13),
                   c4 = Colour(a, argc, 14);
    const float alpha = ArgFloat(a, argc, 15);
    if (b.sprite) b.sprite->DrawGeneral(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], c1, c2, c3, c4, alpha);
    if (b.background)
        b.background->DrawGeneral(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], c1, c2, c3, c4, alpha);
}

void Tiled(const RValue* a, int32_t argc, float xs, float ys, uint32_t colour, float alpha) {
    BackgroundArg b = BackgroundOf(a, argc);
    const float x = ArgFloat(a, argc, 1), y = ArgFloat(a, argc, 2);
    if (b.sprite) b.sprite->DrawTiled(0, x, y, xs, ys, true, true, 0, 0, RoomWidth(), RoomHeight(), colour, alpha);
    if (b.background)
        b.background->DrawTiled(x, y, xs, ys, true, true, 0, 0, RoomWidth(), RoomHeight(), colour, alpha);
}

void F_DrawBackgroundTiled(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    Tiled(a, argc, 1, 1, WHITE, Draw_GetAlpha());
}

void F_DrawBackgroundTiledExt(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    Tiled(a, argc, ArgFloat(a, argc, 3), ArgFloat(a, argc, 4), Colour(a, argc, 5), ArgFloat(a, argc, 6));
}

// The text of a drawing built-in's value argument: strings as they are,
// integral reals without decimals, other reals with two.
class DrawnText {
public:
    DrawnText(const RValue* a, int32_t argc, int i) {
        capacity = 1024;
        start = static_cast<char*>(MEMORY_ALLOC(capacity, true));
        char* pos = start;
        if (i < argc) Value_AppendText(&pos, &start, &capacity, &a[i]);
    }
    ~DrawnText() { Memory_Free(start); }
    const char* Get() const { return start; }

private:
    char* start;
    int32_t capacity;
};

void F_StringWidth(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText t(a, argc, 0);
    Result_Real(r, Text_StringWidth(t.Get(), -1, -1));
}
void F_StringHeight(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText t(a, argc, 0);
    Result_Real(r, Text_StringHeight(t.Get(), -1, -1));
}
void F_StringWidthExt(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText t(a, argc, 0);
    Result_Real(r, Text_StringWidth(t.Get(), ArgInt(a, argc, 1), ArgInt(a, argc, 2)));
}
void F_StringHeightExt(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText t(a, argc, 0);
    Result_Real(r, Text_StringHeight(t.Get(), ArgInt(a, argc, 1), ArgInt(a, argc, 2)));
}

void F_DrawText(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_Draw(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), -1, -1);
}
void F_DrawTextExt(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_Draw(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), ArgInt(a, argc, 3), ArgInt(a, argc, 4));
}
void F_DrawTextTransformed(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_DrawTransformed(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), -1, -1, ArgFloat(a, argc, 3),
                         ArgFloat(a, argc, 4), ArgFloat(a, argc, 5));
}
void F_DrawTextExtTransformed(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_DrawTransformed(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), ArgInt(a, argc, 3), ArgInt(a, argc, 4),
                         ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7));
}
void F_DrawTextColour(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_DrawColour(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), -1, -1, Colour(a, argc, 3),
                    Colour(a, argc, 4), Colour(a, argc, 5), Colour(a, argc, 6), ArgFloat(a, argc, 7));
}
void F_DrawTextTransformedColour(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_DrawTransformedColour(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), -1, -1, ArgFloat(a, argc, 3),
                               ArgFloat(a, argc, 4), ArgFloat(a, argc, 5), Colour(a, argc, 6), Colour(a, argc, 7),
                               Colour(a, argc, 8), Colour(a, argc, 9), ArgFloat(a, argc, 10));
}
void F_DrawTextExtColour(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_DrawColour(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), ArgInt(a, argc, 3), ArgInt(a, argc, 4),
                    Colour(a, argc, 5), Colour(a, argc, 6), Colour(a, argc, 7), Colour(a, argc, 8),
                    ArgFloat(a, argc, 9));
}
void F_DrawTextExtTransformedColour(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    DrawnText t(a, argc, 2);
    Text_DrawTransformedColour(ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), t.Get(), ArgInt(a, argc, 3),
                               ArgInt(a, argc, 4), ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7),
                               Colour(a, argc, 8), Colour(a, argc, 9), Colour(a, argc, 10), Colour(a, argc, 11),
                               ArgFloat(a, argc, 12));
}

CSprite* DirectSprite(int32_t sprite) {
    if (Sprite_Exists(sprite)) return Sprite_GetByIndex(sprite);
    Vm_ReportError(NO_SPRITE, false);
    return nullptr;
}

int DirectFrame(CInstance* self, int32_t subimage) {
    return subimage >= 0 ? subimage : (self ? static_cast<int>(self->imageIndex) : 0);
}
}  // namespace

void Draw_Self(CInstance* self) {
    if (!self) return;
    CSprite* s = DirectSprite(self->spriteIndex);
    if (!s) return;
    s->Draw(static_cast<int>(std::floor(self->imageIndex)), self->x, self->y, self->imageXScale, self->imageYScale,
            self->imageAngle, Colour_SwapRB(self->imageBlend) & 0xFFFFFF, self->imageAlpha);
}

void Draw_Sprite(CInstance* self, int32_t sprite, int32_t subimage, float x, float y) {
    if (CSprite* s = DirectSprite(sprite)) s->DrawSimple(DirectFrame(self, subimage), x, y);
}

void Draw_SpriteExt(CInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha) {
    if (CSprite* s = DirectSprite(sprite)) s->Draw(DirectFrame(self, subimage), x, y, xscale, yscale, angle, colour, alpha);
}

void Draw_SpritePart(CInstance* self, int32_t sprite, int32_t subimage, float left, float top, float w, float h,
                     float x, float y) {
    if (CSprite* s = DirectSprite(sprite))
        s->DrawPart(DirectFrame(self, subimage), left, top, w, h, x, y, 1, 1, WHITE, Draw_GetAlpha());
}

void SpriteDrawBuiltins_Register() {
    Builtin_AddFunction("string_width", F_StringWidth, 1, 0);
    Builtin_AddFunction("string_height", F_StringHeight, 1, 0);
    Builtin_AddFunction("string_width_ext", F_StringWidthExt, 3, 0);
    Builtin_AddFunction("string_height_ext", F_StringHeightExt, 3, 0);
    Builtin_AddFunction("draw_text", F_DrawText, 3, 0);
    Builtin_AddFunction("draw_text_ext", F_DrawTextExt, 5, 0);
    Builtin_AddFunction("draw_text_transformed", F_DrawTextTransformed, 6, 1);
    Builtin_AddFunction("draw_text_ext_transformed", F_DrawTextExtTransformed, 8, 1);
    Builtin_AddFunction("draw_text_color", F_DrawTextColour, 8, 1);
    Builtin_AddFunction("draw_text_colour", F_DrawTextColour, 8, 1);
    Builtin_AddFunction("draw_text_transformed_color", F_DrawTextTransformedColour, 11, 1);
    Builtin_AddFunction("draw_text_transformed_colour", F_DrawTextTransformedColour, 11, 1);
    Builtin_AddFunction("draw_text_ext_color", F_DrawTextExtColour, 10, 1);
    Builtin_AddFunction("draw_text_ext_colour", F_DrawTextExtColour, 10, 1);
    Builtin_AddFunction("draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13, 1);
    Builtin_AddFunction("draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13, 1);
    Builtin_AddFunction("collision_shape", F_CollisionShape, 9, 1);
    Builtin_AddFunction("draw_self", F_DrawSelf, 0, 0);
    Builtin_AddFunction("draw_sprite", F_DrawSprite, 4, 0);
    Builtin_AddFunction("draw_shape", F_DrawShape, 12, 1);
    Builtin_AddFunction("draw_shape_string", F_DrawShapeString, 11, 1);
    Builtin_AddFunction("draw_sprite_ext", F_DrawSpriteExt, 9, 1);
    Builtin_AddFunction("draw_sprite_pos", F_DrawSpritePos, 11, 0);
    Builtin_AddFunction("draw_sprite_stretched", F_DrawSpriteStretched, 6, 0);
    Builtin_AddFunction("draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8, 1);
    Builtin_AddFunction("draw_sprite_part", F_DrawSpritePart, 8, 0);
    Builtin_AddFunction("draw_sprite_part_ext", F_DrawSpritePartExt, 12, 1);
    Builtin_AddFunction("draw_sprite_general", F_DrawSpriteGeneral, 16, 1);
    Builtin_AddFunction("draw_sprite_tiled", F_DrawSpriteTiled, 4, 0);
    Builtin_AddFunction("draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8, 1);
    Builtin_AddFunction("draw_background", F_DrawBackground, 3, 0);
    Builtin_AddFunction("draw_background_ext", F_DrawBackgroundExt, 8, 1);
    Builtin_AddFunction("draw_background_stretched", F_DrawBackgroundStretched, 5, 0);
    Builtin_AddFunction("draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7, 1);
    Builtin_AddFunction("draw_background_part", F_DrawBackgroundPart, 7, 0);
    Builtin_AddFunction("draw_background_part_ext", F_DrawBackgroundPartExt, 11, 1);
    Builtin_AddFunction("draw_background_general", F_DrawBackgroundGeneral, 15, 1);
    Builtin_AddFunction("draw_background_tiled", F_DrawBackgroundTiled, 3, 0);
    Builtin_AddFunction("draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7, 1);
}
