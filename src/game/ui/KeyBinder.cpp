// The key binder: a prompt that takes the next key or mouse button the
// player uses and leaves its code in global.Keybind (-1 unbinds, -2 and -3
// are the left and right mouse buttons). While it is open every other
// instance is deactivated, so the game stands still.
#include <string>

#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double UNBIND = -1, MOUSE_LEFT = -2, MOUSE_RIGHT = -3, ESCAPE = 27;
constexpr int32_t MB_LEFT = 1, MB_RIGHT = 2;

void Close(CInstance* self, CInstance* other, double key) {
    SetGlobal(GameVar::Keybind, key);
    CallBuiltin(self, other, Fn::instance_activate_all);
    Instance_DestroyArgs(self, other, 0, nullptr);
}

// Held on a step after the one in which it went down.
bool HeldOn(CInstance* self, CInstance* other, int32_t button) {
    return CallBuiltin(self, other, Fn::mouse_check_button, button).On() &&
           !CallBuiltin(self, other, Fn::mouse_check_button_pressed, button).On();
}
}  // namespace

void tsl_Object_Keybinder_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Keybinder_Create_0", 1);
    CallBuiltin(self, other, Fn::instance_deactivate_all, 1);
    SetSlotString(self, GameVar::abilName, "");
}

void tsl_Object_Keybinder_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Keybinder_Step_0", 1);
    if (HeldOn(self, other, MB_LEFT)) Close(self, other, MOUSE_LEFT);
    trace.SetLine(2);
    if (HeldOn(self, other, MB_RIGHT)) Close(self, other, MOUSE_RIGHT);
}

// The release of any key: the last key pressed is bound, Escape unbinds.
void tsl_Object_Keybinder_KeyRelease_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Keybinder_KeyRelease_1", 1);
    const LocalValue last(Value_Real(BuiltinReal(self, BuiltinVar::keyboard_lastkey.id)));
    Close(self, other, Ui::IsNumberEqual(last, ESCAPE) ? UNBIND : Ui::Real(last));
}

void tsl_Object_Keybinder_Draw_0(CInstance* self, CInstance* other) {
    using namespace Ui;
    StackTraceScope trace("tsl_Object_Keybinder_Draw_0", 1);
    const double vx = View(self, BuiltinVar::view_xview), vy = View(self, BuiltinVar::view_yview);
    DrawSprite(self, other, GameSprite::border_spr, 1, vx, vy);
    SetAlign(self, other, ALIGN_CENTRE, ALIGN_MIDDLE);
    SetFont(self, other, FONT_MAIN);
    DrawText(self, other, vx + View(self, BuiltinVar::view_wview) / 2,
             vy + View(self, BuiltinVar::view_hview) / 2,
             "Press any key to bind it to: #" + StringOf(Slot(self, GameVar::abilName)) +
                 "##Press ESC to unbind.");
    SetAlign(self, other, ALIGN_LEFT, ALIGN_TOP);
}
