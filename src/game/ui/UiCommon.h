// What the interface helpers share: the script language's tests on values
// and the drawing calls they make most.
#pragma once

#include <string>

#include "core/ValueOps.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"

namespace Ui {

inline constexpr double WHITE = 16777215, BLACK = 0, LIGHT_GREY = 12632256, RED = 255, DARK_RED = 128;
inline constexpr double NOONE = -4;
inline constexpr int32_t FONT_MAIN = 0, FONT_DAMAGE = 1;
inline constexpr int32_t ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2, ALIGN_TOP = 0, ALIGN_MIDDLE = 1;

inline bool IsNumber(const RValue& v) {
    const uint32_t kind = Value_Kind(&v);
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}
// `v == n` for a number n: within the comparison epsilon, never for a value
// that is not a number.
inline bool IsNumberEqual(const RValue& v, double n) {
    const RValue number = Value_Real(n);
    return IsNumber(v) && Value_Compare(&v, &number, g_MathEpsilon) == 0;
}
inline double Real(const RValue& v) {
    return Value_ToReal(const_cast<RValue*>(&v));
}
inline bool Equal(double a, double b) {
    return (a > b ? a - b : b - a) <= g_MathEpsilon;
}

// The text of a string value; the empty string for any other kind.
inline std::string StringOf(const RValue& v) {
    const char* s = Value_Kind(&v) == VALUE_STRING ? Value_GetStringText(&v) : nullptr;
    return s ? s : "";
}
// The value as the built-in `string` writes it.
inline std::string TextOf(CInstance* self, CInstance* other, const RValue& v) {
    LocalValue text = CallBuiltin(self, other, Fn::string, v);
    return StringOf(text);
}

inline double StringWidth(CInstance* self, CInstance* other, const std::string& s) {
    return CallBuiltin(self, other, Fn::string_width, s.c_str()).Real();
}
inline double StringHeight(CInstance* self, CInstance* other, const std::string& s) {
    return CallBuiltin(self, other, Fn::string_height, s.c_str()).Real();
}
inline void SetColour(CInstance* self, CInstance* other, double colour) {
    CallBuiltin(self, other, Fn::draw_set_colour, colour);
}
inline void SetAlpha(CInstance* self, CInstance* other, double alpha) {
    CallBuiltin(self, other, Fn::draw_set_alpha, alpha);
}
inline double Alpha(CInstance* self, CInstance* other) {
    return CallBuiltin(self, other, Fn::draw_get_alpha).Real();
}
inline void SetFont(CInstance* self, CInstance* other, int32_t font) {
    CallBuiltin(self, other, Fn::draw_set_font, font);
}
inline void SetAlign(CInstance* self, CInstance* other, int32_t h, int32_t v) {
    CallBuiltin(self, other, Fn::draw_set_halign, h);
    CallBuiltin(self, other, Fn::draw_set_valign, v);
}
inline void DrawText(CInstance* self, CInstance* other, double x, double y, const std::string& s) {
    CallBuiltin(self, other, Fn::draw_text, x, y, s.c_str());
}
inline void DrawSprite(CInstance* self, CInstance* other, int32_t sprite, double frame, double x, double y) {
    CallBuiltin(self, other, Fn::draw_sprite, sprite, frame, x, y);
}
inline double View(CInstance* self, const VariableRecord& var) {
    return BuiltinReal(self, var.id, 0);
}

// The game's clock of the instance (GetSpeed with no argument).
inline double Speed(CInstance* self, CInstance* other) {
    return GameSpeed_Get(self, other);
}

}  // namespace Ui

namespace Ui {
// The rise of a damage number or a pick-up notice, one step of it on the
// instance's clock: it rises for 30 steps while fading in, stands, fades out
// after 50 and ends once 60 have passed.
void RiseStep(CInstance* self, CInstance* other);
}  // namespace Ui
