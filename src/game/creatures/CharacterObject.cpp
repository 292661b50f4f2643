// The last layer of the full creature: the pose it shows each step (front,
// back, standing still, down; undead offsets), its grey when dead, and for
// the player's creature the run kept going while it lives and the pipes
// made see-through while it stands in one.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double SILVER_GREY = 12632256, WHITE = 16777215;
constexpr int32_t PASSIVE_IGNITE_LIFE = 57;
constexpr double WALL_PIPE = 11;
constexpr double CORPSE_GHOST = 3;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
bool Flag(CInstance* self, int32_t slot) { return Get(self, slot) > 0.5; }

void Pose(CInstance* self, CInstance* other) {
    Set(self, Frame, 0);
    if (Flag(self, Backward)) Set(self, Frame, 1);
    if (Flag(self, ForceStandStill)) Set(self, Frame, 2);
    if (!Flag(self, MentalState) ||
        CallScript(self, other, GameScript::HasBuff, double(self->id), GameObject::Buff_Rest).Real() > 0.5)
        Set(self, Frame, 3);
    if (!Flag(self, Alive) && !Flag(self, Animated)) {
        Set(self, Frame, 3);
        SetBuiltinReal(self, BuiltinVar::image_blend.id, SILVER_GREY);
    } else {
        SetBuiltinReal(self, BuiltinVar::image_blend.id, WHITE);
    }
    if (!Game_NumberIs(Slot(self, Corpse), CORPSE_GHOST)) Set(self, Frame, Get(self, Frame) + Get(self, Corpse) * 4);
}

void KeepRunGoing(CInstance* self, CInstance* other) {
    if (!(std::trunc(Get(self, Spirit)) >= 1) &&
        !(CallScript(self, other, GameScript::HasPassive, double(self->id), PASSIVE_IGNITE_LIFE).Real() > 0.5))
        return;
    for (WithLoop with(self, other, GameObject::TimeControl); with.Next();) Set(self, respawn_timer, 0);
}

void SeeThroughPipes(CInstance* self) {
    RValue* wall = Game_Element(Global(Wall_Data), static_cast<int32_t>(std::trunc(Get(self, FloorX))),
                                static_cast<int32_t>(std::trunc(Get(self, FloorY))));
    SetGlobal(HidePipes, wall && Game_NumberIs(*wall, WALL_PIPE) ? 1.0 : 0.0);
}
}  // namespace

void tsl_Object_Character_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Character_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, ButtonFrame, 0);
    Set(self, Button, 0);
    Set(self, ButtonCircle, 0);
    Set(self, CanSink, 1);
}

void tsl_Object_Character_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Character_Step_1", 1);
    Event_Inherited(self, other);
    Set(self, Button, 0);
    Set(self, ButtonCircle, 0);
}

void tsl_Object_Character_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Character_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    self->SetImageXScale(float(Get(self, Facing)));
    Pose(self, other);
    trace.SetLine(5);
    if (Game_IsAI(self, 1)) {
        KeepRunGoing(self, other);
        SeeThroughPipes(self);
    }
}
