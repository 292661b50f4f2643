// The font built-ins: queries by index, fonts added from font files and
// from sprites, replacing and deleting them, and the two settings of fonts
// made at run time (anti-aliasing of font files, the glyph texture size).
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/StringUtf8.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

const CFontTS* FontArg(const RValue* a, int32_t argc) {
    const int32_t index = ArgInt(a, argc, 0);
    return Font_Exists(index) ? Font_GetByIndex(index) : nullptr;
}

template <typename F>
void Query(RValue* r, const RValue* a, int32_t argc, double missing, F field) {
    const CFontTS* f = FontArg(a, argc);
    Result_Real(r, f ? static_cast<double>(field(f)) : missing);
}

#define FONT_QUERY(fn, missing, expr)                                              \
    void fn(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {             \
        Query(r, a, argc, missing, [](const CFontTS* f) { return expr; });         \
    }
FONT_QUERY(F_FontGetSize, 0, f->GetSize())
FONT_QUERY(F_FontGetBold, 0, f->GetBold() ? 1 : 0)
FONT_QUERY(F_FontGetItalic, 0, f->GetItalic() ? 1 : 0)
FONT_QUERY(F_FontGetFirst, -1, f->GetFirst())
FONT_QUERY(F_FontGetLast, -1, f->GetLast())
#undef FONT_QUERY

void F_FontGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Font_GetName(ArgInt(a, argc, 0)));
}

void F_FontExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Font_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

void F_FontGetFontName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const CFontTS* f = FontArg(a, argc);
    Value_SetString(r, f && f->GetName() ? f->GetName() : "");
}

void F_FontAddEnableAA(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    g_FontAddAntialias = ArgBool(a, argc, 0);
}

void F_FontAddGetEnableAA(RValue* r, CInstance*, CInstance*, int32_t, Args) {
    Result_Real(r, g_FontAddAntialias ? 1 : 0);
}

void F_FontAdd(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText file(a, argc, 0);
    CFontTS* font = CFontTS::CFontTSFromFile(file.Get(), ArgInt(a, argc, 1), ArgBool(a, argc, 2),
                                             ArgBool(a, argc, 3), ArgInt(a, argc, 4), ArgInt(a, argc, 5));
    Result_Real(r, Font_Add(font));
}

// The character map of a sprite font: the sprite's frames as the
// consecutive code points from `first`, encoded as UTF-8.
std::string ConsecutiveMap(int32_t sprite, int32_t first) {
    const CSprite* s = Sprite_GetByIndex(sprite);
    const int32_t frames = s && s->frameCount > 0 ? s->frameCount : 0;
    std::string map;
    for (int32_t i = 0; i < frames; ++i) {
        char bytes[4];
        char* p = bytes;
        // Code points stay below 0x10000, the range text drawing handles.
        String_EncodeUtf8Char(&p, static_cast<int32_t>((static_cast<int64_t>(first) + i) & 0xFFFF));
        map.append(bytes, static_cast<size_t>(p - bytes));
    }
    return map;
}

// Adds (result: the index, or -1) or replaces (result: 1 or 0) a font
// made from the sprite in argument `spriteArg`.
void SpriteFont(RValue* r, const RValue* a, int32_t argc, bool replace, bool ext) {
    const int32_t k = replace ? 1 : 0;
    if (replace && !Font_Exists(ArgInt(a, argc, 0))) Vm_ReportError("Trying to replace non-existing font.", false);
    const int32_t sprite = ArgInt(a, argc, k);
    if (!Sprite_Exists(sprite)) {
        Vm_ReportError(replace ? "Trying to replace font from non-existing sprite."
                               : "Trying to create font from non-existing sprite.",
                       false);
        Result_Real(r, replace ? 0 : -1);
        return;
    }
    ArgText text(a, argc, k + 1);
    const std::string map = ext ? std::string(text.Get()) : ConsecutiveMap(sprite, ArgInt(a, argc, k + 1));
    CFontTS* font = CFontTS::CFontTSFromSprite(sprite, map.c_str(), ArgBool(a, argc, k + 2), ArgInt(a, argc, k + 3));
    if (!replace) {
        Result_Real(r, Font_Add(font));
        return;
    }
    const bool replaced = Font_Replace(ArgInt(a, argc, 0), font);
    if (!replaced) delete font;
    Result_Real(r, replaced ? 1 : 0);
}

void F_FontAddSprite(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) { SpriteFont(r, a, argc, false, false); }
void F_FontAddSpriteExt(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    SpriteFont(r, a, argc, false, true);
}
void F_FontReplaceSprite(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    SpriteFont(r, a, argc, true, false);
}
void F_FontReplaceSpriteExt(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    SpriteFont(r, a, argc, true, true);
}

void F_FontDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    if (!Font_Exists(index)) {
        Vm_ReportError("Trying to delete non-existing font.", false);
        Result_Real(r, 0);
        return;
    }
    Result_Real(r, Font_Delete(index) ? 1 : 0);
}

void F_FontSetDynamicTextureSize(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    g_FontTexturePageSize = ArgInt(a, argc, 0);
}

void F_FontGetDynamicTextureSize(RValue* r, CInstance*, CInstance*, int32_t, Args) {
    Result_Real(r, g_FontTexturePageSize);
}

constexpr GfxBuiltin kFonts[] = {
    {"font_name", F_FontGetName, 1, 0},
    {"font_get_name", F_FontGetName, 1, 0},
    {"font_exists", F_FontExists, 1, 0},
    {"font_get_fontname", F_FontGetFontName, 1, 0},
    {"font_get_size", F_FontGetSize, 1, 0},
    {"font_get_bold", F_FontGetBold, 1, 0},
    {"font_get_italic", F_FontGetItalic, 1, 0},
    {"font_get_first", F_FontGetFirst, 1, 0},
    {"font_get_last", F_FontGetLast, 1, 0},
    {"font_add_enable_aa", F_FontAddEnableAA, 1, 1},
    {"font_add_get_enable_aa", F_FontAddGetEnableAA, 0, 1},
    {"font_add", F_FontAdd, 6, 1},
    {"font_add_sprite", F_FontAddSprite, 4, 1},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4, 1},
    {"font_replace_sprite", F_FontReplaceSprite, 5, 1},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5, 1},
    {"font_delete", F_FontDelete, 1, 1},
    {"font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1, 1},
    {"font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0, 1},
};
}  // namespace

void FontBuiltins_Register() { Gfx_AddBuiltins(kFonts); }
