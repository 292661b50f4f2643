#include "WorldStandIns.h"

#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/GameApi.h"

namespace WorldStandIns {
using namespace GameVar;

void SetUpAsCreature(CInstance* self) { Event_PerformObject(self, self, GameObject::Stats, EVENT_CREATE, 0); }

std::map<std::string, GameBoot::Action> Hooks(std::function<void()> layFloor) {
    std::map<std::string, GameBoot::Action> hooks;
    hooks["tsl_Object_RoomGen_Create_0"] = [layFloor](CInstance* self) {
        SetSlotReal(self, FoundOffset, 1);
        SetSlotReal(self, RoomNum, -1);
        // One room: it never grows a tree of its own.
        SetSlotReal(self, SpawnedChildren, -1);
        layFloor();
    };
    hooks["tsl_Object_PipeBuilder_Create_0"] = [](CInstance* self) { Instance_DestroyArgs(self, self, 0, nullptr); };
    // The peddler's and the door's creates (and the peddler's movement's) are
    // not written; the creature set-up they reach through event_inherited is,
    // and the base draw and the creature's destroy they inherit read what it
    // leaves.
    hooks["tsl_Object_Peddler_Create_0"] = [](CInstance* self) {
        SetUpAsCreature(self);
        SetSlotReal(self, Team, 1);
    };
    hooks["tsl_Object_Door_Create_0"] = SetUpAsCreature;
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
