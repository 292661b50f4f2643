// The least set-up of the peddler and of the items lying in the world, until
// their own events are written: each runs its parent's create and gives the
// state that the inherited events, time control and the world's floor start
// read. The peddler has no sprite until its own create gives it one, and is
// not drawn meanwhile; an item lies unowned and unlocked.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/InheritedCreate.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double NOONE = -4;
}  // namespace

void tsl_Object_Peddler_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Peddler_Create_0", 1);
    Event_Inherited(self, other);
    HideWithoutSprite(self);
}

void tsl_Object_ItemObject_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Create_0", 1);
    Event_Inherited(self, other);
    SetSlotReal(self, GameVar::Owner, NOONE);
    SetSlotReal(self, GameVar::Locked, 0);
}
