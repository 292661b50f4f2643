// Every light source's set-up: the cut-out of its light, its scale and the
// tint of its flame, and a fire that starts lit or out at random, the more
// often out the deeper the floor (always lit on floor 1, half the time on
// floor 6). A child's create runs this first and overrides what it needs.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/InheritedCreate.h"
#include "game/stats/StatIds.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

void tsl_Object_LightParent_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_LightParent_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    SetSlotReal(self, LightSprite, GameSprite::light_circle_2_spr);
    SetSlotReal(self, LightScale, 1);
    SetSlotReal(self, LightScaleStart, 1);
    trace.SetLine(5);
    const double r = CallBuiltin(self, other, Fn::random, 1 + (GlobalReal(Floor) - 1) / 5).Real();
    SetSlotReal(self, Lit, r - 1 <= GAME_EPSILON ? 1 : 0);
    SetSlotReal(self, LightTint, GameSprite::flame_tint_spr);
    // It has no sprite of its own: children that have none are not drawn.
    HideWithoutSprite(self);
}
