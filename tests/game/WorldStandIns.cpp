#include "WorldStandIns.h"

#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace WorldStandIns {
using namespace GameVar;

std::map<std::string, GameBoot::Action> Hooks(std::function<void()> layFloor) {
    std::map<std::string, GameBoot::Action> hooks;
    hooks["tsl_Object_RoomGen_Create_0"] = [layFloor](CInstance* self) {
        SetSlotReal(self, FoundOffset, 1);
        SetSlotReal(self, RoomNum, -1);
        layFloor();
    };
    hooks["tsl_Object_PipeBuilder_Create_0"] = [](CInstance* self) { Instance_DestroyArgs(self, self, 0, nullptr); };
    hooks["tsl_Object_Peddler_Create_0"] = [](CInstance* self) { SetSlotReal(self, Team, 1); };
    return hooks;
}

void GiveCreaturesTheirUnwrittenState(CInstance* world) {
    CInstance *s = world, *o = world;
    for (WithLoop with(s, o, GameObject::TimeParent); with.Next();) {
        if (Value_Kind(&Slot(s, DeactivateImmune)) != VALUE_REAL) SetSlotReal(s, DeactivateImmune, 0);
        if (Object_IsAncestor(s->objectIndex, GameObject::Stats) && Value_Kind(&Slot(s, Team)) != VALUE_REAL)
            SetSlotReal(s, Team, 1);
    }
}

}  // namespace WorldStandIns
