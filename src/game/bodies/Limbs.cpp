// Attaching a limb to a creature's body grid, tearing one off, and making
// limbs let go of their items. An item that cannot get lost survives
// (dropped at the limb, or thrown when a speed is given); any other held
// item is destroyed.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;

bool SurvivesLoss(CInstance* item) {
    RValue& lost = Slot(item, GameVar::CannotGetLost);
    return Value_Kind(&lost) == VALUE_REAL && Value_ToReal(&lost) > 0.5;
}

// The creature named, when it has a body (strictly below Body).
CInstance* BodiedCreature(CInstance* self, CInstance* other, RValue* who) {
    CInstance* creature = Game_First(self, other, *who);
    return creature && Game_Descends(self, other, creature->objectIndex, GameObject::Body) ? creature : nullptr;
}
CInstance* LimbAt(CInstance* self, CInstance* other, CInstance* creature, int32_t x, int32_t y) {
    return Game_First(self, other, Element(Slot(creature, BodySlot), x, y));
}

// The limb lets go of its item: dropped at the limb or thrown by `thrower`
// when it cannot get lost, else destroyed.
void LetGo(CInstance* self, CInstance* other, CInstance* limb, double thrower, double dir, double speed) {
    CInstance* item = Game_First(self, other, Slot(limb, Equipped));
    if (!item) return;
    const double id = item->id;
    if (SurvivesLoss(item)) {
        if (std::fabs(speed) <= GAME_EPSILON)
            CallScript(limb, other, GameScript::DropItem, id, double(limb->x), double(limb->y));
        else
            CallScript(limb, other, GameScript::ThrowItem, id, thrower, double(limb->x), double(limb->y), dir, speed);
    } else {
        CallBuiltin(item, limb, Fn::instance_destroy);
    }
    SetSlotReal(limb, Equipped, NOONE);
}
}  // namespace

// (creature, limb, x, y, key) -> limb
RValue* tsl_Script_AttachLimb(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_AttachLimb", 1);
    ScriptResult_Begin(result);
    const int32_t x = Value_ToInt32(args[2]), y = Value_ToInt32(args[3]);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        SetElement(Slot(self, BodySlot), x, y, *args[1]);
        SetElement(Slot(self, BodyAbilityKey), x, y, *args[4]);
    }
    trace.SetLine(2);
    for (WithLoop with(self, other, Value_ToInt32(args[1])); with.Next();) SetSlot(self, Owner, *args[0]);
    Value_Assign(result, args[1]);
    return result;
}

// (creature, x, y) -> 0
RValue* tsl_Script_Delimb(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_Delimb", 1);
    ScriptResult_Begin(result);
    CInstance* creature = BodiedCreature(self, other, args[0]);
    if (!creature) return result;
    const int32_t x = Value_ToInt32(args[1]), y = Value_ToInt32(args[2]);
    if (CInstance* limb = LimbAt(self, other, creature, x, y)) {
        CInstance* item = Game_First(self, other, Slot(limb, Equipped));
        if (item && SurvivesLoss(item))
            CallScript(limb, other, GameScript::DropItem, double(item->id), double(limb->x), double(limb->y));
        else if (item)
            CallBuiltin(item, limb, Fn::instance_destroy);
        CallBuiltin(limb, creature, Fn::instance_destroy);
    }
    SetElement(Slot(creature, BodySlot), x, y, NOONE);
    return result;
}

// (creature, x, y, thrower, direction, speed) -> 0
RValue* tsl_Script_KnockItemOffLimb(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_KnockItemOffLimb", 1);
    ScriptResult_Begin(result);
    CInstance* creature = BodiedCreature(self, other, args[0]);
    if (!creature) return result;
    if (CInstance* limb = LimbAt(self, other, creature, Value_ToInt32(args[1]), Value_ToInt32(args[2])))
        LetGo(self, other, limb, Value_ToReal(args[3]), Value_ToReal(args[4]), Value_ToReal(args[5]));
    return result;
}

// (creature, thrower, direction, speed) -> 0
RValue* tsl_Script_DropLimbItems(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DropLimbItems", 1);
    ScriptResult_Begin(result);
    CInstance* creature = BodiedCreature(self, other, args[0]);
    if (!creature) return result;
    for (int32_t i = 0; i < SlotReal(creature, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotReal(creature, BodyHeight); ++j)
            if (CInstance* limb = LimbAt(self, other, creature, i, j))
                LetGo(self, other, limb, Value_ToReal(args[1]), Value_ToReal(args[2]), Value_ToReal(args[3]));
    return result;
}

// The use of a limb that has none.
RValue* tsl_Script_Limb_Blank(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_Limb_Blank", 1);
    ScriptResult_Begin(result);
    CallBuiltin(self, other, Fn::show_debug_message, "Blank limb ability!");
    return result;
}
