// A clickable sprite button: frames in threes (idle, hovered, pressed), hit
// from the drawing position across the sprite's size, origin ignored.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "vm/GameApi.h"

namespace {
constexpr int32_t MB_LEFT = 1;
}

// (sprite, base frame, x, y [, idle offset]): 1 on the step the left button
// is released over it, -1 while over it otherwise, 0 when not over it.
RValue* tsl_Script_DrawButtonSprite(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_DrawButtonSprite", 1);
    ScriptResult_Begin(result);
    const LocalValue sprite(*args[0]);
    const double base = Value_ToReal(args[1]), x = Value_ToReal(args[2]), y = Value_ToReal(args[3]);
    const double idle = argc > 4 ? Value_ToReal(args[4]) : 0;
    const double mx = BuiltinReal(self, BuiltinVar::mouse_x.id), my = BuiltinReal(self, BuiltinVar::mouse_y.id);
    const double w = CallBuiltin(self, other, Fn::sprite_get_width, sprite).Real();
    const double h = CallBuiltin(self, other, Fn::sprite_get_height, sprite).Real();

    trace.SetLine(2);
    if (mx > x && my > y && mx < x + w && my < y + h) {
        const bool held = CallBuiltin(self, other, Fn::mouse_check_button, MB_LEFT).On();
        CallBuiltin(self, other, Fn::draw_sprite, sprite, double(int64_t(base + (held ? 2 : 1))), x, y);
        Value_SetReal(result, CallBuiltin(self, other, Fn::mouse_check_button_released, MB_LEFT).On() ? 1 : -1);
        return result;
    }
    trace.SetLine(3);
    CallBuiltin(self, other, Fn::draw_sprite, sprite, double(int64_t(base + idle)), x, y);
    return result;
}
