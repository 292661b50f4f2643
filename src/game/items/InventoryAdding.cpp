// Putting items into a creature's inventory and letting them lie: the
// stacks of the same item are topped up first, then free cells filled row
// by row with new items, and what is left is dropped at the owner's feet,
// where a dropped item cannot be picked up for 60 steps.
#include <algorithm>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/items/ItemTable.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double PICK_UP_DELAY = 60;

double MaxStack(int32_t item) {
    RValue* v = Game_Element(Global(Item_Data), ItemRow::MaxStack, item);
    return v ? std::max(Value_ToReal(v), 1.0) : 1;
}
double NewItem(CInstance* self, CInstance* other, double item, double count, CInstance* owner) {
    return CallScript(self, other, GameScript::CreateItem, item, count, double(owner->x), double(owner->y)).Real();
}
}  // namespace

// (item, x, y)
RValue* tsl_Script_DropItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DropItem", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        self->SetPosition(float(Value_ToReal(args[1])), float(Value_ToReal(args[2])));
        SetSlotReal(self, Owner, NOONE);
        SetSlotReal(self, PickUpTimer, PICK_UP_DELAY);
    }
    return result;
}

// (owner, item, quantity) -> the instance that took the last units, or -4.
// The pick-up notice of each new item is the HUD's.
RValue* tsl_Script_AddItemIDToInventory(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_AddItemIDToInventory", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, NOONE);
    CInstance* owner = Game_First(self, other, *args[0]);
    if (!owner) return result;
    const double item = Value_ToReal(args[1]);
    double left = Value_ToReal(args[2]);
    const double stack = MaxStack(static_cast<int32_t>(item));
    const int32_t w = static_cast<int32_t>(SlotReal(owner, InventoryWidth));
    const int32_t h = static_cast<int32_t>(SlotReal(owner, InventoryHeight));
    auto cell = [&](int32_t i, int32_t j) { return Game_First(self, other, Element(Slot(owner, InventorySlot), i, j)); };
    for (int32_t j = 0; j < h && left > 0; ++j)
        for (int32_t i = 0; i < w && left > 0; ++i) {
            CInstance* held = cell(i, j);
            if (!held || SlotReal(held, ItemID) != item) continue;
            const double room = stack - SlotReal(held, Quantity);
            if (room <= 0) continue;
            const double taken = std::min(room, left);
            SetSlotReal(held, Quantity, SlotReal(held, Quantity) + taken);
            left -= taken;
            Value_SetReal(result, held->id);
        }
    for (int32_t j = 0; j < h && left > 0; ++j)
        for (int32_t i = 0; i < w && left > 0; ++i) {
            if (cell(i, j)) continue;
            const double taken = std::min(stack, left);
            const double id = NewItem(self, other, item, taken, owner);
            if (CInstance* made = Instance_FindById(static_cast<int32_t>(id))) SetSlotReal(made, Owner, owner->id);
            SetElement(Slot(owner, InventorySlot), i, j, id);
            left -= taken;
            Value_SetReal(result, id);
        }
    while (left > 0) {
        const double taken = std::min(stack, left);
        const double id = NewItem(self, other, item, taken, owner);
        CallScript(self, other, GameScript::DropItem, id, double(owner->x), double(owner->y));
        left -= taken;
        Value_SetReal(result, id);
    }
    return result;
}
