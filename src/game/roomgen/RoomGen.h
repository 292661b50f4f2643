// What the room generator's phases share. A RoomGen stands for one room of
// 13 x 13 cells; its x and y are in cells (the room's top-left cell), rooms
// sit Seperation = 16 cells apart on a grid of room slots, and directions
// are 0 east, 1 north, 2 west, 3 south (d x 90 degrees, y growing down).
// Every phase runs inside the room's own events with `self` the room.
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "game/GameCode.h"
#include "game/GameRandom.h"
#include "game/generation/TemplatePixels.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace RoomGen {
using TemplatePixels::ROOM_CELLS;
using TemplatePixels::WHITE;
constexpr double NOONE = -4;

inline bool Flag(double v) {
    return v > 0.5;
}
inline bool Flag(CInstance* self, int32_t slot) {
    return SlotReal(self, slot) > 0.5;
}
inline bool Is(CInstance* self, int32_t slot, double n) {
    return WorldGrid::Equals(Slot(self, slot), n);
}
inline double Get(CInstance* self, int32_t slot) {
    return SlotReal(self, slot);
}
inline void Set(CInstance* self, int32_t slot, double v) {
    SetSlotReal(self, slot, v);
}

// Element d of a one-dimensional array variable of the room.
inline double At(CInstance* self, int32_t slot, int32_t d) {
    return ElementReal(Slot(self, slot), 0, d);
}
inline void Put(CInstance* self, int32_t slot, int32_t d, double v) {
    SetElement(Slot(self, slot), 0, d, v);
}

using GameRandom::Choose;
using GameRandom::IRandom;

// The room's colour number of pixel (px, py) of a template frame.
inline double RoomPixel(CInstance* self, CInstance* other, double sprite, double frame, double px,
                        double py) {
    return TemplatePixels::Read(self, other, sprite, frame, px, py);
}
using TemplatePixels::Rgb;

// Whether this room is the one instance_find(RoomGen, BuildNum) names: the
// room whose turn it is in build state 4.
bool IsItsTurn(CInstance* self, CInstance* other);

// The phases of the Step event, in their order there.
void ZoneLayout(CInstance* self, CInstance* other);  // P0, the start room's branches
void ZoneRulesOfEveryStep(CInstance* self, CInstance* other);
void CavernKindAtPlacement(CInstance* self, CInstance* other);
void AreaTitle(CInstance* self, CInstance* other);
void GrowChildren(CInstance* self, CInstance* other);  // P1, the tree
void ChooseShape(CInstance* self, CInstance* other);   // P1, the template
void FindOffsetAndEntrances(CInstance* self, CInstance* other);
void LayStartRoom(CInstance* self, CInstance* other);     // P2, build state 4
void FillDungeonRoom(CInstance* self, CInstance* other);  // P3
void FillCastleRoom(CInstance* self, CInstance* other);   // P4
void JoinRooms(CInstance* self, CInstance* other);        // P11 to P17, build state 5

// The room id: string(x) + "," + string(y) of the room's top-left cell.
LocalValue RoomIdOf(CInstance* self, CInstance* other);
}  // namespace RoomGen
