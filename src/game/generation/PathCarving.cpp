// CreatePath: a corridor one cell wide from one cell to another along the
// staircase walk. Every visited cell is opened (a liquid floor, codes 0 to 3,
// paved with 16), the natural rock and the soft walls (code 2) touching it
// become walls of the caller's type, and a torch may stand at the middle.
// No bounds are checked: the room generator keeps every cell touched inside
// the grids.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/generation/PathWalk.h"
#include "game/world/WallCodes.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::At;
using WorldGrid::Put;
}  // namespace

namespace PathWalk {
Ends Round(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    auto round = [&](double v) { return CallBuiltin(self, other, Fn::round, v).Int(); };
    return {round(x1), round(y1), round(x2), round(y2)};
}

void Walk(const Ends& e, const std::function<void(int32_t, int32_t)>& treat) {
    int32_t cx = e.x1, cy = e.y1;
    for (;;) {
        treat(cx, cy);
        if (cx == e.x2 && cy == e.y2) return;
        const int32_t sx = cx < e.x2 ? 1 : -1, sy = cy < e.y2 ? 1 : -1;
        if (cx != e.x2 && cy != e.y2) {
            if (Math_IRandom(1) == 1)
                cy += sy;
            else
                cx += sx;
        } else if (cx != e.x2) {
            cx += sx;
        } else {
            cy += sy;
        }
    }
}

void MidPointTorch(const Ends& e) {
    const int32_t mx = static_cast<int32_t>(std::floor((e.x1 + e.x2) / 2.0));
    const int32_t my = static_cast<int32_t>(std::floor((e.y1 + e.y2) / 2.0));
    if (!WorldGrid::Equals(At(World_Data, mx, my), 0)) return;
    auto one = [](int32_t x, int32_t y) { return WorldGrid::Equals(At(World_Data, x, y), 1); };
    if (one(mx + 1, my) || one(mx - 1, my) || one(mx, my + 1) || one(mx, my - 1))
        Instance_CreateId(float(mx * 16 + 8), float(my * 16 + 8), GameObject::Torch);
}
}  // namespace PathWalk

// (x1, y1, x2, y2, wall)
RValue* tsl_Script_CreatePath(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CreatePath", 1);
    ScriptResult_Begin(result);
    const PathWalk::Ends e = PathWalk::Round(self, other, Value_ToReal(args[0]), Value_ToReal(args[1]),
                                             Value_ToReal(args[2]), Value_ToReal(args[3]));
    const double wall = Value_ToReal(args[4]);
    PathWalk::Walk(e, [wall](int32_t cx, int32_t cy) {
        Put(World_Data, cx, cy, 0);
        Put(Wall_Data, cx, cy, 0);
        if (At(Floor_Data, cx, cy) <= 3 + g_MathEpsilon) Put(Floor_Data, cx, cy, 16);
        if (!(wall >= 1 - g_MathEpsilon)) return;
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j) {
                if (i == 0 && j == 0) continue;
                RValue& v = Element(Global(Wall_Data), cx + i, cy - j);
                if (!(Value_ToReal(&v) > 0.5)) continue;
                if (WallCodes_IsNatural(v) || WorldGrid::Equals(v, 2)) {
                    Put(Wall_Data, cx + i, cy - j, wall);
                    Put(World_Data, cx + i, cy - j, 2);
                }
            }
    });
    trace.SetLine(2);
    PathWalk::MidPointTorch(e);
    return result;
}
