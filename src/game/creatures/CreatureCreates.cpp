// The least set-up of the creature chain above the mover (Soul, Body,
// Classes, Inventory, Character), the peddler and the items lying in the
// world, until their own events are written: each runs its parent's create and gives the
// state that the inherited Stats and DrawParent events, time control, the
// world's floor start and the exits read. A soul is a computer-driven
// creature with its spirit, able to interact; a body has no limbs and an
// inventory no slots; SetUp_Player makes a creature the player's.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double NOONE = -4;
constexpr double COMPUTER_AI = 2, PLAYER_AI = 1;

void Set(CInstance* self, int32_t slot, double v) { SetSlotReal(self, slot, v); }
}  // namespace

void tsl_Object_Soul_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Soul_Create_0", 1);
    Event_Inherited(self, other);
    Set(self, AI, COMPUTER_AI);
    Set(self, Spirit, 1);
    Set(self, CanInteract, 1);
    Set(self, Target, NOONE);
    Set(self, LeaderTarget, NOONE);
    Set(self, HoldPosition, 0);
    Set(self, Button, 0);
    Set(self, ButtonCircle, 0);
}

void tsl_Object_Body_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Create_0", 1);
    Event_Inherited(self, other);
    Set(self, GameVar::BodyWidth, 0);
    Set(self, GameVar::BodyHeight, 0);
}

void tsl_Object_Classes_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Classes_Create_0", 1);
    Event_Inherited(self, other);
}

void tsl_Object_Inventory_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Inventory_Create_0", 1);
    Event_Inherited(self, other);
    Set(self, GameVar::InventoryWidth, 0);
    Set(self, GameVar::InventoryHeight, 0);
}

void tsl_Object_Character_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Character_Create_0", 1);
    Event_Inherited(self, other);
}

void tsl_Object_Peddler_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Peddler_Create_0", 1);
    Event_Inherited(self, other);
}

void tsl_Object_ItemObject_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Create_0", 1);
    Event_Inherited(self, other);
    Set(self, GameVar::Owner, NOONE);
    Set(self, GameVar::Locked, 0);
}

// (character): the creature becomes the one the player controls.
RValue* tsl_Script_SetUp_Player(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Player", 1);
    ScriptResult_Begin(result);
    if (CInstance* ch = Instance_FindById(Value_ToInt32(args[0]))) {
        Set(ch, GameVar::AI, PLAYER_AI);
        Set(ch, GameVar::Team, 0);
    }
    return result;
}
