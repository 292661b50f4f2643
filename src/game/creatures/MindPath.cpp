// The computer mind turns its goal into movement: out of a hazard to the
// nearest safe cell, no nearer than the distance it keeps (backing away
// from a target that came too close once struck), or along a path planned
// on the world's motion grid and planned again when the goal moves; then
// it walks by its intents in sub-steps, sliding along walls, or is nudged
// out of a wall it stands in.
#include "game/combat/CombatCalls.h"
#include "game/creatures/Mind.h"
#include "game/stats/MovementStages.h"
#include "game/stats/StatFormulas.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t CELL = 16, ESCAPE_REACH = 7;
constexpr double REPLAN = 8, VALID_POINT = 32, DEAD_ZONE = 2, POINT_REACHED = 4, BACK_PROBE = 8;
constexpr double WATER_MAX = 3, WATER_FACTOR = 0.65, MOVING_DECAY = 0.1;
constexpr int32_t PASSIVE_NATURAL_STILTS = 48;

CInstance* World(CInstance* self, CInstance* other) { return Game_First(self, other, GameObject::World); }
double GridCell(CInstance* self, CInstance* other, const RValue& grid, int32_t cx, int32_t cy) {
    return CallBuiltin(self, other, Fn::mp_grid_get_cell, grid, cx, cy).Real();
}
int32_t CellOf(double p) { return static_cast<int32_t>(std::floor(p / CELL)); }

void EscapeHazard(CInstance* self, CInstance* other, CInstance* world) {
    const int32_t cx = CellOf(self->x), cy = CellOf(self->y);
    RValue& safe = Slot(world, WorldPath);
    if (!(GridCell(self, other, safe, cx, cy) < 0) || GridCell(self, other, Slot(world, WorldDangerPath), cx, cy) < 0)
        return;
    for (int32_t r = 0; r <= ESCAPE_REACH; ++r)
        for (int32_t dx = -r; dx <= r; ++dx)
            for (int32_t dy = -r; dy <= r; ++dy)
                if (GridCell(self, other, safe, cx + dx, cy + dy) >= 0) {
                    Set(self, TargetX, (cx + dx) * CELL + CELL / 2);
                    Set(self, TargetY, (cy + dy) * CELL + CELL / 2);
                    return;
                }
}

bool KeepsDistance(CInstance* self, CInstance* other) {
    const double gx = Get(self, TargetX), gy = Get(self, TargetY);
    const double d = Distance(self, other, self->x, self->y, gx, gy);
    const double keep = Get(self, MaintainDistance);
    if (Above(d, keep) || Whole(self, LosingTarget) || Whole(self, Idling) || Whole(self, FollowingTheLeader))
        return false;
    if (Below(d, keep * 0.5) && On(self, Retreating)) {
        const double a = DirectionTo(self, other, gx, gy, self->x, self->y);
        if (Sees(self, other, self->x + LenX(self, other, BACK_PROBE, a), self->y + LenY(self, other, BACK_PROBE, a), gx, gy)) {
            Set(self, GoRight, Below(gx, self->x) ? 1 : 0);
            Set(self, GoLeft, Above(gx, self->x) ? 1 : 0);
            Set(self, GoDown, Below(gy, self->y) ? 1 : 0);
            Set(self, GoUp, Above(gy, self->y) ? 1 : 0);
        }
    }
    return true;
}

void Approach(CInstance* self, CInstance* other, CInstance* world) {
    Set(self, Retreating, 0);
    if (!CallBuiltin(self, other, Fn::path_exists, Slot(self, Path)).On())
        SetSlot(self, Path, CallBuiltin(self, other, Fn::path_add));
    if (!CallBuiltin(self, other, Fn::path_exists, Slot(self, Path)).On()) return;
    const double gx = Get(self, TargetX), gy = Get(self, TargetY);
    bool found = true;
    if (Above(Distance(self, other, gx, gy, Get(self, PathTargX), Get(self, PathTargY)), REPLAN)) {
        const bool free = GridCell(self, other, Slot(world, WorldPath), CellOf(self->x), CellOf(self->y)) >= 0;
        found = CallBuiltin(self, other, Fn::mp_grid_path, Slot(world, free ? WorldPath : WorldDangerPath),
                            Slot(self, Path), double(self->x), double(self->y), gx, gy, 1)
                    .On();
        Set(self, PathTargX, gx);
        Set(self, PathTargY, gy);
        Set(self, PathPoint, 1);
    }
    if (!found) return;
    const double px = CallBuiltin(self, other, Fn::path_get_point_x, Slot(self, Path), Slot(self, PathPoint)).Real();
    const double py = CallBuiltin(self, other, Fn::path_get_point_y, Slot(self, Path), Slot(self, PathPoint)).Real();
    if (px > VALID_POINT && py > VALID_POINT) {
        Set(self, GoRight, Above(px, self->x + DEAD_ZONE) ? 1 : 0);
        Set(self, GoLeft, Below(px, self->x - DEAD_ZONE) ? 1 : 0);
        Set(self, GoDown, Above(py, self->y + DEAD_ZONE) ? 1 : 0);
        Set(self, GoUp, Below(py, self->y - DEAD_ZONE) ? 1 : 0);
    }
    if (Below(Distance(self, other, self->x, self->y, px, py), POINT_REACHED)) Set(self, PathPoint, Get(self, PathPoint) + 1);
}
}  // namespace

void Mind_Intents(CInstance* self, CInstance* other) {
    Set(self, GoRight, 0);
    Set(self, GoLeft, 0);
    Set(self, GoDown, 0);
    Set(self, GoUp, 0);
    if (Above(Get(self, BrainRest), 0)) return;
    CInstance* world = World(self, other);
    if (!world) return;
    EscapeHazard(self, other, world);
    if (KeepsDistance(self, other)) return;
    Approach(self, other, world);
}

void Mind_Move(CInstance* self, CInstance* other) {
    const double spd = Stat_Value(self, other, STAT_SPD, self->id);
    Set(self, GameVar::Speed, std::max(1 + std::min(spd, 30.0) / 20, 0.5) * Get(self, Slow));
    Set(self, Steps, 10);
    Set(self, Measurement, 1 / Get(self, Steps));
    const double w = GlobalReal(WorldWidth), h = GlobalReal(WorldHeight);
    Set(self, FloorX, Clamp(std::floor(self->x / CELL), 0, w - 2));
    Set(self, FloorY, Clamp(std::floor(self->y / CELL), 0, h - 2));
    RValue* floor = Game_Element(Global(Floor_Data), int32_t(Get(self, FloorX)), int32_t(Get(self, FloorY)));
    if (floor && !Above(Value_ToReal(floor), WATER_MAX) && !(Passive(self, other, self->id, PASSIVE_NATURAL_STILTS) > 0.5))
        Set(self, GameVar::Speed, Get(self, GameVar::Speed) * WATER_FACTOR);
    else if (On(self, Idling))
        Set(self, GameVar::Speed, Get(self, IdleSpeed) * Get(self, Slow));
    Mover::WalkOrEscapeBy(self, other, 1);
    if (Above(Get(self, Moving), 0.5)) {
        Set(self, Moving, Get(self, Moving) - MOVING_DECAY);
        if (Below(Get(self, Moving), 0)) Set(self, Moving, 0);
    }
    self->SetImageYScale(float(1 - Get(self, Bobbing) / 100));
}
