// What the body's events share: the walk over its limb grid and the stages
// of its step that keep the creature alive.
#pragma once

#include <cstdint>

#include "game/GameVariables.h"
#include "vm/GameApi.h"

// Every cell, column by column and top to bottom, the sizes read afresh on
// every pass (a set-up may resize the grid).
template <typename Fn>
void Body_ForEachCell(CInstance* self, Fn&& fn) {
    for (int32_t x = 0; x < SlotReal(self, GameVar::BodyWidth); ++x)
        for (int32_t y = 0; y < SlotReal(self, GameVar::BodyHeight); ++y) fn(x, y);
}

// Whether the creature dies this step, then whether it pushes others.
void Body_DeathCheck(CInstance* self, CInstance* other);
// Food stored and paid for, energy regenerated or drained, undead stilled.
void Body_FoodAndEnergy(CInstance* self, CInstance* other);
