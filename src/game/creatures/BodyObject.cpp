// The body layer of every full creature: its grid of limbs with their key
// bindings, the use of its limbs by the player or the computer mind, the
// armour picture's surfaces, food and armour. A dying body drops what cannot be lost (an animated item drops
// everything) and destroys the rest with its limbs; its death rewards are
// given here when no death gave them before.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/creatures/BodyVitals.h"
#include "game/creatures/LimbUse.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr int32_t ARMOUR_POSES = 4;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }

void FreeArmourSurfaces(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < ARMOUR_POSES; ++i) {
        RValue* surface = Game_Element(Slot(self, ArmourSurface), 0, i);
        if (!surface) continue;
        const LocalValue s(*surface);
        if (CallBuiltin(self, other, Fn::surface_exists, s).On()) CallBuiltin(self, other, Fn::surface_free, s);
    }
}
}  // namespace

void tsl_Object_Body_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, BodyWidth, 3);
    Set(self, BodyHeight, 4);
    Body_ForEachCell(self, [&](int32_t x, int32_t y) { SetElement(Slot(self, BodySlot), x, y, NOONE); });
    Set(self, UseBodySlotX, -1);
    Set(self, UseBodySlotY, -1);
    Set(self, UseBodyState, -1);
    Set(self, UseBodyTimer, 0);
    Set(self, UseBodyTimerMax, 30);
    Body_ForEachCell(self, [&](int32_t x, int32_t y) { SetElement(Slot(self, BodyAbilityKey), x, y, -1.0); });
    trace.SetLine(6);
    for (int32_t i = 0; i < ARMOUR_POSES; ++i) SetElement(Slot(self, ArmourSurface), 0, i, NOONE);
    Set(self, CurrentArmour, 0);
    Set(self, CurrentBoots, 0);
    Set(self, CurrentRaceSprite, NOONE);
    Set(self, UniqueArmour, 0);
    trace.SetLine(7);
    Set(self, HungerMax, 100);
    Set(self, Hunger, SlotReal(self, HungerMax));
    Set(self, HungerTimer, 0);
    Set(self, EnergyFromHungerCounter, 0);
    Set(self, Diet, 0);
    Set(self, ArmourValue, 0);
    Set(self, ArmourValueMax, 0);
    Set(self, CanInteract, 1);
}

void tsl_Object_Body_Destroy_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Destroy_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    CInstance* body = self;
    const bool dropsAll = self->objectIndex == GameObject::AnimatedItem;
    Body_ForEachCell(self, [&](int32_t x, int32_t y) {
        CInstance* limb = Game_First(body, other, Element(Slot(body, BodySlot), x, y));
        if (limb) {
            CInstance* item = Game_First(body, other, Slot(limb, Equipped));
            if (item) {
                RValue& lost = Slot(item, CannotGetLost);
                const bool kept = Value_Kind(&lost) == VALUE_REAL && Value_ToReal(&lost) > 0.5;
                if (dropsAll || kept)
                    CallScript(limb, body, GameScript::DropItem, double(item->id), double(body->x), double(body->y));
                else
                    CallBuiltin(body, other, Fn::instance_destroy, double(item->id));
            }
            CallBuiltin(body, other, Fn::instance_destroy, double(limb->id));
        }
        SetElement(Slot(body, BodySlot), x, y, NOONE);
    });
    trace.SetLine(3);
    FreeArmourSurfaces(self, other);
    CallBuiltin(self, other, Fn::show_debug_message, "Deleting instance");
    trace.SetLine(5);
    CallScript(self, other, GameScript::RewardDeath, double(self->id));
}

void tsl_Object_Body_Other_5(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Other_5", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    FreeArmourSurfaces(self, other);
    CallBuiltin(self, other, Fn::show_debug_message, "Deleting instance");
}

void tsl_Object_Body_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Body_PlayerLimbs(self, other);
    Body_ComputerLimbChoice(self, other);
    Body_LimbUseUnderWay(self, other);
    trace.SetLine(4);
    Body_DeathCheck(self, other);
    trace.SetLine(6);
    Body_FoodAndEnergy(self, other);
}

// The armour picture over the creature is the worn-armour painter's; the
// creature itself is drawn by the layers below.
void tsl_Object_Body_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Draw_0", 1);
    Event_Inherited(self, other);
}
