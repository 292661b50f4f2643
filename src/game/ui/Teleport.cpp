// Moving a creature through a teleport particle, which carries it from where
// it stood to the destination.
#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

// (creature, x, y, slow-down): a teleport already carrying the creature is
// cancelled first.
RValue* tsl_Script_TeleportCharacter(CInstance* self, CInstance* other, RValue* result, int32_t,
                                     RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_TeleportCharacter", 1);
    ScriptResult_Begin(result);
    const float x = static_cast<float>(Value_ToReal(args[1])), y = static_cast<float>(Value_ToReal(args[2]));
    const LocalValue slowDown(*args[3]);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* creature = self;
        for (WithLoop particles(self, other, GameObject::TeleportParticle); particles.Next();)
            if (Ui::IsNumberEqual(Slot(self, Owner), creature->id))
                Instance_DestroyArgs(self, other, 0, nullptr);
        trace.SetLine(2);
        CInstance* particle = Instance_FindById(Instance_CreateId(x, y, GameObject::TeleportParticle));
        if (!particle) continue;
        SetSlotReal(particle, Owner, creature->id);
        SetSlotReal(particle, StartX, creature->x);
        SetSlotReal(particle, StartY, creature->y);
        SetSlot(particle, ForceSlowDown, slowDown);
    }
    return result;
}
