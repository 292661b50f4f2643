// The wall row drawers: a chain of WorldAxisDrawer instances, one per cell
// row of the view (from one row above its top), each drawing the walls of
// its row at depth minus the pixel y of the row's bottom edge. Creatures keep
// their depth at minus their y, so walls and creatures sort together by y.
//
// The tiling of a wall cell (sprite, piece column right + 2 up, piece row
// left + 2 down, whether it joins its up-left neighbour) is worked out the
// first time the cell is drawn and kept in the wall caches until a change of
// wall resets Wall_Cache to -1. A pipe (wall 11) also draws its base from the
// row above, so the pipe's shadow lies over the row behind it.
#include <climits>
#include <cmath>

#include "game/GameCode.h"
#include "game/ui/GameSpeed.h"
#include "game/world/WallCodes.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::At;
using WorldGrid::CELL;
using WorldGrid::Equals;
constexpr double PIPE = 11;
constexpr int32_t CORNER_WIDTH = 19;

bool Odd(double v) { return Equals(std::fmod(v, 2), 1); }
// The corner piece is drawn where a wall joins up, left and up-left.
bool HasCorner(int32_t x, int32_t y) {
    return Equals(At(Wall_ULCache, x, y), 1) && At(Wall_XXCache, x, y) >= 2 && Odd(At(Wall_YYCache, x, y));
}

void ComputeCaches(CInstance* self, int32_t i, int32_t row) {
    RValue& walls = Global(Wall_Data);
    const RValue id = Value_Real(At(Wall_Data, i, row));
    const auto join = [&](int32_t x, int32_t y) { return WallCodes_TileTogether(Element(walls, x, y), id) ? 1 : 0; };
    WorldGrid::Put(Wall_Cache, i, row, WallCodes_Sprite(id.real));
    SetSlotReal(self, left, join(i - 1, row));
    SetSlotReal(self, right, join(i + 1, row));
    SetSlotReal(self, up, join(i, row - 1));
    SetSlotReal(self, down, join(i, row + 1));
    WorldGrid::Put(Wall_ULCache, i, row, join(i - 1, row - 1));
    WorldGrid::Put(Wall_XXCache, i, row, SlotReal(self, right) + 2 * SlotReal(self, up));
    WorldGrid::Put(Wall_YYCache, i, row, SlotReal(self, left) + 2 * SlotReal(self, down));
}

void DrawPiece(CInstance* self, CInstance* other, double sprite, double frame, int32_t x, int32_t y, double px, double py) {
    CallBuiltin(self, other, Fn::draw_sprite_part, sprite, frame, At(Wall_XXCache, x, y) * CELL,
                At(Wall_YYCache, x, y) * CELL, CELL, CELL, px, py);
}
}  // namespace

void tsl_Object_WorldAxisDrawer_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_WorldAxisDrawer_Create_0", 1);
    SetSlotReal(self, Y, -1);
    SetSlotReal(self, YTile, 0);
    SetSlotReal(self, YPos, 0);
    SetSlotReal(self, CreatedNext, 0);
    for (int32_t flag : {left, right, up, down}) SetSlotReal(self, flag, 0);
    SetGlobal(HidePipes, 0);
    SetSlotReal(self, PrevYPos, 0);
}

// The chain grows by one drawer a step until it reaches the view's last row.
void tsl_Object_WorldAxisDrawer_Step_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_WorldAxisDrawer_Step_0", 1);
    const double viewHeight = WorldGrid::ViewReal(self, BuiltinVar::view_hview);
    if (Equals(SlotReal(self, CreatedNext), 0)) {
        SetSlotReal(self, CreatedNext, 1);
        if (SlotReal(self, Y) < viewHeight / CELL)
            if (CInstance* next = Instance_FindById(Instance_CreateId(0, 0, GameObject::WorldAxisDrawer)))
                SetSlotReal(next, Y, SlotReal(self, Y) + 1);
    }
    trace.SetLine(2);
    const double viewY = WorldGrid::ViewReal(self, BuiltinVar::view_yview);
    SetBuiltinReal(self, BuiltinVar::depth.id, -(std::floor(viewY / CELL) * CELL + SlotReal(self, Y) * CELL + CELL));
}

void tsl_Object_WorldAxisDrawer_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_WorldAxisDrawer_Draw_0", 1);
    const WorldGrid::Window window = WorldGrid::ViewWindow(self);
    SetSlotReal(self, StartX, window.startX);
    SetSlotReal(self, EndX, window.endX);
    // The row drawn is the one the view gave in the previous frame.
    SetSlotReal(self, YPos, SlotReal(self, PrevYPos));
    SetSlotReal(self, PrevYPos,
                std::floor(WorldGrid::ViewReal(self, BuiltinVar::view_yview) / CELL) * CELL + SlotReal(self, Y) * CELL);
    SetSlotReal(self, YTile, std::floor(SlotReal(self, YPos) / CELL));
    const double yPos = SlotReal(self, YPos);
    const int32_t row = static_cast<int32_t>(SlotReal(self, YTile));
    if (!(row > 0 && row < GlobalReal(WorldHeight) - 3)) return;

    trace.SetLine(2);
    const double speed = GameSpeed_Get(self, other);
    const double chance = std::trunc(1999 / speed);
    const int32_t sparkle = std::isfinite(chance) && chance < INT_MAX ? static_cast<int32_t>(chance) : INT_MAX;
    for (int32_t i = window.startX; i < window.endX; ++i) {
        const double x = i * CELL;
        // The base of a pipe in the row below, once the pipe has its caches.
        const int32_t below = row + 1;
        if (Equals(At(Wall_Data, i, below), PIPE) && !Equals(At(Wall_Cache, i, below), -1)) {
            DrawPiece(self, other, GameSprite::under_pipe_spr, std::fmod(3 * i + 8 * std::floor(double(i) * below) + below, 2),
                      i, below, x, yPos + CELL);
            if (HasCorner(i, below))
                CallBuiltin(self, other, Fn::draw_sprite_part, GameSprite::under_pipe_spr, 2, 0, 0, CORNER_WIDTH, CELL, x - 8,
                            yPos + 6);
        }

        const double id = At(Wall_Data, i, row);
        SetSlotReal(self, ID, id);
        if (id > 0) {
            if (Equals(id, PIPE) && GlobalReal(HidePipes) > 0) continue;
            if (Equals(At(Wall_Cache, i, row), -1)) ComputeCaches(self, i, row);
            DrawPiece(self, other, At(Wall_Cache, i, row),
                      std::fmod(3 * i + 8 * std::floor(double(i) * row) + std::fmod(row, 3), 2), i, row, x, yPos);
            if (HasCorner(i, row) && !Equals(At(Wall_Cache, i, row - 1), -1))
                CallBuiltin(self, other, Fn::draw_sprite_part, At(Wall_Cache, i, row - 1), 2, 0, 0, CORNER_WIDTH, CELL,
                            x - 8, yPos - 10);
        } else {
            const double floorType = At(Floor_Data, i, row);
            if ((Equals(floorType, 11) || Equals(floorType, 12)) && Math_IRandom(sparkle) == 0) {
                const int32_t ry = Math_IRandom(16);
                const int32_t rx = Math_IRandom(16);
                Instance_CreateId(float(x + rx), float(row * CELL + ry), GameObject::EnergySparkle);
            }
        }
    }
}
