// The mind's step: the mover's step first (which walks the player's
// creature), then who may act, the player's keys and aim or the computer
// mind paced in whole ticks of game time, napping, blindness, following the
// player from floor to floor, hiding in pipes and looking at a cutscene.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/creatures/Mind.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double NAP_LENGTH = 300;
constexpr double BLIND_AIM_REACH = 64, BLIND_STUMBLE = 16, BLIND_GOAL_NEAR = 8;
constexpr int32_t WALL_PIPE = 11;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
// The mind's flags count when their whole part is at least 1.
bool Whole(CInstance* self, int32_t slot) { return std::trunc(Value_ToReal(&Slot(self, slot))) >= 1; }
bool HasBuff(CInstance* self, CInstance* other, int32_t buff) {
    return CallScript(self, other, GameScript::HasBuff, double(self->id), buff).On();
}
bool CutsceneRunning(CInstance* self, CInstance* other) {
    return CallScript(self, other, GameScript::CutsceneRunning).On();
}
double Random(CInstance* self, CInstance* other, int32_t n) { return CallBuiltin(self, other, Fn::irandom, n).Real(); }
double LengthX(CInstance* self, CInstance* other, double l, double d) {
    return CallBuiltin(self, other, Fn::lengthdir_x, l, d).Real();
}
double LengthY(CInstance* self, CInstance* other, double l, double d) {
    return CallBuiltin(self, other, Fn::lengthdir_y, l, d).Real();
}

void PlayerInput(CInstance* self, CInstance* other) {
    auto held = [&](int32_t key) { return CallBuiltin(self, other, Fn::keyboard_check, LocalValue(Global(key))).Real(); };
    Set(self, GoUp, held(UPKEY));
    Set(self, GoDown, held(DOWNKEY));
    Set(self, GoLeft, held(LEFTKEY));
    Set(self, GoRight, held(RIGHTKEY));
    Set(self, AimX, BuiltinReal(self, BuiltinVar::mouse_x.id));
    Set(self, AimY, BuiltinReal(self, BuiltinVar::mouse_y.id));
}

// One tick a whole unit of the creature's game time: the decisions (unless
// a cutscene runs, the creature rests or runs its own behaviour), the trail
// of a creature that ticks on, then the intents and the walk.
void ComputerMind(CInstance* self, CInstance* other) {
    Set(self, PathfindingTimer, Get(self, PathfindingTimer) + GameSpeed_Get(self, other));
    const double ticks = std::floor(Get(self, PathfindingTimer));
    for (double n = 0; n < ticks; n += 1) {
        Set(self, PathfindingTimer, Get(self, PathfindingTimer) - 1);
        if (!(Get(self, MentalState) > 0.5)) continue;
        if (!(Get(self, Spirit) > 0.5) || !Game_IsAI(self, 2)) continue;
        if (!CutsceneRunning(self, other) && !(Get(self, BrainRest) > GAME_EPSILON) &&
            !(Get(self, DisableRegularBehaviour) > 0.5))
            Mind_Decide(self, other);
        if (Get(self, PathfindingTimer) >= 2 - GAME_EPSILON) Set(self, Trail, 1);
        Mind_Intents(self, other);
        Mind_Move(self, other);
    }
}

void Nap(CInstance* self, CInstance* other) {
    const double speed = GameSpeed_Get(self, other);
    if (HasBuff(self, other, GameObject::Buff_Rest)) {
        Set(self, GameVar::Napping, Get(self, GameVar::Napping) <= GAME_EPSILON ? NAP_LENGTH
                                                                                : Get(self, GameVar::Napping) - speed);
        Set(self, BrainRest, 2);
    } else {
        if (Get(self, BrainRest) > GAME_EPSILON) Set(self, BrainRest, Get(self, BrainRest) - speed);
        Set(self, GameVar::Napping, 0);
    }
    if (Get(self, GameVar::Napping) <= GAME_EPSILON && HasBuff(self, other, GameObject::Buff_Rest) &&
        Random(self, other, 2) == 0) {
        CallScript(self, other, GameScript::ClearBuff, double(self->id), GameObject::Buff_Rest);
        Set(self, Resting, 0);
    }
}

