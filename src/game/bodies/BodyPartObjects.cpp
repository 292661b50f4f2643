// Limbs: invisible instances that sit on their owner, keep the item they
// hold bound to it (or shed it when ethereal), let spell flux run down and,
// on hands, count their cooldown down. Each names what it accepts (Tags)
// and the limb script its use runs (Script).
#include <algorithm>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
void ShowFrame(CInstance* self, double frame) { SetBuiltinReal(self, BuiltinVar::image_index.id, frame); }
bool Flag(CInstance* self, int32_t slot) { return Get(self, slot) > 0.5; }
bool SurvivesLoss(CInstance* item) {
    RValue& lost = Slot(item, GameVar::CannotGetLost);
    return Value_Kind(&lost) == VALUE_REAL && Value_ToReal(&lost) > 0.5;
}

// What a limb of this kind is: its frame, name, tags and, where it has
// them, its script and side.
void Describe(CInstance* self, double frame, const char* name, const char* tags) {
    ShowFrame(self, frame);
    SetSlotString(self, Name, name);
    SetSlotString(self, Tags, tags);
}
}  // namespace

void tsl_Object_BodyPart_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyPart_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    Set(self, Owner, NOONE);
    Set(self, Ethereal, 0);
    ShowFrame(self, 0);
    SetSlotString(self, Name, "");
    SetSlotString(self, Tags, "");
    Set(self, Script, GameScript::Limb_Blank);
    Set(self, Equipped, NOONE);
    Set(self, Cooldown, 0);
    Set(self, CooldownMax, 1);
    Set(self, FluxMax, 1);
    Set(self, Flux, 0);
    Set(self, FluxSource, NOONE);
    Set(self, LinkedPart, NOONE);
}

void tsl_Object_BodyHand_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyHand_Create_0", 1);
    Event_Inherited(self, other);
    Describe(self, 0, "Hand", "grasp, throw, casting");
    Set(self, Script, GameScript::Limb_Grasp);
    Set(self, Side, 1);
}

void tsl_Object_BodyAntennae_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyAntennae_Create_0", 1);
    Event_Inherited(self, other);
    Describe(self, 5, "Antennae", "casting");
}

void tsl_Object_BodyAntler_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyAntler_Create_0", 1);
    Event_Inherited(self, other);
    Describe(self, 7, "Antler", "casting, charm");
}

void tsl_Object_BodyHead_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyHead_Create_0", 1);
    Event_Inherited(self, other);
    Describe(self, 1, "Head", "helmet, hat, mask");
    Set(self, Script, NOONE);
}

void tsl_Object_BodyFeet_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyFeet_Create_0", 1);
    Event_Inherited(self, other);
    Describe(self, 2, "Feet", "footwear");
    Set(self, Script, NOONE);
}

void tsl_Object_BodyTorso_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyTorso_Create_0", 1);
    Event_Inherited(self, other);
    Describe(self, 3, "Torso", "armour, naked");
    Set(self, Script, NOONE);
}

// A held item the world deactivated comes back at the start of the step.
void tsl_Object_BodyPart_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyPart_Step_1", 1);
    Event_Inherited(self, other);
    const LocalValue item(Slot(self, Equipped));
    if (!CallBuiltin(self, other, Fn::instance_exists, item).On() && std::fabs(Value_ToReal(&Slot(self, Equipped)) - NOONE) > GAME_EPSILON)
        CallBuiltin(self, other, Fn::instance_activate_object, item);
}

void tsl_Object_BodyPart_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyPart_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    CInstance* owner = Game_First(self, other, Slot(self, Owner));
    if (owner) {
        self->SetPosition(owner->x, owner->y);
        SetBuiltinReal(self, BuiltinVar::persistent.id, BuiltinReal(owner, BuiltinVar::persistent.id));
        Set(self, DeactivateImmune, Get(owner, DeactivateImmune));
    }
    trace.SetLine(3);
    CInstance* item = Game_First(self, other, Slot(self, Equipped));
    if (Flag(self, Ethereal)) {
        if (item && owner) {
            if (SurvivesLoss(item)) {
                CallScript(self, other, GameScript::DropItem, double(item->id), double(owner->x), double(owner->y));
                Set(item, Owner, NOONE);
                Set(item, Equipped, 0);
            } else {
                CallBuiltin(item, self, Fn::instance_destroy);
            }
            Set(self, Equipped, NOONE);
        }
    } else if (item) {
        SetSlot(item, Owner, Slot(self, Owner));
        Set(item, Equipped, 1);
        if (BuiltinReal(self, BuiltinVar::persistent.id) > 0.5) SetBuiltinReal(item, BuiltinVar::persistent.id, 1);
        if (Flag(self, DeactivateImmune)) Set(item, DeactivateImmune, 1);
    }
    trace.SetLine(5);
    if (Above(Get(self, Flux), 0)) {
        Set(self, FluxMax, std::max(Get(self, FluxMax), Get(self, Flux)));
        if (!Game_First(self, other, Slot(self, FluxSource))) {
            if (!Above(Get(self, Cooldown), 0)) Set(self, Flux, Get(self, Flux) - GameSpeed_Get(self, other));
            Set(self, FluxSource, NOONE);
        }
    } else {
        Set(self, Flux, 0);
        Set(self, FluxMax, 1);
    }
}

void tsl_Object_BodyHand_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_BodyHand_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    if (Above(Get(self, Cooldown), 0)) {
        Set(self, CooldownMax, std::max(Get(self, CooldownMax), Get(self, Cooldown)));
        Set(self, Cooldown, Get(self, Cooldown) - GameSpeed_Get(self, other));
    } else {
        Set(self, Cooldown, 0);
        Set(self, CooldownMax, 1);
    }
}
