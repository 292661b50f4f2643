// The drawing and input calls a draw event of the game makes on its own
// instance, the view and the pointer: the menu's and the HUD's sections draw
// through one Pen each frame.
#pragma once

#include <cstdint>
#include <string>

#include "game/GameBuiltins.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace GameDraw {

constexpr int32_t MB_LEFT = 1;
constexpr int32_t FA_LEFT = 0, FA_CENTER = 1, FA_RIGHT = 2;
constexpr int32_t FA_TOP = 0, FA_MIDDLE = 1;

// The script's comparisons of reals: within the epsilon of 1e-10, so that a
// fade stepped down by tenths stops at its first value "not above 0".
inline bool Above(double a, double b) { return a - b > 1e-10; }
inline bool Below(double a, double b) { return b - a > 1e-10; }

// A colour as the game writes it: red + green * 256 + blue * 65536.
constexpr double Rgb(int32_t r, int32_t g, int32_t b) { return r + g * 256.0 + b * 65536.0; }
constexpr double WHITE = Rgb(255, 255, 255), SILVER = Rgb(192, 192, 192), GRAY = Rgb(128, 128, 128);
constexpr double BLACK = 0, RED = Rgb(255, 0, 0), MAROON = Rgb(128, 0, 0), OVERLAY = Rgb(21, 21, 21);
constexpr double DKGRAY = Rgb(64, 64, 64), AQUA = Rgb(0, 255, 255);

struct Pen {
    CInstance* self;
    CInstance* other;

    double ViewX() const { return BuiltinReal(self, BuiltinVar::view_xview.id, 0); }
    double ViewY() const { return BuiltinReal(self, BuiltinVar::view_yview.id, 0); }
    double ViewW() const { return BuiltinReal(self, BuiltinVar::view_wview.id, 0); }
    double ViewH() const { return BuiltinReal(self, BuiltinVar::view_hview.id, 0); }
    double MouseX() const { return BuiltinReal(self, BuiltinVar::mouse_x.id); }
    double MouseY() const { return BuiltinReal(self, BuiltinVar::mouse_y.id); }
    // Strict on all four sides: a pointer on an edge is outside.
    bool Inside(double x1, double y1, double x2, double y2) const {
        const double mx = MouseX(), my = MouseY();
        return mx > x1 && my > y1 && mx < x2 && my < y2;
    }
    bool Held() const { return CallBuiltin(self, other, Fn::mouse_check_button, MB_LEFT).On(); }
    bool Pressed() const { return CallBuiltin(self, other, Fn::mouse_check_button_pressed, MB_LEFT).On(); }
    bool Released() const { return CallBuiltin(self, other, Fn::mouse_check_button_released, MB_LEFT).On(); }

    void Colour(double c) const { CallBuiltin(self, other, Fn::draw_set_colour, c); }
    void Alpha(double a) const { CallBuiltin(self, other, Fn::draw_set_alpha, a); }
    void Font(int32_t f) const { CallBuiltin(self, other, Fn::draw_set_font, f); }
    void HAlign(int32_t a) const { CallBuiltin(self, other, Fn::draw_set_halign, a); }
    void VAlign(int32_t a) const { CallBuiltin(self, other, Fn::draw_set_valign, a); }
    void Rect(double x1, double y1, double x2, double y2) const {
        CallBuiltin(self, other, Fn::draw_rectangle, x1, y1, x2, y2, 0);
    }
    void Sprite(double sprite, double frame, double x, double y) const {
        CallBuiltin(self, other, Fn::draw_sprite, sprite, frame, x, y);
    }
    void SpriteExt(double sprite, double frame, double x, double y, double xs, double ys, double colour,
                   double alpha) const {
        CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, frame, x, y, xs, ys, 0, colour, alpha);
    }
    template <typename T>
    void Text(double x, double y, const T& text) const {
        CallBuiltin(self, other, Fn::draw_text, x, y, text);
    }
    void Text(double x, double y, const std::string& text) const { Text(x, y, text.c_str()); }
    // `string` of a value, as the game writes numbers into texts.
    std::string Str(const RValue& v) const {
        LocalValue text = CallBuiltin(self, other, Fn::string, v);
        const char* s = Value_GetStringText(&text);
        return s ? s : "";
    }
    std::string Str(double v) const { return Str(Value_Real(v)); }

    double Var(int32_t slot) const { return SlotReal(self, slot); }
    void Set(int32_t slot, double v) const { SetSlotReal(self, slot, v); }
};

}  // namespace GameDraw