void Blindness(CInstance* self, CInstance* other) {
    if (!HasBuff(self, other, GameObject::Buff_Blinded)) return;
    const double d = Random(self, other, 360);
    Set(self, AimX, self->x + LengthX(self, other, BLIND_AIM_REACH, d));
    Set(self, AimY, self->y + LengthY(self, other, BLIND_AIM_REACH, d));
    const double goal = CallBuiltin(self, other, Fn::point_distance, double(self->x), double(self->y),
                                    Get(self, TargetX), Get(self, TargetY))
                            .Real();
    if (goal < BLIND_GOAL_NEAR - GAME_EPSILON || Random(self, other, 20) == 0) {
        Set(self, TargetX, self->x + LengthX(self, other, BLIND_STUMBLE, Random(self, other, 360)));
        Set(self, TargetY, self->y + LengthY(self, other, BLIND_STUMBLE, Random(self, other, 360)));
    }
}

void SetPersistent(CInstance* self, bool on) { SetBuiltinReal(self, BuiltinVar::persistent.id, on ? 1 : 0); }

// The player's creature and its living followers go with it to the next
// floor; when the death screen shows, the player's side stays and is left
// in peace.
void Persistence(CInstance* self, CInstance* other) {
    bool deathScreen = false;
    for (WithLoop with(self, other, GameObject::Menu); with.Next();) {
        // A menu that has not shown its death screen yet may not hold the flag.
        RValue& shown = Slot(self, ShowDeathScreen);
        if (Value_Kind(&shown) == VALUE_REAL && Value_ToReal(&shown) > 0.5) deathScreen = true;
    }
    const bool playerSide = std::fabs(Get(self, Team)) <= GAME_EPSILON;
    if (deathScreen) {
        if (playerSide) {
            SetPersistent(self, false);
            Set(self, Team, 4);
        }
        return;
    }
    SetPersistent(self, false);
    if (!playerSide || !(Get(self, Spirit) > 0.5)) return;
    if (Game_IsAI(self, 1)) {
        SetPersistent(self, true);
    } else if (CInstance* leader = Game_First(self, other, Slot(self, Leader)); leader && Game_IsAI(leader, 1)) {
        SetPersistent(self, true);
    }
}

void Pipes(CInstance* self) {
    RValue* wall = Game_Element(Global(Wall_Data), Value_ToInt32(&Slot(self, FloorX)), Value_ToInt32(&Slot(self, FloorY)));
    if (wall && std::fabs(Value_ToReal(wall) - WALL_PIPE) <= GAME_EPSILON) {
        if (!(GlobalReal(HidePipes) > 0.5)) SetBuiltinReal(self, BuiltinVar::visible.id, 0);
    } else {
        SetBuiltinReal(self, BuiltinVar::visible.id, 1);
    }
}

void CutsceneGaze(CInstance* self, CInstance* other) {
    CInstance* mind = self;
    for (WithLoop with(self, other, GameObject::Cutscene); with.Next();) {
        Set(mind, AimX, self->x);
        Set(mind, AimY, self->y);
    }
}
}  // namespace

void tsl_Object_Soul_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Soul_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Spirit, Whole(self, Alive) || Whole(self, Animated) ? 1 : 0);
    trace.SetLine(3);
    if (Game_IsAI(self, 1)) PlayerInput(self, other);
    else ComputerMind(self, other);
    trace.SetLine(5);
    if (!Game_IsAI(self, 1) && !CutsceneRunning(self, other)) Nap(self, other);
    trace.SetLine(6);
    Blindness(self, other);
    trace.SetLine(7);
    Persistence(self, other);
    trace.SetLine(8);
    Pipes(self);
    trace.SetLine(9);
    if (Game_IsAI(self, 1)) Mind_Recruit(self, other);
    trace.SetLine(10);
    CutsceneGaze(self, other);
}
