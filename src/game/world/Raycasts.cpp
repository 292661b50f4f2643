// Line of sight over the world grid: the line from one point to another is
// sampled every 2 pixels, each cell tested once, when the first sample
// falls into it; a cell whose world code is above 1 blocks sight. The last
// point the line reached is left on the caller.
#include <cmath>

#include "game/GameQueries.h"
#include "game/combat/CombatCalls.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
constexpr double SAMPLE_STEP = 2;
constexpr double BLOCKS_SIGHT_ABOVE = 1;

// The code of a cell, or none for a cell outside the grid.
bool CellCode(int32_t cx, int32_t cy, double* code) {
    if (cx < 0 || cy < 0) return false;
    RValue* v = Game_Element(Global(World_Data), cx, cy);
    if (!v) return false;
    *code = Value_ToReal(v);
    return true;
}
}  // namespace

// (x1, y1, x2, y2): 1 when no cell on the line blocks sight.
RValue* tsl_Script_RaycastVision(CInstance* self, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_RaycastVision", 1);
    ScriptResult_Begin(result);
    const double x1 = Value_ToReal(args[0]), y1 = Value_ToReal(args[1]);
    const double x2 = Value_ToReal(args[2]), y2 = Value_ToReal(args[3]);
    auto leave = [&](double px, double py) {
        if (!self) return;
        SetSlotReal(self, RaycastResultX, px);
        SetSlotReal(self, RaycastResultY, py);
    };
    leave(x1, y1);
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) {
        Value_SetReal(result, 1);
        return result;
    }
    trace.SetLine(3);
    const double d = Combat::Distance(x1, y1, x2, y2);
    const float a = Math_PointDirection(float(x1), float(y1), float(x2), float(y2));
    int32_t lastX = -1, lastY = -1;
    for (double s = 0; s < d; s += SAMPLE_STEP) {
        const double sx = x1 + Math_LengthDirX(float(s), a), sy = y1 + Math_LengthDirY(float(s), a);
        const int32_t cx = static_cast<int32_t>(std::floor(sx / WorldGrid::CELL));
        const int32_t cy = static_cast<int32_t>(std::floor(sy / WorldGrid::CELL));
        if (self) {
            SetSlotReal(self, XCheck, cx);
            SetSlotReal(self, YCheck, cy);
        }
        if (cx != lastX || cy != lastY) {
            // A sample past the grid's edge tests nothing.
            double code = 0;
            if (CellCode(cx, cy, &code) && code > BLOCKS_SIGHT_ABOVE) return result;
            lastX = cx;
            lastY = cy;
        }
        leave(sx, sy);
    }
    leave(x2, y2);
    Value_SetReal(result, 1);
    return result;
}
