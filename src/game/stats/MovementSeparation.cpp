// Movers that overlap are pushed apart a little every step instead of
// blocking each other: a critter from every mover that takes part, any
// other mover only from movers of another team, and only from a conscious
// one. Each of a pair gets its own event, so both move, each away from the
// other, as far as its footprint stays free.
#include "game/stats/MovementStages.h"
#include "game/world/CellQueries.h"

namespace {
using namespace GameVar;
using namespace Mover;

// Set here means an integer part of at least 1: 0.7 is not set.
bool Whole(CInstance* inst, int32_t slot) { return std::trunc(SlotReal(inst, slot)) >= 1; }

bool IsPushed(CInstance* self, CInstance* other) {
    if (!Whole(self, Pushes) || !Whole(other, Pushes) || !Whole(other, MentalState)) return false;
    if (Object_IsAncestor(self->objectIndex, GameObject::Critter)) return true;
    return Value_Compare(&Slot(self, Team), &Slot(other, Team), g_MathEpsilon) != 0;
}

double Away(CInstance* self, CInstance* other) {
    return CallBuiltin(self, other, Fn::point_direction, PosX(other), PosY(other), PosX(self), PosY(self)).Real();
}
}  // namespace

void tsl_Object_Movement_Collision_29(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Movement_Collision_29", 1);
    if (!IsPushed(self, other)) return;
    trace.SetLine(2);
    SetSlotReal(self, Measurement, 0.2 * TimeScale(self, other));
    const double m = SlotReal(self, Measurement);
    double dir = Away(self, other);
    if (!Cell_MovementFree(self, other, PosX(self) + LengthX(self, other, m, dir), PosY(self) + LengthY(self, other, m, dir),
                           Radius(self)))
        return;
    SetX(self, PosX(self) + LengthX(self, other, m, dir));
    dir = Away(self, other);
    SetY(self, PosY(self) + LengthY(self, other, m, dir));
}
