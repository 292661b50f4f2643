// The doors of a connection between two rooms: up to two Door instances at
// the top-left pixels of the two door cells, with their lock, room and kind,
// and both cells opened. A lock code of -3 makes no door, -2 an unlocked
// one, any other value (a text included) is stored as the door's LockRank.
// Grates are doors of kind 1 drawn with grate_spr, set into a brass pipe
// wall; a mechanical pair's second door is opened by the room's lever.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/generation/PathWalk.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::Put;

// A door at cell (x, y) with its lock code applied; null when the code is -3.
CInstance* LockedDoor(int32_t x, int32_t y, const RValue& lock) {
    if (WorldGrid::Equals(lock, -3)) return nullptr;
    CInstance* door = Instance_FindById(Instance_CreateId(float(x * 16), float(y * 16), GameObject::Door));
    if (!door) return nullptr;
    if (WorldGrid::Equals(lock, -2))
        SetSlotReal(door, Unlocked, 1);
    else
        SetSlot(door, LockRank, lock);
    return door;
}

// The optional argument n, 0 when the call does not reach it.
double Optional(int32_t argc, RValue** args, int32_t n) {
    return argc > n ? Value_ToReal(args[n]) : 0;
}

// The doors of both cells (lock codes in arguments 4 and 5, the room id in
// 6, the optional dual locks from argument `dual`), each finished by `kind`.
template <typename Kind>
void PairOfDoors(const PathWalk::Ends& e, int32_t argc, RValue** args, int32_t dual, Kind kind) {
    const int32_t cells[2][2] = {{e.x1, e.y1}, {e.x2, e.y2}};
    for (int32_t k = 0; k < 2; ++k)
        if (CInstance* door = LockedDoor(cells[k][0], cells[k][1], *args[4 + k])) {
            SetSlot(door, RoomID, *args[6]);
            kind(door);
            SetSlotReal(door, DualLock, Optional(argc, args, dual + k));
        }
}

PathWalk::Ends Cells(CInstance* self, CInstance* other, RValue** args) {
    return PathWalk::Round(self, other, Value_ToReal(args[0]), Value_ToReal(args[1]), Value_ToReal(args[2]),
                           Value_ToReal(args[3]));
}
}  // namespace

// (x1, y1, x2, y2, lock1, lock2, room id, type [, dual1 [, dual2]])
RValue* tsl_Script_CreateDoors(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                               RValue** args) {
    StackTraceScope trace("tsl_Script_CreateDoors", 1);
    ScriptResult_Begin(result);
    const PathWalk::Ends e = Cells(self, other, args);
    PairOfDoors(e, argc, args, 8, [&](CInstance* door) { SetSlot(door, Type, *args[7]); });
    Put(World_Data, e.x1, e.y1, 0);
    Put(World_Data, e.x2, e.y2, 0);
    return result;
}

// (x1, y1, x2, y2, lock1, lock2, room id [, dual1 [, dual2]])
RValue* tsl_Script_CreatePipeGrates(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                    RValue** args) {
    StackTraceScope trace("tsl_Script_CreatePipeGrates", 1);
    ScriptResult_Begin(result);
    const PathWalk::Ends e = Cells(self, other, args);
    PairOfDoors(e, argc, args, 7, [](CInstance* door) {
        SetSlotReal(door, Type, 1);
        SetSlotReal(door, Sprite, GameSprite::grate_spr);
    });
    const int32_t cells[2][2] = {{e.x1, e.y1}, {e.x2, e.y2}};
    for (const auto& c : cells) {
        Put(Wall_Data, c[0], c[1], 11);
        Put(World_Data, c[0], c[1], 0);
        Put(Floor_Data, c[0], c[1], 1);
    }
    return result;
}

// (x1, y1, x2, y2, lock, lever, room id, type)
RValue* tsl_Script_CreateMechDoors(CInstance* self, CInstance* other, RValue* result, int32_t,
                                   RValue** args) {
    StackTraceScope trace("tsl_Script_CreateMechDoors", 1);
    ScriptResult_Begin(result);
    const PathWalk::Ends e = Cells(self, other, args);
    if (CInstance* door = LockedDoor(e.x1, e.y1, *args[4])) {
        SetSlot(door, RoomID, *args[6]);
        SetSlot(door, Type, *args[7]);
    }
    if (CInstance* door =
            Instance_FindById(Instance_CreateId(float(e.x2 * 16), float(e.y2 * 16), GameObject::Door))) {
        SetSlot(door, LeverNum, *args[5]);
        SetSlotReal(door, LockRank, -1);
        SetSlot(door, RoomID, *args[6]);
        SetSlot(door, Type, *args[7]);
    }
    Put(World_Data, e.x1, e.y1, 0);
    Put(World_Data, e.x2, e.y2, 0);
    return result;
}
