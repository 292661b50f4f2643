// Whether the game world may take a mouse button now, and in which state:
// the interface (the HUD's side menu and windows, a carried item, a casting
// cursor, the main menu) keeps the mouse to itself.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double SIDE_MENU_WIDTH = 210;
constexpr double CRAFTING_W = 200, CRAFTING_H = 150;
constexpr double SPELL_THIEF_W = 180, SPELL_THIEF_H = 150;

bool StrictlyInside(double mx, double my, double x, double y, double w, double h) {
    return mx > x && my > y && mx < x + w && my < y + h;
}
}  // namespace

// (button): 0 pressed this step, 1 held, 2 released this step, -1 otherwise.
RValue* tsl_Script_CheckMB(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_CheckMB", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, -1);
    const LocalValue button(*args[0]);
    const double mx = BuiltinReal(self, BuiltinVar::mouse_x.id), my = BuiltinReal(self, BuiltinVar::mouse_y.id);
    const double vx = BuiltinReal(self, BuiltinVar::view_xview.id, 0), vw = BuiltinReal(self, BuiltinVar::view_wview.id, 0);
    CInstance* caller = self;

    double w = SIDE_MENU_WIDTH;
    for (WithLoop with(self, other, GameObject::HUD); with.Next();) {
        w = SlotReal(self, MenuSlideIn);
        if (SlotInt(self, LearningClass) > 0 || SlotInt(self, TransformingRace) > 0 || SlotInt(self, TooltipDeadtime) > 0)
            return result;
        if (SlotReal(self, Crafting) > 0.5 &&
            StrictlyInside(mx, my, SlotReal(self, CraftingX), SlotReal(self, CraftingY), CRAFTING_W, CRAFTING_H))
            return result;
        if (SlotReal(self, SpellCopies) > 0 &&
            StrictlyInside(mx, my, SlotReal(self, SpellThiefX), SlotReal(self, SpellThiefY), SPELL_THIEF_W, SPELL_THIEF_H))
            return result;
    }
    trace.SetLine(3);
    if (mx > vx + vw - w) return result;
    if (caller->objectIndex == GameObject::Character && Instance_Exists(self, other, SlotInt(caller, MouseItem)))
        return result;
    for (int32_t object : {GameObject::ScrollCastingCursor, GameObject::BookCastingCursor, GameObject::Menu})
        if (Instance_Exists(self, other, object)) return result;

    trace.SetLine(6);
    if (CallBuiltin(self, other, Fn::mouse_check_button_pressed, button).On())
        Value_SetReal(result, 0);
    else if (CallBuiltin(self, other, Fn::mouse_check_button, button).On())
        Value_SetReal(result, 1);
    else if (CallBuiltin(self, other, Fn::mouse_check_button_released, button).On())
        Value_SetReal(result, 2);
    return result;
}
