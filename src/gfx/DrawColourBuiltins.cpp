// The draw colour, colour arithmetic and draw-state built-ins. The setters
// leave their result as it came (undefined); the queries give reals.
#include "core/RValue.h"
#include "core/ValueArgs.h"
#include "gfx/Colour.h"
#include "gfx/DrawColour.h"
#include "gfx/DrawColourBuiltins.h"
#include "gfx/GPUState.h"
#include "vm/BuiltinFunction.h"

namespace {

void Real(RValue* result, double v) { Value_SetReal(result, v); }

void F_DrawSetColour(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Draw_SetColour(Value_GetArgInt32(a, 0)); }
void F_DrawSetAlpha(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Draw_SetAlpha(Value_GetArgFloat(a, 0)); }
void F_DrawGetColour(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, Draw_GetColour() & 0xFFFFFF); }
void F_DrawGetAlpha(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, Draw_GetAlpha()); }

void F_MakeColourRGB(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, Colour_MakeRGB(Value_GetArgInt32(a, 0), Value_GetArgInt32(a, 1), Value_GetArgInt32(a, 2)));
}

void F_MakeColourHSV(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    ColourBytes hsv;
    Colour_SetBytes(&hsv, static_cast<uint8_t>(Value_GetArgInt32(a, 0)), static_cast<uint8_t>(Value_GetArgInt32(a, 1)),
                    static_cast<uint8_t>(Value_GetArgInt32(a, 2)));
    Real(r, Colour_FromHSV(hsv));
}

void F_ColourGetRed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { Real(r, Value_GetArgInt32(a, 0) % 256); }
void F_ColourGetGreen(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, (Value_GetArgInt32(a, 0) / 256) % 256);
}
void F_ColourGetBlue(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, (Value_GetArgInt32(a, 0) / 65536) % 256);
}
void F_ColourGetHue(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, Colour_ToHSV(static_cast<uint32_t>(Value_GetArgInt32(a, 0))).b[0]);
}
void F_ColourGetSaturation(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, Colour_ToHSV(static_cast<uint32_t>(Value_GetArgInt32(a, 0))).b[1]);
}
void F_ColourGetValue(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, Colour_ToHSV(static_cast<uint32_t>(Value_GetArgInt32(a, 0))).b[2]);
}
void F_MergeColour(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    Real(r, Colour_Merge(static_cast<uint32_t>(Value_GetArgInt32(a, 0)), static_cast<uint32_t>(Value_GetArgInt32(a, 1)),
                         Value_GetArgFloat(a, 2)));
}

void F_DrawSetBlendMode(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Draw_SetBlendMode(Value_GetArgInt32(a, 0));
}
void F_DrawSetBlendModeExt(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Graphics_SetBlendModeExt(Value_GetArgInt32(a, 0), Value_GetArgInt32(a, 1));
}
void F_DrawSetColourWriteEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Graphics_SetColourWriteEnable(Value_GetArgBool(a, 0), Value_GetArgBool(a, 1), Value_GetArgBool(a, 2),
                                  Value_GetArgBool(a, 3));
}
void F_DrawSetAlphaTest(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Graphics_SetAlphaTest(Value_GetArgBool(a, 0));
}
void F_DrawGetAlphaTest(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, Graphics_GetAlphaTest() ? 1 : 0); }
void F_DrawSetAlphaTestRef(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Graphics_SetAlphaTestRef(Value_GetArgInt32(a, 0));
}
void F_DrawGetAlphaTestRef(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, Graphics_GetAlphaTestRef()); }
void F_DrawSetFont(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Draw_SetFont(Value_GetArgInt32(a, 0)); }
void F_DrawSetHAlign(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Draw_SetHAlign(Value_GetArgInt32(a, 0)); }
void F_DrawSetVAlign(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Draw_SetVAlign(Value_GetArgInt32(a, 0)); }

struct Entry {
    const char* name;
    BuiltinRoutine routine;
    int32_t args;
    uint8_t flag;
};

const Entry kColour[] = {
    {"draw_set_color", F_DrawSetColour, 1, 0},
    {"draw_set_colour", F_DrawSetColour, 1, 0},
    {"draw_set_alpha", F_DrawSetAlpha, 1, 0},
    {"draw_get_color", F_DrawGetColour, 0, 0},
    {"draw_get_colour", F_DrawGetColour, 0, 0},
    {"draw_get_alpha", F_DrawGetAlpha, 0, 0},
    {"make_color", F_MakeColourRGB, 3, 0},
    {"make_colour", F_MakeColourRGB, 3, 0},
    {"make_color_rgb", F_MakeColourRGB, 3, 0},
    {"make_colour_rgb", F_MakeColourRGB, 3, 0},
    {"make_color_hsv", F_MakeColourHSV, 3, 0},
    {"make_colour_hsv", F_MakeColourHSV, 3, 0},
    {"color_get_red", F_ColourGetRed, 1, 0},
    {"colour_get_red", F_ColourGetRed, 1, 0},
    {"color_get_green", F_ColourGetGreen, 1, 0},
    {"colour_get_green", F_ColourGetGreen, 1, 0},
    {"color_get_blue", F_ColourGetBlue, 1, 0},
    {"colour_get_blue", F_ColourGetBlue, 1, 0},
    {"color_get_hue", F_ColourGetHue, 1, 0},
    {"colour_get_hue", F_ColourGetHue, 1, 0},
    {"color_get_saturation", F_ColourGetSaturation, 1, 0},
    {"colour_get_saturation", F_ColourGetSaturation, 1, 0},
    {"color_get_value", F_ColourGetValue, 1, 0},
    {"colour_get_value", F_ColourGetValue, 1, 0},
    {"merge_color", F_MergeColour, 3, 0},
    {"merge_colour", F_MergeColour, 3, 0},
    {"draw_set_blend_mode", F_DrawSetBlendMode, 1, 1},
    {"draw_set_blend_mode_ext", F_DrawSetBlendModeExt, 2, 1},
    {"draw_set_color_write_enable", F_DrawSetColourWriteEnable, 4, 1},
    {"draw_set_colour_write_enable", F_DrawSetColourWriteEnable, 4, 1},
    {"draw_set_alpha_test", F_DrawSetAlphaTest, 1, 0},
    {"draw_set_alpha_test_ref_value", F_DrawSetAlphaTestRef, 1, 0},
    {"draw_get_alpha_test", F_DrawGetAlphaTest, 0, 0},
    {"draw_get_alpha_test_ref_value", F_DrawGetAlphaTestRef, 0, 0},
};

const Entry kTextState[] = {
    {"draw_set_font", F_DrawSetFont, 1, 0},
    {"draw_set_halign", F_DrawSetHAlign, 1, 0},
    {"draw_set_valign", F_DrawSetVAlign, 1, 0},
};

}  // namespace

void DrawColour_RegisterBuiltins() {
    for (const Entry& e : kColour) Builtin_AddFunction(e.name, e.routine, e.args, e.flag);
}

void DrawColour_RegisterTextState() {
    for (const Entry& e : kTextState) Builtin_AddFunction(e.name, e.routine, e.args, e.flag);
}
