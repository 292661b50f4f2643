// The carrying layer of every full creature: a 5 x 4 grid of item ids.
// Items live on as instances while carried; a dying creature drops what
// cannot be lost at its feet and destroys the rest. The step lets the
// player's creature pick things up and tallies what it carries, keeps the
// theft timer and runs the periodic pass over the grid.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/items/CarriedItems.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double SLOT_PASS_PERIOD = 60;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }

template <typename Fn>
void ForEachSlot(CInstance* self, Fn&& fn) {
    for (int32_t i = 0; i < Get(self, InventoryWidth); ++i)
        for (int32_t j = 0; j < Get(self, InventoryHeight); ++j) fn(i, j);
}
}  // namespace

void tsl_Object_Inventory_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Inventory_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, InventoryWidth, 5);
    Set(self, InventoryHeight, 4);
    ForEachSlot(self, [&](int32_t i, int32_t j) {
        SetElement(Slot(self, InventorySlot), i, j, NOONE);
        SetElement(Slot(self, IgnoreUpdate), i, j, 0.0);
    });
    Set(self, MouseItem, NOONE);
    Set(self, ThieveryTimer, 0);
    Set(self, UpdateTimer, CallBuiltin(self, other, Fn::irandom, 60).Real());
}

void tsl_Object_Inventory_Destroy_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Inventory_Destroy_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    CInstance* carrier = self;
    ForEachSlot(self, [&](int32_t i, int32_t j) {
        CInstance* item = Game_First(carrier, other, Element(Slot(carrier, InventorySlot), i, j));
        if (!item) return;
        RValue& lost = Slot(item, CannotGetLost);
        if (Value_Kind(&lost) == VALUE_REAL && Value_ToReal(&lost) > 0.5)
            CallScript(carrier, other, GameScript::DropItem, double(item->id), double(carrier->x), double(carrier->y));
        else
            CallBuiltin(item, carrier, Fn::instance_destroy);
        SetElement(Slot(carrier, InventorySlot), i, j, NOONE);
    });
}

void tsl_Object_Inventory_Step_2(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Inventory_Step_2", 1);
    Event_Inherited(self, other);
    Set(self, HoverItem, NOONE);
}

// Picking up coins and items and the carried-value tally for the player's
// creature, the theft timer and the periodic pass over the grid.
void tsl_Object_Inventory_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Inventory_Step_0", 1);
    Event_Inherited(self, other);
    auto interacts = [&] { return Game_IsAI(self, 1) && std::trunc(Get(self, CanInteract)) >= 1; };
    trace.SetLine(2);
    if (interacts()) Items_CollectCoins(self, other);
    trace.SetLine(3);
    if (interacts()) Items_PickUp(self, other);
    trace.SetLine(4);
    if (Game_IsAI(self, 1)) Items_Tally(self, other);
    trace.SetLine(5);
    const double speed = GameSpeed_Get(self, other);
    if (Above(Get(self, ThieveryTimer), 0)) Set(self, ThieveryTimer, Get(self, ThieveryTimer) - speed);
    trace.SetLine(6);
    while (!Below(Get(self, UpdateTimer), SLOT_PASS_PERIOD)) {
        Set(self, UpdateTimer, Get(self, UpdateTimer) - SLOT_PASS_PERIOD);
        Items_SlotPass(self, other);
    }
    Set(self, UpdateTimer, Get(self, UpdateTimer) + GameSpeed_Get(self, other));
}
