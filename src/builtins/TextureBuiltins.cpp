// Texture values for scripts (the texture behind a sprite frame, a
// background or a font, as a pointer value holding a page item's address or
// a registry index), their texture coordinates as arrays of reals, registry
// queries, and the sampler and global-scale settings.
#include <cmath>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "core/Error.h"
#include "core/ValueArgs.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/ImageDecode.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/Instance.h"

namespace {

// A value naming a page item hands out its address; remember it so that it
// is taken back later.
intptr_t Handed(intptr_t value) {
    if (value > 16384 && value >= g_TextureCount) Texture_RememberPageItem(reinterpret_cast<TPageEntry*>(value));
    return value;
}

int32_t Subimage(CInstance* self, int32_t subimage) {
    if (subimage < 0 && self) return static_cast<int32_t>(std::floor(self->imageIndex));
    return subimage;
}

// The 8 reals of a texture value: a registry index covers its whole texture.
void Uvs(RValue* result, intptr_t value, int n) {
    if (!Texture_IsPageItemValue(value)) {
        const double whole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
        Value_MakeRealArray(result, n, whole);
        return;
    }
    const TPageEntry* p = reinterpret_cast<const TPageEntry*>(value);
    DeviceTexture* t = Texture_GetHandle(p->texture);
    float iw = 1.0f / static_cast<float>(t && t->width > 0 ? t->width : 1);
    float ih = 1.0f / static_cast<float>(t && t->height > 0 ? t->height : 1);
    const double v[8] = {p->sourceX * iw,
                         p->sourceY * ih,
                         (p->sourceX + p->targetWidth) * iw,
                         (p->sourceY + p->targetHeight) * ih,
                         static_cast<double>(p->targetX),
                         static_cast<double>(p->targetY),
                         p->boundingWidth ? static_cast<double>(p->sourceWidth) / p->boundingWidth : 0.0,
                         p->boundingHeight ? static_cast<double>(p->sourceHeight) / p->boundingHeight : 0.0};
    Value_MakeRealArray(result, n, v);
}

// The registry index a texture value names; -1 when it names none.
int32_t IndexOf(intptr_t value) {
    if (value >= 0 && value < g_TextureCount) return static_cast<int32_t>(value);
    if (Texture_IsPageItemValue(value)) return reinterpret_cast<const TPageEntry*>(value)->texture;
    return -1;
}

intptr_t Arg(const RValue* args, int32_t argc) { return argc > 0 ? Value_GetArgPtrOrInt(args, 0) : -1; }

GFX_BUILTIN(F_SpriteGetTexture) {
    int32_t subimage = Subimage(self, ArgInt(args, argc, 1));
    CSprite* s = Sprite_GetByIndex(ArgInt(args, argc, 0));
    if (!s) {
        Gfx_ReportError("Trying to get texture from non-existing sprite.");
        return;
    }
    if (s->kind == SPRITE_VECTOR || s->kind == SPRITE_SKELETON) {
        Gfx_ReportError(s->kind == SPRITE_VECTOR ? "sprite_get_texture: not supported for vector sprites"
                                                 : "sprite_get_texture: not supported for skeleton based sprites");
        Value_SetReal(result, -1);
        return;
    }
    Value_SetPointer(result, Handed(s->GetTexture(subimage)));
}
GFX_BUILTIN(F_BackgroundGetTexture) {
    CBackground* b = Background_GetByIndex(ArgInt(args, argc, 0));
    if (!b) {
        Gfx_ReportError("Trying to get texture from non-existing background.");
        return;
    }
    Value_SetPointer(result, Handed(b->GetTexture()));
}
GFX_BUILTIN(F_FontGetTexture) {
    CFontTS* f = Font_GetByIndex(ArgInt(args, argc, 0));
    if (!f) {
        Gfx_ReportError("trying to get texture from non-existing font");
        return;
    }
    Value_SetPointer(result, Handed(f->GetTexture()));
}
GFX_BUILTIN(F_SpriteGetUvs) {
    int32_t subimage = Subimage(self, ArgInt(args, argc, 1));
    CSprite* s = Sprite_GetByIndex(ArgInt(args, argc, 0));
    if (!s) {
        Gfx_ReportError("Trying to get texture from non-existing sprite.");
        return;
    }
    if (s->kind != SPRITE_BITMAP) {
        Gfx_ReportError("sprite_get_uvs: not supported for vector sprites");
        return;
    }
    Uvs(result, Handed(s->GetTexture(subimage)), 8);
}
GFX_BUILTIN(F_BackgroundGetUvs) {
    CBackground* b = Background_GetByIndex(ArgInt(args, argc, 0));
    if (!b) {
        Gfx_ReportError("Trying to get texture from non-existing background.");
        return;
    }
    Uvs(result, Handed(b->GetTexture()), 8);
}
GFX_BUILTIN(F_FontGetUvs) {
    CFontTS* f = Font_GetByIndex(ArgInt(args, argc, 0));
    if (!f) {
        Gfx_ReportError("trying to get texture from non-existing font");
        return;
    }
    Uvs(result, Handed(f->GetTexture()), 4);
}
GFX_BUILTIN(F_TextureGetUvs) { Uvs(result, Arg(args, argc), 8); }
GFX_BUILTIN(F_TextureExists) {
    intptr_t v = Arg(args, argc);
    Value_SetReal(result, v >= 0 && v < g_TextureCount && Texture_Exists(static_cast<int>(v)) ? 1 : 0);
}
GFX_BUILTIN(F_TextureGetWidth) { Value_SetReal(result, Texture_GetUVWidth(IndexOf(Arg(args, argc)))); }
GFX_BUILTIN(F_TextureGetHeight) { Value_SetReal(result, Texture_GetUVHeight(IndexOf(Arg(args, argc)))); }
GFX_BUILTIN(F_TextureSetInterpolation) { Texture_SetInterpolation(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_TextureSetInterpolationExt) {
    Texture_SetInterpolationExt(ArgInt(args, argc, 0), ArgBool(args, argc, 1));
}
GFX_BUILTIN(F_TextureSetBlending) { Texture_SetBlending(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_TextureSetRepeat) { Texture_SetRepeat(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_TextureSetRepeatExt) { Texture_SetRepeatExt(ArgInt(args, argc, 0), ArgBool(args, argc, 1)); }
GFX_BUILTIN(F_TexturePreload) { Texture_Preload(IndexOf(Arg(args, argc))); }
GFX_BUILTIN(F_TextureSetPriority) { Texture_SetPriority(IndexOf(Arg(args, argc)), ArgInt(args, argc, 1)); }
GFX_BUILTIN(F_TextureGlobalScale) {
    int32_t n = ArgInt(args, argc, 0);
    if (n <= 0 || (n & (n - 1)) != 0)
        Error_Runtime("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    Texture_GlobalScale = n;
}

const GfxBuiltin kTextures[] = {
    {"sprite_get_uvs", F_SpriteGetUvs, 2, 1},
    {"background_get_uvs", F_BackgroundGetUvs, 2, 1},
    {"font_get_uvs", F_FontGetUvs, 2, 1},
    {"sprite_get_texture", F_SpriteGetTexture, 2, 1},
    {"background_get_texture", F_BackgroundGetTexture, 1, 1},
    {"font_get_texture", F_FontGetTexture, 1, 1},
    {"texture_exists", F_TextureExists, 1, 1},
    {"texture_set_interpolation", F_TextureSetInterpolation, 1, 1},
    {"texture_set_interpolation_ext", F_TextureSetInterpolationExt, 2, 1},
    {"texture_set_blending", F_TextureSetBlending, 1, 1},
    {"texture_set_repeat", F_TextureSetRepeat, 1, 1},
    {"texture_set_repeat_ext", F_TextureSetRepeatExt, 2, 1},
    {"texture_get_width", F_TextureGetWidth, 1, 1},
    {"texture_get_height", F_TextureGetHeight, 1, 1},
    {"texture_preload", F_TexturePreload, 1, 1},
    {"texture_set_priority", F_TextureSetPriority, 2, 1},
    {"texture_global_scale", F_TextureGlobalScale, 1, 1},
    {"texture_get_uvs", F_TextureGetUvs, 1, 1},
};

}  // namespace

void TextureBuiltins_Register() { Gfx_AddBuiltins(kTextures); }
