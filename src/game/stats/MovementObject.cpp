// The base object of everything that walks, is knocked about or is pushed:
// creatures, the travelling shopkeeper and chests. Its create gives the
// walking state, its begin step turns SPD into the instance's own time
// scale, and its step runs the stages of moving in a fixed order; computer
// minds walk their creatures themselves and skip the walking block.
#include "game/GameQueries.h"
#include "game/stats/MovementStages.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"

namespace {
using namespace GameVar;
using namespace Mover;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }

// Creatures with a mind other than the player's walk in their mind's step.
bool RunsWalkingBlock(CInstance* self) {
    return !Object_IsAncestor(self->objectIndex, GameObject::Soul) || Game_IsAI(self, 1);
}

// The bob squash, the facing, the bob cycle and the sunken rule.
void Bob(CInstance* self, CInstance* other) {
    Set(self, Frame, SlotReal(self, Backward));
    self->SetImageXScale(float(SlotReal(self, Facing)));
    const double rate = std::min(TimeScale(self, other), 1.0);
    if (On(self, bob)) {
        Set(self, Resting, 0);
        Set(self, Bobbing, SlotReal(self, Bobbing) + (SlotReal(self, BobbingRise) * 2 - 1) * rate);
        if (Gt(SlotReal(self, Bobbing), 10)) Set(self, BobbingRise, 0);
        else if (Le(SlotReal(self, Bobbing), 0)) Set(self, BobbingRise, 1);
    } else {
        if (Gt(SlotReal(self, Bobbing), 0)) Set(self, Bobbing, SlotReal(self, Bobbing) - rate);
        Set(self, BobbingRise, 1);
    }
    if (On(self, Sunken)) Set(self, Bobbing, 0);
    Set(self, bob, 0);
}

// A lifted instance sinks back linearly, 0.1 pixel a step at normal time.
void Fall(CInstance* self, CInstance* other) {
    if (!On(self, CanFall)) return;
    if (Gt(SlotReal(self, Z), 0)) {
        Set(self, Z, SlotReal(self, Z) - TimeScale(self, other) * 0.1);
    } else {
        Set(self, Z, 0);
        Set(self, CanFall, 0);
    }
}
}  // namespace

void tsl_Object_Movement_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Movement_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, GoUp, 0);
    Set(self, GoDown, 0);
    Set(self, GoLeft, 0);
    Set(self, GoRight, 0);
    Set(self, Idling, 0);
    Set(self, Moving, 0);
    Set(self, IdleSpeed, 0.5);
    Set(self, AimX, PosX(self));
    Set(self, AimY, PosY(self));
    Set(self, Knockback, 0);
    Set(self, KnockbackDir, 0);
    Set(self, Pushback, 0);
    Set(self, PushbackDir, 0);
    Set(self, Facing, CallBuiltin(self, other, Fn::irandom, 1).Real() * 2 - 1);
    Set(self, Backward, CallBuiltin(self, other, Fn::irandom, 1).Real());
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    Set(self, Bobbing, 0);
    Set(self, BobbingRise, 1);
    Set(self, bob, 0);
    Set(self, MovementHitBoxSize, 6);
    Set(self, Pushes, 1);
    Set(self, CanInteract, 0);
}

// SPD scales the instance's own time: linearly above 0, hyperbolically below.
void tsl_Object_Movement_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Movement_Step_1", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    const double spd = Stat_Value(self, other, STAT_SPD, self->id);
    Set(self, spdCache, spd);
    Set(self, PersonalTimeFactor, 1);
    if (Gt(spd, 0)) Set(self, PersonalTimeFactor, 1 + spd / 100);
    if (Lt(spd, 0)) Set(self, PersonalTimeFactor, 1 / (std::fabs(spd / 100) + 1));
    trace.SetLine(3);
    const double me = self->id;
    CInstance* mover = self;
    for (WithLoop with(self, other, GameObject::Buff_MetalTaste); with.Next();)
        if (std::fabs(SlotReal(self, Target) - me) <= g_MathEpsilon)
            Set(mover, PersonalTimeFactor, SlotReal(mover, PersonalTimeFactor) * SlotReal(self, Slow));
    Set(self, Slow, 1);
}

void tsl_Object_Movement_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Movement_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Sand(self, other);
    if (RunsWalkingBlock(self)) {
        trace.SetLine(3);
        WalkingSpeed(self, other);
        WalkOrEscape(self, other);
        if (Gt(SlotReal(self, Moving), 0.5)) Set(self, Moving, SlotReal(self, Moving) - 0.1);
        self->SetImageYScale(float(1 - SlotReal(self, Bobbing) / 100));
    }
    trace.SetLine(4);
    if (Gt(TimeScale(self, other), 0)) SpendKnockback(self, other);
    trace.SetLine(5);
    Bob(self, other);
    trace.SetLine(6);
    PushOutOfWallRow(self, other);
    trace.SetLine(7);
    Fall(self, other);
}
