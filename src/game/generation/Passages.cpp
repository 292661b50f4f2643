// CreatePassage: a passage three cells wide along the staircase walk, paved
// 17 across and 19 along its centre line. It carves only open cells and
// natural rock (built walls narrow it), turns the natural rock that borders
// open ground in its box into walls of the caller's type, furnishes the inner
// corners beside it with a lamp, or a side table where a lamp already stands
// within 20 pixels, and may put a torch at the middle.
#include <algorithm>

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

void Carve(int32_t cx, int32_t cy) {
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j) {
            const int32_t x = cx + i, y = cy - j;
            RValue& wall = Element(Global(Wall_Data), x, y);
            if (!WallCodes_IsNatural(wall) && !WorldGrid::Equals(wall, 0)) continue;
            Put(World_Data, x, y, 0);
            Put(Wall_Data, x, y, 0);
            if (At(Floor_Data, x, y) <= 17 + g_MathEpsilon) Put(Floor_Data, x, y, 17);
        }
    if (At(Floor_Data, cx, cy) <= 19 + g_MathEpsilon) Put(Floor_Data, cx, cy, 19);
}

void WallIn(const PathWalk::Ends& e, double wall) {
    static const int32_t AROUND[8][2] = {{-1, 0},  {1, 0}, {0, -1}, {0, 1},
                                         {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    for (int32_t i = std::min(e.x1, e.x2) - 2; i <= std::max(e.x1, e.x2) + 2; ++i)
        for (int32_t j = std::min(e.y1, e.y2) - 2; j <= std::max(e.y1, e.y2) + 2; ++j) {
            bool bordersOpen = false;
            for (const auto& n : AROUND)
                if (At(World_Data, i + n[0], j + n[1]) <= 1 + g_MathEpsilon) bordersOpen = true;
            RValue& code = Element(Global(Wall_Data), i, j);
            if (bordersOpen && Value_ToReal(&code) > 0.5 && WallCodes_IsNatural(code))
                Put(Wall_Data, i, j, wall);
        }
}

bool Solid(int32_t x, int32_t y) {
    return At(World_Data, x, y) >= 2 - g_MathEpsilon;
}

void Furnish(CInstance* self, CInstance* other, const PathWalk::Ends& e) {
    for (int32_t i = std::min(e.x1, e.x2) - 1; i <= std::max(e.x1, e.x2) + 1; ++i)
        for (int32_t j = std::min(e.y1, e.y2) - 1; j <= std::max(e.y1, e.y2) + 1; ++j) {
            if (!(At(World_Data, i, j) < 2 - g_MathEpsilon)) continue;
            const double px = i * 16 + 8, py = j * 16 + 8;
            LocalValue lamp = CallBuiltin(self, other, Fn::instance_nearest, px, py, GameObject::Lamp);
            double d = 1e30;  // no lamp at all: none within 20 pixels
            if (CInstance* l = Instance_FindById(lamp.Int()))
                d = CallBuiltin(self, other, Fn::point_distance, l->x, l->y, px, py).Real();
            const bool corner = (Solid(i - 1, j) && Solid(i, j - 1)) ||
                                (Solid(i + 1, j) && Solid(i, j + 1)) ||
                                (Solid(i + 1, j) && Solid(i, j - 1)) || (Solid(i - 1, j) && Solid(i, j + 1));
            if (!corner) continue;
            if (d > 20) {
                if (CInstance* made =
                        Instance_FindById(Instance_CreateId(float(px), float(py), GameObject::Lamp)))
                    SetSlotReal(made, Lit, 1);
            } else if (CInstance* made = Instance_FindById(
                           Instance_CreateId(float(px), float(py), GameObject::SideTable))) {
                SetSlotReal(made, SetFrame, 0);
            }
        }
}
}  // namespace

// (x1, y1, x2, y2, wall)
RValue* tsl_Script_CreatePassage(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CreatePassage", 1);
    ScriptResult_Begin(result);
    const PathWalk::Ends e = PathWalk::Round(self, other, Value_ToReal(args[0]), Value_ToReal(args[1]),
                                             Value_ToReal(args[2]), Value_ToReal(args[3]));
    const double wall = Value_ToReal(args[4]);
    PathWalk::Walk(e, Carve);
    trace.SetLine(2);
    if (wall >= 1 - g_MathEpsilon) {
        WallIn(e, wall);
        trace.SetLine(3);
        Furnish(self, other, e);
    }
    trace.SetLine(4);
    PathWalk::MidPointTorch(e);
    return result;
}
