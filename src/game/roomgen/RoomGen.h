// What the room generator's phases share. A RoomGen stands for one room of
// 13 x 13 cells; its x and y are in cells (the room's top-left cell), rooms
// sit Seperation = 16 cells apart on a grid of room slots, and directions
// are 0 east, 1 north, 2 west, 3 south (d x 90 degrees, y growing down).
// Every phase runs inside the room's own events with `self` the room.
#pragma once

#include <cmath>
#include <initializer_list>

#include "game/GameCode.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace RoomGen {
constexpr int32_t ROOM_CELLS = 13;
constexpr double WHITE = 16777215;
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

// irandom(n): n cut to a whole number, from the one random generator.
inline double IRandom(double n) {
    return Math_IRandom(static_cast<int32_t>(std::trunc(n)));
}
// choose(a, b, ...): one of the values, from the one random generator.
inline double Choose(std::initializer_list<double> values) {
    LocalValue args[8];
    RValue* pointers[8];
    int32_t n = 0;
    for (double v : values) {
        Value_SetReal(&args[n], v);
        pointers[n] = &args[n];
        ++n;
    }
    LocalValue result;
    Math_Choose(&result, n, pointers);
    return result.Real();
}

// The room's colour number of pixel (px, py) of a template frame.
inline double RoomPixel(CInstance* self, CInstance* other, double sprite, double frame, double px,
                        double py) {
    return CallScript(self, other, GameScript::GetRoomPixel, sprite, frame, px, py).Real();
}
inline double Rgb(int r, int g, int b) {
    return r + 256.0 * g + 65536.0 * b;
}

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
}  // namespace RoomGen
