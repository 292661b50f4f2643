// What the world's routines share: cell size, access to the global cell grids
// ([cell x, cell y], the first index the column), the game's numeric equality
// and the window of cells that view 0 shows.
#pragma once

#include <cmath>

#include "core/ValueOps.h"
#include "game/GameBuiltins.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace WorldGrid {
constexpr int32_t CELL = 16;
// The floor is painted into square surfaces of this many pixels a side.
constexpr int32_t FLOOR_SURFACE_SIZE = 1280;
constexpr double NOONE = -4;

inline double At(int32_t grid, int32_t x, int32_t y) { return ElementReal(Global(grid), x, y); }
inline void Put(int32_t grid, int32_t x, int32_t y, double v) { SetElement(Global(grid), x, y, v); }

// The game's `==` between a value and a number: within the comparison
// epsilon, and never true for a value that is not a number.
inline bool Equals(const RValue& v, double n) {
    const RValue number = Value_Real(n);
    const uint32_t kind = Value_Kind(&v);
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL) return false;
    return Value_Compare(&v, &number, g_MathEpsilon) == 0;
}
inline bool Equals(double a, double b) { return std::fabs(a - b) <= g_MathEpsilon; }

inline double ViewReal(CInstance* self, const VariableRecord& var) { return BuiltinReal(self, var.id, 0); }
inline void SetView(CInstance* self, const VariableRecord& var, double v) { SetBuiltinReal(self, var.id, v, 0); }

// The cells of view 0, half-open: columns startX <= x < endX, rows
// startY <= y < endY. Column and row 0 and the last column and row of the
// world are never in it, so every cell's eight neighbours are inside the grids.
struct Window {
    int32_t startX, startY, endX, endY;
};
inline Window ViewWindow(CInstance* self) {
    const double vx = ViewReal(self, BuiltinVar::view_xview), vy = ViewReal(self, BuiltinVar::view_yview);
    const double vw = ViewReal(self, BuiltinVar::view_wview), vh = ViewReal(self, BuiltinVar::view_hview);
    const double ww = GlobalReal(GameVar::WorldWidth), wh = GlobalReal(GameVar::WorldHeight);
    return {static_cast<int32_t>(std::floor(std::max(vx / CELL, 1.0))),
            static_cast<int32_t>(std::floor(std::max(vy / CELL, 1.0))),
            static_cast<int32_t>(std::floor(std::min((vx + vw) / CELL + 1, ww - 1))),
            static_cast<int32_t>(std::floor(std::min((vy + vh) / CELL + 1, wh - 1)))};
}
inline void StoreWindow(CInstance* self, const Window& w) {
    SetSlotReal(self, GameVar::StartX, w.startX);
    SetSlotReal(self, GameVar::StartY, w.startY);
    SetSlotReal(self, GameVar::EndX, w.endX);
    SetSlotReal(self, GameVar::EndY, w.endY);
}

// The instance a with-statement over `target` visits first, or null.
inline CInstance* First(CInstance* self, CInstance* other, int32_t target) {
    for (WithLoop with(self, other, target); with.Next();) return self;
    return nullptr;
}
inline bool SurfaceExists(CInstance* self, CInstance* other, const RValue& id) {
    return CallBuiltin(self, other, Fn::surface_exists, id).On();
}
}  // namespace WorldGrid
