// The mind layer of every creature: who controls it, what it fights, where
// it walks and whom it follows. The create defines the mind's state with
// the creature standing at its own goal; the begin step gives back this
// step's permission to act (and makes the player's stats fresh); the
// destroy and room end free the path; a dying creature lets every creature
// with classes butcher its corpse.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }

void FreePath(CInstance* self, CInstance* other) {
    const LocalValue path(Slot(self, Path));
    if (CallBuiltin(self, other, Fn::path_exists, path).On()) CallBuiltin(self, other, Fn::path_delete, path);
}
}  // namespace

void tsl_Object_Soul_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Soul_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, AI, 2);
    Set(self, BrainRest, 0);
    Set(self, ChargingBar, 0);
    Set(self, PathTargX, self->x);
    Set(self, PathTargY, self->y);
    Set(self, PathPoint, 1);
    Set(self, Path, NOONE);
    Set(self, MaintainDistance, 16);
    Set(self, EnemySearchTimer, CallBuiltin(self, other, Fn::irandom, 60).Real());
    Set(self, PathfindingTimer, 0);
    Set(self, Retreating, 0);
    Set(self, Leader, NOONE);
    Set(self, MaxFollowers, 0);
    Set(self, CurrentFollowers, 0);
    Set(self, HoldPosition, 0);
    Set(self, LeaderTarget, NOONE);
    Set(self, FollowingTheLeader, 0);
    Set(self, Target, NOONE);
    Set(self, TargetX, self->x);
    Set(self, TargetY, self->y);
    Set(self, LosingTarget, 0);
    Set(self, TargetsEnemies, 1);
    Set(self, CanSelfExtinguish, 1);
    Set(self, Napping, 0);
    SetSlotString(self, ExpRaceName, "");
    SetSlotString(self, ExpClassName, "");
    Set(self, Alive, 1);
    Set(self, Spirit, 1);
    Set(self, HandledDeath, 0);
    Set(self, Butchered, 0);
    Set(self, UniqueEnemy, 0);
    Set(self, DisableRegularBehaviour, 0);
}

void tsl_Object_Soul_Destroy_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Soul_Destroy_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    FreePath(self, other);
    trace.SetLine(3);
    const double dying = self->id;
    for (WithLoop with(self, other, GameObject::Classes); with.Next();)
        CallScript(self, other, GameScript::DoButcher, double(self->id), dying);
}

void tsl_Object_Soul_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Soul_Step_1", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, ChargingBar, 0);
    Set(self, CastingBar, 0);
    Set(self, MentalState, 1);
    // The player's stats are asked afresh every step.
    if (std::fabs(Value_ToReal(&Slot(self, AI)) - 1) <= GAME_EPSILON)
        for (int32_t stat : {STAT_CON, STAT_DEF, STAT_STR, STAT_ENG, STAT_DEX, STAT_SPD, STAT_INT, STAT_CHM})
            Set(self, STAT_INFO[stat].cache, STAT_CACHE_STALE);
}

void tsl_Object_Soul_Other_5(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Soul_Other_5", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    FreePath(self, other);
}

void tsl_Object_Soul_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Soul_Draw_0", 1);
    Event_Inherited(self, other);
}
