// A knock-back or push-back is a strength and a direction spent over the
// following steps: a fifth of the strength in pixels a step, the strength
// falling by the instance's time scale, each axis moving only where the
// widened footprint is free, so a blow at an angle slides along a wall and
// ends early only when both axes are blocked.
#include "game/stats/MovementStages.h"
#include "game/world/CellQueries.h"

namespace {
using namespace GameVar;
using namespace Mover;

// The sub-step as the built-ins receive it: a single-precision 0.1.
constexpr double SUBSTEP = double(0.1f);
constexpr double SUBSTEP_EXACT = 0.1;

void Spend(CInstance* self, CInstance* other, int32_t strengthSlot, int32_t dirSlot, double& kb) {
    if (Le(SlotReal(self, strengthSlot), 0.1)) {
        SetSlotReal(self, strengthSlot, 0);
        return;
    }
    const double r = Radius(self) + 2;
    const double dir = SlotReal(self, dirSlot);
    const double dx = LengthX(self, other, SUBSTEP, dir), dy = LengthY(self, other, SUBSTEP, dir);
    auto free = [&](double x, double y) { return Cell_MovementFree(self, other, x, y, r); };
    kb = SlotReal(self, strengthSlot) / 5 * TimeScale(self, other);
    while (Ge(kb, SUBSTEP_EXACT)) {
        kb -= SUBSTEP_EXACT;
        if (free(PosX(self), PosY(self) + dy)) SetY(self, PosY(self) + dy);
        if (free(PosX(self) + dx, PosY(self))) SetX(self, PosX(self) + dx);
        if (!free(PosX(self) + dx, PosY(self)) && !free(PosX(self), PosY(self) + dy)) {
            SetSlotReal(self, strengthSlot, 0);
            kb = 0;
        }
    }
    const double rx = LengthX(self, other, kb, dir), ry = LengthY(self, other, kb, dir);
    if (free(PosX(self) + rx, PosY(self) + ry)) {
        SetX(self, PosX(self) + rx);
        SetY(self, PosY(self) + ry);
    }
    SetSlotReal(self, strengthSlot, SlotReal(self, strengthSlot) - TimeScale(self, other));
}
}  // namespace

void Mover::SpendKnockback(CInstance* self, CInstance* other) {
    double kb = 0;
    Spend(self, other, Knockback, KnockbackDir, kb);
    Spend(self, other, Pushback, PushbackDir, kb);
}
