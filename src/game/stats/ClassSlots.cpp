// Putting a class or race into one of a creature's class slots: a slot at
// or past the end is appended with no ranks; an existing one keeps its
// ranks; either way its ability keys and key states are cleared. Learning
// a class appends it.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

// (target, class id, slot) -> 0
RValue* tsl_Script_ReplaceClassSlot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ReplaceClassSlot", 1);
    ScriptResult_Begin(result);
    using namespace GameVar;
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        if (!Object_IsAncestor(self->objectIndex, GameObject::Classes)) continue;
        int32_t slot = Value_ToInt32(args[2]);
        const bool added = slot >= SlotReal(self, ClassCount);
        if (added) {
            slot = static_cast<int32_t>(SlotReal(self, ClassCount));
            SetSlotReal(self, ClassCount, slot + 1);
        }
        SetElement(Slot(self, Class), slot, 0, *args[1]);
        if (added)
            for (int32_t k = 1; k <= 3; ++k) SetElement(Slot(self, Class), slot, k, 0.0);
        for (int32_t k = 0; k < 3; ++k) {
            SetElement(Slot(self, ClassAbilityKey), slot, k, -1.0);
            SetElement(Slot(self, ClassAbilityState), slot, k, -1.0);
        }
    }
    return result;
}

// (target, class id) -> 0: the class appended as a new slot with no ranks,
// its ability keys and key states cleared.
RValue* tsl_Script_LearnClass(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LearnClass", 1);
    ScriptResult_Begin(result);
    using namespace GameVar;
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        if (!Object_IsAncestor(self->objectIndex, GameObject::Classes)) continue;
        const int32_t slot = static_cast<int32_t>(SlotReal(self, ClassCount));
        SetElement(Slot(self, Class), slot, 0, *args[1]);
        for (int32_t k = 1; k <= 3; ++k) SetElement(Slot(self, Class), slot, k, 0.0);
        for (int32_t k = 0; k < 3; ++k) {
            SetElement(Slot(self, ClassAbilityKey), slot, k, -1.0);
            SetElement(Slot(self, ClassAbilityState), slot, k, -1.0);
        }
        SetSlotReal(self, ClassCount, slot + 1);
    }
    return result;
}
