// The two questions every rule asks about a creature's abilities and status
// effects: at what rank it holds an ability of its classes (read from the
// per-creature cache the passive runner keeps), and how many stacks of a
// buff family sit on it.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"

// (target, ability): the rank held by the target's first instance when its
// object descends from Classes (an instance of Classes itself does not
// count), else 0.
RValue* tsl_Script_HasPassive(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_HasPassive", 1);
    ScriptResult_Begin(result);
    CInstance* who = Game_First(self, other, *args[0]);
    if (!who || !Game_Descends(self, other, who->objectIndex, GameObject::Classes)) return result;
    // A creature whose passive runner has not filled the cache yet holds nothing.
    if (RValue* rank = Game_Element(Slot(who, GameVar::HasPassiveCache), 0, Value_ToInt32(args[1])))
        Value_Assign(result, rank);
    return result;
}

// (target, buff object): the stacks of every live instance of the buff
// object or a descendant whose Target is the target.
RValue* tsl_Script_HasBuff(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_HasBuff", 1);
    ScriptResult_Begin(result);
    const double target = Value_ToReal(args[0]);
    double stacks = 0;
    for (WithLoop with(self, other, Value_ToInt32(args[1])); with.Next();)
        if (SlotReal(self, GameVar::Target) == target) stacks += SlotReal(self, GameVar::Stacks);
    Value_SetReal(result, stacks);
    return result;
}
