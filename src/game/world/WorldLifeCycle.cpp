// The World's Create, Begin Step and Destroy events: every World instance
// builds and runs one floor. Create resets every grid to solid rock of wall
// type 4 over floor 14 and makes the floor's motion-planning grids; the Begin
// Step carries out a cleanse (the move to MainRoom, which removes every
// instance that is not persistent, and the hand-over to a fresh World);
// Destroy frees what the instance owns, never the global grids, which the
// next World's Create overwrites.
#include <cmath>
#include <string>

#include "game/GameCode.h"
#include "game/world/WorldGrid.h"
#include "game/world/WorldText.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::NOONE;

void DestroyAll(CInstance* self, CInstance* other, int32_t object) {
    for (WithLoop with(self, other, object); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
}

// A flag of the cleanse, tested the way the event tests it: the number
// truncated towards zero being 1 or more.
bool Raised(CInstance* self, int32_t slot) { return std::trunc(SlotReal(self, slot)) >= 1; }

void FreeSurface(CInstance* self, CInstance* other, const RValue& id) {
    if (WorldGrid::SurfaceExists(self, other, id)) CallBuiltin(self, other, Fn::surface_free, id);
}
}  // namespace

void tsl_Object_World_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_World_Create_0", 1);
    DestroyAll(self, other, GameObject::WorldAxisDrawer);
    trace.SetLine(2);
    SetSlotReal(self, CleanseWorld, 0);
    SetSlotReal(self, FirstCleanse, 1);
    SetSlotReal(self, GaveTip, 0);

    trace.SetLine(3);
    const double roomWidth = BuiltinReal(self, BuiltinVar::room_width.id);
    const double roomHeight = BuiltinReal(self, BuiltinVar::room_height.id);
    SetGlobal(WorldWidth, roomWidth / WorldGrid::CELL);
    SetGlobal(WorldHeight, roomHeight / WorldGrid::CELL);
    const double roomsWidth = std::floor(GlobalReal(WorldWidth) / 16), roomsHeight = std::floor(GlobalReal(WorldHeight) / 16);
    SetSlotReal(self, RoomsWidth, roomsWidth);
    SetSlotReal(self, RoomsHeight, roomsHeight);
    SetGlobal(RoomsWidth, roomsWidth);
    SetGlobal(RoomsHeight, roomsHeight);

    trace.SetLine(4);
    for (int32_t grid : {WorldPath, WorldDangerPath})
        SetSlot(self, grid,
                CallBuiltin(self, other, Fn::mp_grid_create, 0, 0, GlobalReal(WorldWidth), GlobalReal(WorldHeight), 16, 16));

    trace.SetLine(5);
    // Solid rock everywhere; the caches and the liquid cache unresolved.
    struct Fill {
        int32_t grid;
        double value;
    };
    const Fill fills[] = {{World_Data, 2},   {Wall_Data, 4},    {Floor_Data, 14},   {Wall_Cache, -1},  {Wall_XXCache, 0},
                          {Wall_YYCache, 0}, {Wall_ULCache, 0}, {Wall_Visible, 0}, {Water_Cache, -1}};
    const double width = GlobalReal(WorldWidth), height = GlobalReal(WorldHeight);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            for (const Fill& f : fills) WorldGrid::Put(f.grid, x, y, f.value);

    trace.SetLine(6);
    SetSlotReal(self, BuildState, -1);
    SetSlotReal(self, BuildNum, -2);
    SetSlotReal(self, BuildNumMax, -1);
    SetSlotReal(self, RestartGiveUpTimer, 0);

    trace.SetLine(7);
    WorldText_Show(self, other, {"World size in blocks: ", WorldText_Of(self, other, Global(WorldWidth)), "x",
                                 WorldText_Of(self, other, Global(WorldHeight))});
    WorldText_Show(self, other, {"Rooms: ", WorldText_Of(self, other, Slot(self, RoomsWidth)), "x",
                                 WorldText_Of(self, other, Slot(self, RoomsHeight))});

    trace.SetLine(8);
    SetSlotReal(self, RoomCount, 0);
    SetSlotReal(self, RoomFinishTimer, 10);
    SetSlotReal(self, Ripple, 0);
    SetSlotReal(self, Wave, 0);

    trace.SetLine(9);
    DestroyAll(self, other, GameObject::WaterFloor);
    Instance_CreateId(0, 0, GameObject::WaterFloor);
    for (int32_t surface : {WaterSurface, ManaWaterSurface, PuddleSurface, LavaSurface}) SetSlotReal(self, surface, NOONE);
    trace.SetLine(11);
    DestroyAll(self, other, GameObject::FloatingHealthbars);
    Instance_CreateId(0, 0, GameObject::FloatingHealthbars);

    trace.SetLine(12);
    SetSlotReal(self, FloorSurfacesWidth, std::ceil(roomWidth / 1280));
    SetSlotReal(self, FloorSurfacesHeight, std::ceil(roomHeight / 1280));
    for (int32_t a = 0; a < SlotReal(self, FloorSurfacesWidth); ++a)
        for (int32_t b = 0; b < SlotReal(self, FloorSurfacesHeight); ++b) {
            SetElement(Slot(self, FloorSurface), a, b, NOONE);
            SetElement(Slot(self, FloorUpdate), a, b, 1);
        }

    trace.SetLine(14);
    SetSlotReal(self, UsedFailSafe, 0);
    SetSlotReal(self, StartXCache, 0);
    SetSlotReal(self, StartYCache, 0);
}

// The cleanse. Two room changes: the condemned World moves the game to
// MainRoom and hands over to a fresh World; the fresh one, whose FirstCleanse
// is set, moves the game to MainRoom once more at its own first Begin Step
// (for the menu's first World this is the move out of MenuRoom).
void tsl_Object_World_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_World_Step_1", 1);
    if (!Raised(self, CleanseWorld) && !Raised(self, FirstCleanse)) return;
    trace.SetLine(2);
    // Going to the room that is current restarts it: the old floor's
    // instances go with it.
    CallBuiltin(self, other, Fn::room_goto, GameRoom::MainRoom);
    if (SlotReal(self, CleanseWorld) > 0.5) {
        trace.SetLine(3);
        Instance_CreateId(0, 0, GameObject::World);
        Instance_DestroyArgs(self, other, 0, nullptr);
    }
    SetSlotReal(self, CleanseWorld, 0);
    SetSlotReal(self, FirstCleanse, 0);
}

void tsl_Object_World_Destroy_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_World_Destroy_0", 1);
    CallBuiltin(self, other, Fn::mp_grid_destroy, Slot(self, WorldPath));
    CallBuiltin(self, other, Fn::mp_grid_destroy, Slot(self, WorldDangerPath));
    trace.SetLine(2);
    for (int32_t surface : {WaterSurface, ManaWaterSurface, LavaSurface, PuddleSurface})
        FreeSurface(self, other, Slot(self, surface));
    trace.SetLine(3);
    for (int32_t a = 0; a < SlotReal(self, FloorSurfacesWidth); ++a)
        for (int32_t b = 0; b < SlotReal(self, FloorSurfacesHeight); ++b)
            FreeSurface(self, other, Element(Slot(self, FloorSurface), a, b));
}
