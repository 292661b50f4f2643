// How far and how a mover walks in a step. Sand slows it (or speeds it up
// with quick-sand feet); SPD sets the distance, low floor cells cut it. The
// distance is spent in 0.1-pixel sub-steps, each axis tried on its own so a
// walker slides along walls; a footprint already inside a wall instead
// steps a pixel at a time towards free probe points. A mover left standing
// in a wall row is pushed down out of it.
#include <algorithm>

#include "game/GameQueries.h"
#include "game/stats/MovementStages.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"
#include "game/world/CellQueries.h"

namespace {
using namespace GameVar;
using namespace Mover;

constexpr int32_t CELL = 16;
constexpr double SAND_REACH = 12;
constexpr int32_t PASSIVE_NATURAL_STILTS = 48;
constexpr int32_t PASSIVE_PUNCHING_DIRT = 106;
constexpr double LOW_FLOOR_MAX = 3;  // water, lava, pools: slow going
constexpr double LOW_FLOOR_FACTOR = 0.65;
constexpr double WALL_ROW_MIN = 21;  // the floor codes walls have
constexpr int32_t SUBSTEPS_PER_PIXEL = 10;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }

bool HasPassive(CInstance* self, CInstance* other, int32_t passive) {
    return CallScript(self, other, GameScript::HasPassive, double(self->id), passive).On();
}

// The floor code of a cell, or none for a cell outside the grid (or no grid).
bool FloorCode(int32_t cx, int32_t cy, double* code) {
    if (cx < 0 || cy < 0) return false;
    RValue* v = Game_Element(Global(Floor_Data), cx, cy);
    if (!v) return false;
    *code = Value_ToReal(v);
    return true;
}

int32_t CellOf(double p) { return static_cast<int32_t>(std::floor(p / CELL)); }

bool Free(CInstance* self, CInstance* other, double x, double y) {
    return Cell_MovementFree(self, other, x, y, Radius(self));
}

// Whether the walking sub-step by (dx, dy) is free, and if so takes it.
bool Try(CInstance* self, CInstance* other, double dx, double dy) {
    if (!Free(self, other, PosX(self) + dx, PosY(self) + dy)) return false;
    if (dx != 0) SetX(self, PosX(self) + dx);
    if (dy != 0) SetY(self, PosY(self) + dy);
    Set(self, bob, 1);
    Set(self, Moving, 1);
    return true;
}

void Walk(CInstance* self, CInstance* other, double timeScale) {
    const double speed = SlotReal(self, Speed), steps = SlotReal(self, Steps);
    for (double i = 0; Lt(i, speed * steps * timeScale); i += 1) {
        const double n = speed * steps * timeScale;
        if (Ge(i + 1, n)) Set(self, Measurement, speed * timeScale - i * SlotReal(self, Measurement));
        const double m = SlotReal(self, Measurement);
        // The first sub-step never turns the walker.
        if (On(self, GoUp) && Try(self, other, 0, -m) && i != 0) Set(self, Backward, 1);
        if (On(self, GoDown) && Try(self, other, 0, m) && i != 0) Set(self, Backward, 0);
        if (On(self, GoLeft) && Try(self, other, -m, 0) && i != 0) Set(self, Facing, -1);
        if (On(self, GoRight) && Try(self, other, m, 0) && i != 0) Set(self, Facing, 1);
    }
}

bool Solid(CInstance* self, CInstance* other, double dx, double dy) {
    return Cell_Solid(self, other, PosX(self) + dx, PosY(self) + dy);
}
void Nudge(CInstance* self, double dx, double dy) { self->SetPosition(float(PosX(self) + dx), float(PosY(self) + dy)); }

