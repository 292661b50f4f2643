// Point questions about the floor, answered for the instance that asks:
// may it stand here, does sight pass here, does its body fit here. The
// player's creature treats locked doors as walls, a body lying as a spirit
// (corpse state 3) passes every door cell, the tossed skull is stopped by
// locked doors, and creatures meet a ledge only from below. Nothing is
// changed and nothing is cached: two grid reads and a scan of the doors.
#include <cmath>

#include "game/GameCode.h"
#include "game/world/CellQueries.h"
#include "game/world/WorldGrid.h"

namespace {
using namespace GameVar;
using WorldGrid::CELL;
using WorldGrid::Equals;

bool InBounds(double px, double py) {
    return px > 0 && py > 0 && px < (GlobalReal(WorldWidth) - 2) * CELL && py < (GlobalReal(WorldHeight) - 2) * CELL;
}

// Whether (px, py) lies in the cell of a door (both ends of the span
// counted, so the first pixel of the next cell still belongs to it). With
// `lockedOnly`, doors whose Unlocked is set are passed over.
bool InDoorCell(CInstance* self, CInstance* other, double px, double py, bool lockedOnly) {
    for (WithLoop with(self, other, GameObject::Door); with.Next();) {
        if (lockedOnly && Value_ToReal(&Slot(self, Unlocked)) > 0.5) continue;
        const double left = std::floor(self->x / CELL) * CELL, top = std::floor(self->y / CELL) * CELL;
        if (px >= left && px <= left + CELL && py >= top && py <= top + CELL) return true;
    }
    return false;
}

bool Descends(CInstance* self, int32_t ancestor) { return Object_IsAncestor(self->objectIndex, ancestor); }
bool IsSkull(CInstance* self) { return self->objectIndex == GameObject::SkullTossed; }

double Solid(CInstance* self, CInstance* other, double px, double py) {
    if (!InBounds(px, py)) return 0;
    const int32_t cx = static_cast<int32_t>(std::floor(px / CELL)), cy = static_cast<int32_t>(std::floor(py / CELL));
    if (Descends(self, GameObject::Body) && Equals(Slot(self, Corpse), 3) && InDoorCell(self, other, px, py, false))
        return 0;
    if (Descends(self, GameObject::Soul)) {
        if (Equals(Slot(self, AI), 1) && InDoorCell(self, other, px, py, true)) return 1;
        if (WorldGrid::At(World_Data, cx, cy) > 0 && WorldGrid::At(Floor_Data, cx, cy) >= 21 - g_MathEpsilon)
            return self->y - 5 > cy * CELL ? 1 : 0;
    } else if (IsSkull(self) && InDoorCell(self, other, px, py, true)) {
        return 1;
    }
    return WorldGrid::At(World_Data, cx, cy) > 0 ? 1 : 0;
}
}  // namespace

bool Cell_Solid(CInstance* self, CInstance* other, double px, double py) { return Solid(self, other, px, py) > 0.5; }

bool Cell_MovementFree(CInstance* self, CInstance* other, double px, double py, double w) {
    const double probes[3][2] = {{px - w, py}, {px + w, py}, {px, py - 2 * w}};
    for (const auto& p : probes)
        if (Solid(self, other, p[0], p[1]) > 0.5) return false;
    return true;
}

// (px, py): 1 when the point is solid for the caller.
RValue* tsl_Script_CheckIfSolid(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CheckIfSolid", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, Solid(self, other, Value_ToReal(args[0]), Value_ToReal(args[1])));
    return result;
}

// (px, py): 1 when sight passes the point.
RValue* tsl_Script_CheckIfVision(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CheckIfVision", 1);
    ScriptResult_Begin(result);
    const double px = Value_ToReal(args[0]), py = Value_ToReal(args[1]);
    if (!InBounds(px, py)) return result;
    const bool doorsBlock =
        Descends(self, GameObject::Soul) ? Equals(Slot(self, AI), 1) : IsSkull(self);
    if (doorsBlock && InDoorCell(self, other, px, py, true)) return result;
    const int32_t cx = static_cast<int32_t>(std::floor(px / CELL)), cy = static_cast<int32_t>(std::floor(py / CELL));
    Value_SetReal(result, WorldGrid::At(World_Data, cx, cy) < 2 ? 1 : 0);
    return result;
}

// (px, py, w): 1 when the left, right and upper probes at half-width w are
// all free; the first solid probe ends the test.
RValue* tsl_Script_CheckIfMovementFree(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CheckIfMovementFree", 1);
    ScriptResult_Begin(result);
    const double px = Value_ToReal(args[0]), py = Value_ToReal(args[1]), w = Value_ToReal(args[2]);
    Value_SetReal(result, Cell_MovementFree(self, other, px, py, w) ? 1 : 0);
    return result;
}
