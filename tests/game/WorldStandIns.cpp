#include "WorldStandIns.h"

#include <vector>

#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/GameApi.h"

namespace WorldStandIns {
using namespace GameVar;

void SetUpAsCreature(CInstance* self) {
    // Movers get the walking state too (their inherited begin step and
    // separation read it); the mover's create runs the creature set-up first.
    const bool mover = self->objectIndex == GameObject::Movement ||
                       Object_IsAncestor(self->objectIndex, GameObject::Movement);
    Event_PerformObject(self, self, mover ? GameObject::Movement : GameObject::Stats, EVENT_CREATE, 0);
    // An object without a sprite of its own (the peddler, shelves, racks)
    // gets one from its unwritten create: until then it is not drawn.
    if (SlotReal(self, Sprite) < 0) SetSlotReal(self, SelfDraw, 0);
}

std::map<std::string, GameBoot::Action> Hooks(std::function<void()> layFloor) {
    std::map<std::string, GameBoot::Action> hooks;
    if (layFloor) hooks["tsl_Object_RoomGen_Create_0"] = [layFloor](CInstance* self) {
        SetSlotReal(self, FoundOffset, 1);
        SetSlotReal(self, RoomNum, -1);
        // One room: it never grows a tree of its own, and lays and joins nothing.
        SetSlotReal(self, SpawnedChildren, -1);
        SetSlotReal(self, PlacedRoom, 1);
        SetSlotReal(self, PlacedPaths, 1);
        layFloor();
    };
    hooks["tsl_Object_PipeBuilder_Create_0"] = [](CInstance* self) { Instance_DestroyArgs(self, self, 0, nullptr); };
    // The floor alone: the menu over it has frames of its own (RunLifeCycle).
    hooks["tsl_Object_Menu_Create_0"] = [](CInstance* menu) { menu->visible = 0; };
    return hooks;
}

void SetUpAsEnemy(CInstance* self) {
    auto zeroIfUnset = [self](int32_t slot) {
        if (Value_Kind(&Slot(self, slot)) != VALUE_REAL) SetSlotReal(self, slot, 0);
    };
    zeroIfUnset(AI);
    for (int32_t stat = 0; stat < STAT_COUNT; ++stat) {
        zeroIfUnset(STAT_INFO[stat].base);
        zeroIfUnset(STAT_INFO[stat].growth);
    }
}

void SetUpUnsetCreatures(CInstance* any) {
    // What the generator sets on what it makes, which the set-up, had it run
    // at the creation, would have come before.
    static const int32_t KEPT[] = {RoomID, LockRank, Unlocked, LeverNum, Type,   Sprite, DualLock,
                                   Looted, Frame,    Team,     SetFrame, herb,  Opened};
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, GameObject::DrawParent); with.Next();) {
        const bool unset = Value_Kind(&Slot(s, Z)) != VALUE_REAL;
        const bool creature = Object_IsAncestor(s->objectIndex, GameObject::Stats);
        if (creature ? Value_Kind(&Slot(s, Invinciblity)) == VALUE_REAL : !unset) continue;
        std::vector<std::pair<int32_t, RValue>> kept;
        for (int32_t slot : KEPT) {
            const uint32_t kind = Value_Kind(&Slot(s, slot));
            if (kind == VALUE_REAL || kind == VALUE_STRING) {
                RValue copy = Value_Undefined();
                Value_Copy(&copy, &Slot(s, slot));
                kept.emplace_back(slot, copy);
            }
        }
        if (creature)
            SetUpAsCreature(s);
        else
            Event_PerformObject(s, s, GameObject::DrawParent, EVENT_CREATE, 0);
        for (auto& [slot, value] : kept) {
            Value_Assign(&Slot(s, slot), &value);
            Value_Release(&value);
        }
        if (unset && SlotReal(s, Sprite) < 0) SetSlotReal(s, SelfDraw, 0);
    }
}

void GiveCreaturesTheirUnwrittenState(CInstance* world) {
    CInstance *s = world, *o = world;
    for (WithLoop with(s, o, GameObject::TimeParent); with.Next();) {
        if (Value_Kind(&Slot(s, DeactivateImmune)) != VALUE_REAL) SetSlotReal(s, DeactivateImmune, 0);
        if (Object_IsAncestor(s->objectIndex, GameObject::Stats) && Value_Kind(&Slot(s, Team)) != VALUE_REAL)
            SetSlotReal(s, Team, 1);
        // Bodies without limbs, items lying unowned.
        auto zeroIfUnset = [s](int32_t slot, double v) {
            if (Value_Kind(&Slot(s, slot)) != VALUE_REAL) SetSlotReal(s, slot, v);
        };
        if (Object_IsAncestor(s->objectIndex, GameObject::Body)) zeroIfUnset(BodyWidth, 0), zeroIfUnset(BodyHeight, 0);
        if (s->objectIndex == GameObject::ItemObject) zeroIfUnset(Owner, -4), zeroIfUnset(Locked, 0);
    }
}

}  // namespace WorldStandIns
