// The least set-up of the peddler, until its own events are written: it runs
// its parent's create and gives the state that the inherited events, time
// control and the world's floor start read. The peddler has no sprite until
// its own create gives it one, and is not drawn meanwhile.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/InheritedCreate.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

void tsl_Object_Peddler_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Peddler_Create_0", 1);
    Event_Inherited(self, other);
    HideWithoutSprite(self);
}