// One pixel a rule towards a free probe point d away: up before down, left
// before right, then the diagonals down-right, down-left, up-right, up-left.
void EscapeWall(CInstance* self, CInstance* other) {
    for (int32_t k = 1; k <= 2; ++k) {
        const double d = SlotReal(self, MovementHitBoxSize) * k;
        if (!Solid(self, other, 0, -d)) Nudge(self, 0, -1);
        else if (!Solid(self, other, 0, d)) Nudge(self, 0, 1);
        if (!Solid(self, other, -d, 0)) Nudge(self, -1, 0);
        else if (!Solid(self, other, d, 0)) Nudge(self, 1, 0);
        if (!Solid(self, other, d, d)) Nudge(self, 1, 1);
        else if (!Solid(self, other, -d, d)) Nudge(self, -1, 1);
        else if (!Solid(self, other, d, -d)) Nudge(self, 1, -1);
        else if (!Solid(self, other, -d, -d)) Nudge(self, -1, -1);
    }
}
}  // namespace

namespace Mover {

void Sand(CInstance* self, CInstance* other) {
    const double mx = PosX(self), my = PosY(self);
    CInstance* mover = self;
    auto near = [&](CInstance* tile) {
        return Lt(CallBuiltin(mover, other, Fn::point_distance, double(tile->x), double(tile->y), mx, my).Real(),
                  SAND_REACH);
    };
    if (On(self, QuickSandMove)) {
        for (WithLoop with(self, other, GameObject::FloorSand); with.Next();)
            if (near(self)) {
                Set(mover, Slow, SlotReal(mover, Slow) * 2);
                break;
            }
        return;
    }
    for (WithLoop with(self, other, GameObject::FloorSand); with.Next();) {
        if (HasPassive(mover, other, PASSIVE_PUNCHING_DIRT)) break;
        if (!near(self)) continue;
        if (!Gt(SlotReal(mover, Slow), 0.5)) break;
        Set(mover, Slow, SlotReal(mover, Slow) * 0.8);
    }
}

void WalkingSpeed(CInstance* self, CInstance* other) {
    const double spd = Stat_Value(self, other, STAT_SPD, self->id);
    Set(self, Speed, std::max(1 + std::min(spd, 30.0) / 20, 0.5) * SlotReal(self, Slow));
    Set(self, Steps, SUBSTEPS_PER_PIXEL);
    Set(self, Measurement, 1 / SlotReal(self, Steps));
    const double w = GlobalReal(WorldWidth), h = GlobalReal(WorldHeight);
    const double fx = std::clamp(std::floor(PosX(self) / CELL), 0.0, std::max(w - 2, 0.0));
    const double fy = std::clamp(std::floor(PosY(self) / CELL), 0.0, std::max(h - 2, 0.0));
    Set(self, FloorX, fx);
    Set(self, FloorY, fy);
    double code = 0;
    if (FloorCode(int32_t(fx), int32_t(fy), &code) && Le(code, LOW_FLOOR_MAX) &&
        !HasPassive(self, other, PASSIVE_NATURAL_STILTS) &&
        !(CallScript(self, other, GameScript::HasBuff, double(self->id), GameObject::Buff_Float).Real() > 0.5))
        Set(self, Speed, SlotReal(self, Speed) * LOW_FLOOR_FACTOR);
}

void WalkOrEscape(CInstance* self, CInstance* other) { WalkOrEscapeBy(self, other, TimeScale(self, other)); }

void WalkOrEscapeBy(CInstance* self, CInstance* other, double timeScale) {
    if (Free(self, other, PosX(self), PosY(self))) {
        if (On(self, Spirit) && On(self, MentalState) && Le(SlotReal(self, Knockback), 0) &&
            !On(self, ForceStandStill))
            Walk(self, other, timeScale);
    } else {
        EscapeWall(self, other);
    }
}

// A cell outside the grid is not a wall row: the push needs a wall to act.
void PushOutOfWallRow(CInstance* self, CInstance* other) {
    if (Free(self, other, PosX(self), PosY(self))) return;
    double here = 0, above = 0;
    const bool wallHere = FloorCode(CellOf(PosX(self)), CellOf(PosY(self)), &here) && Ge(here, WALL_ROW_MIN);
    const bool wallAbove =
        FloorCode(CellOf(PosX(self)), CellOf(PosY(self) - SlotReal(self, MovementHitBoxSize)), &above) &&
        Ge(above, WALL_ROW_MIN);
    if (wallHere || wallAbove) SetY(self, PosY(self) + 4 * TimeScale(self, other));
}

}  // namespace Mover
