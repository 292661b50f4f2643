// The pipe builder: a walker laid down while a floor is built, one of ten,
// that crosses the world from one edge to the opposite in a zigzag of
// forward and sideways runs and turns pairs of suitable rock cells into pipe
// (brass in the putrid and sewer rock), with pipe floor beside the cavern and
// waterworks cells it passes. Its x and y are cells, not pixels. It walks 50
// cells a step and ends itself once it has left the world; the floor's build
// waits for the last one.
#include "game/GameCode.h"
#include "game/GameRandom.h"
#include "game/GameVariables.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using WorldGrid::At;
using WorldGrid::Put;
constexpr int32_t CELLS_PER_STEP = 50;
constexpr int32_t CELL = 16;
// Wall codes
constexpr double HARD_CAVERNS = 5, LAVA_CAVE = 6, FORGE_WALLS = 7, WATERWORKS_WALL = 9, PIPE = 10, PUTRID_CAVE = 12,
                 SEWER_WALLS = 13, BRASS_PIPE = 14;
// Floor codes
constexpr double LAVA = 0, PUTRID_ROUGH = 9, CAVERN_ROUGH = 11, CAVERN_SMOOTH = 12, PIPE_FLOOR = 15, FORGE_EDGED = 18;

bool Is(double v, std::initializer_list<double> set) {
    for (double s : set)
        if (WorldGrid::Equals(v, s)) return true;
    return false;
}

// Pipe keeps out of the cross of cells around every door.
bool NearDoor(CInstance* self, CInstance* other, int32_t x, int32_t y) {
    bool near = false;
    for (WithLoop with(self, other, GameObject::Door); with.Next();) {
        const double dx = self->x, dy = self->y;
        if (dx >= CELL * x && dx <= CELL * x + 16 && dy >= CELL * y - 16 && dy <= CELL * y + 32) near = true;
        if (dy >= CELL * y && dy <= CELL * y + 16 && dx >= CELL * x - 16 && dx <= CELL * x + 32) near = true;
    }
    return near;
}
}  // namespace

void tsl_Object_PipeBuilder_Create_0(CInstance* self, CInstance*) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_PipeBuilder_Create_0", 1);
    SetSlotReal(self, PrimaryDirection, 0);
    SetSlotReal(self, Forwards, 1);
    SetSlotReal(self, Paces, 2);
    SetSlotReal(self, SidewaysDir, GameRandom::IRandom(1) * 2 - 1);
    SetSlotReal(self, PreviousX, self->x);
    SetSlotReal(self, PreviousY, self->y);
    SetSlotReal(self, PreviousPipe, 1);
}

void tsl_Object_PipeBuilder_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_PipeBuilder_Step_0", 1);
    const double width = GlobalReal(WorldWidth), height = GlobalReal(WorldHeight);
    for (int32_t n = 0; n < CELLS_PER_STEP; ++n) {
        const double fx = self->x, fy = self->y;
        if (fy >= height || fx >= width || fx < 0 || fy < 0) {
            Instance_DestroyArgs(self, other, 0, nullptr);
            return;
        }
        const int32_t x = int32_t(fx), y = int32_t(fy);
        trace.SetLine(2);
        const bool nearDoor = NearDoor(self, other, x, y);

        trace.SetLine(3);
        if (Is(At(Wall_Data, x, y), {LAVA_CAVE, FORGE_WALLS})) {
            Put(Floor_Data, x, y, FORGE_EDGED);
            auto openLava = [](int32_t nx, int32_t ny) {
                return WorldGrid::Equals(At(Floor_Data, nx, ny), LAVA) && At(Wall_Data, nx, ny) <= 0;
            };
            if ((x > 0 && openLava(x - 1, y)) || (x < width - 1 && openLava(x + 1, y)) ||
                (y > 0 && openLava(x, y - 1)) || (y < height - 1 && openLava(x, y + 1)))
                Put(Floor_Data, x, y, LAVA);
        }

        trace.SetLine(4);
        const double wall = At(Wall_Data, x, y), floor = At(Floor_Data, x, y);
        const bool qualifies = (Is(wall, {HARD_CAVERNS, LAVA_CAVE, FORGE_WALLS, PUTRID_CAVE, SEWER_WALLS}) ||
                                WorldGrid::Equals(floor, PUTRID_ROUGH)) &&
                               !nearDoor && !WorldGrid::Equals(At(World_Data, x, y), 0);
        trace.SetLine(5);
        if (qualifies) {
            if (WorldGrid::Equals(Slot(self, PreviousPipe), 1)) {
                const int32_t px = SlotInt(self, PreviousX), py = SlotInt(self, PreviousY);
                if (Is(wall, {PUTRID_CAVE, SEWER_WALLS}) || WorldGrid::Equals(floor, PUTRID_ROUGH)) {
                    Put(Wall_Data, x, y, BRASS_PIPE);
                    Put(World_Data, x, y, 2);
                    Put(Wall_Data, px, py, BRASS_PIPE);
                    Put(World_Data, px, py, 2);
                } else {
                    Put(Wall_Data, x, y, PIPE);
                    Put(Wall_Data, px, py, PIPE);
                }
            }
            SetSlotReal(self, PreviousPipe, 1);
        } else {
            SetSlotReal(self, PreviousPipe, 0);
        }

        trace.SetLine(6);
        if (Is(At(Floor_Data, x, y), {CAVERN_ROUGH, CAVERN_SMOOTH}) || WorldGrid::Equals(At(Wall_Data, x, y), WATERWORKS_WALL))
            Put(Floor_Data, x, y, PIPE_FLOOR);
        trace.SetLine(7);
        SetSlotReal(self, PreviousX, x);
        SetSlotReal(self, PreviousY, y);

        trace.SetLine(8);
        if (SlotReal(self, Paces) > 0) {
            SetSlotReal(self, Paces, SlotReal(self, Paces) - 1);
        } else {
            SetSlotReal(self, Paces, GameRandom::IRandom(4) * 2 + 1);
            SetSlotReal(self, Forwards, SlotReal(self, Forwards) > 0.5 ? 0 : 1);
            SetSlotReal(self, SidewaysDir, GameRandom::IRandom(1) * 2 - 1);
        }
        trace.SetLine(9);
        const int32_t heading = SlotInt(self, PrimaryDirection);
        double nx = fx, ny = fy;
        if (WorldGrid::Equals(Slot(self, Forwards), 1)) {
            if (heading == 0) nx += 1;
            else if (heading == 1) ny -= 1;
            else if (heading == 2) nx -= 1;
            else if (heading == 3) ny += 1;
        } else if (heading == 0 || heading == 2) {
            ny += SlotReal(self, SidewaysDir);
        } else {
            nx += SlotReal(self, SidewaysDir);
        }
        self->SetPosition(float(nx), float(ny));
    }
}
