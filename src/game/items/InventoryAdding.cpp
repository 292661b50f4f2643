// The inventory grid: `InventoryWidth` x `InventoryHeight` cells of
// `InventorySlot`, each an item instance id or -4; a cell that names no live
// instance is free. Units are added onto stacks of the same item first (row
// by row), then into free cells, and what does not fit is dropped at the
// holder's feet; counting and taking go column by column. A holder given as
// an object index is served instance by instance.
#include <algorithm>
#include <string>

#include "core/ValueOps.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/items/ItemLinks.h"
#include "game/items/ItemTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double CASH_CATEGORY = 14;

int32_t Width(CInstance* holder) { return SlotInt(holder, InventoryWidth); }
int32_t Height(CInstance* holder) { return SlotInt(holder, InventoryHeight); }
RValue& Cell(CInstance* holder, int32_t i, int32_t j) { return Element(Slot(holder, InventorySlot), i, j); }
// The live item a cell holds, or null for a free cell.
CInstance* Held(CInstance* holder, int32_t i, int32_t j) {
    return Item_Linked(holder, holder, Cell(holder, i, j));
}
void SetCell(CInstance* holder, int32_t i, int32_t j, double value) { SetElement(Slot(holder, InventorySlot), i, j, value); }

// The cells row by row (j outer) or column by column (i outer); `visit`
// answers true to stop.
template <typename Fn>
bool RowByRow(CInstance* holder, Fn&& visit) {
    for (int32_t j = 0; j < Height(holder); ++j)
        for (int32_t i = 0; i < Width(holder); ++i)
            if (visit(i, j)) return true;
    return false;
}
template <typename Fn>
void ColumnByColumn(CInstance* holder, Fn&& visit) {
    for (int32_t i = 0; i < Width(holder); ++i)
        for (int32_t j = 0; j < Height(holder); ++j) visit(i, j);
}

double Row(int32_t row, double item) {
    RValue* v = Game_Element(ItemData(), row, static_cast<int32_t>(item));
    return v ? Value_ToReal(v) : 0;
}

// The pick-up notice: the item's picture above the holder.
void Notice(CInstance* holder, CInstance* other, double item) {
    CallScript(holder, other, GameScript::CreateItemPickup, Row(ItemRow::UnidentifiedSprite, item),
               Row(ItemRow::UnidentifiedImageIndex, item), double(holder->x), double(holder->y) - 8);
}

double Create(CInstance* holder, CInstance* other, double item, double quantity) {
    return CallScript(holder, other, GameScript::CreateItem, item, quantity, double(holder->x), double(holder->y)).Real();
}

double Units(CInstance* holder, double item) {
    double units = 0;
    ColumnByColumn(holder, [&](int32_t i, int32_t j) {
        CInstance* held = Held(holder, i, j);
        if (held && WorldGrid::Equals(Slot(held, ItemID), item)) units += SlotReal(held, Quantity);
    });
    return units;
}
}  // namespace

// (holder, item, quantity) -> the last instance that took units, or -4.
RValue* tsl_Script_AddItemIDToInventory(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_AddItemIDToInventory", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, NOONE);
    const double item = Value_ToReal(args[1]);
    const double limit = Row(ItemRow::MaxStack, item);
    const bool notice = !WorldGrid::Equals(Row(ItemRow::ItemType, item), CASH_CATEGORY);
    double left = Value_ToReal(args[2]);
    // No units, nothing added: not even a stack topped up by none.
    if (!(left > 0)) return result;
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* holder = self;
        trace.SetLine(2);
        const bool done = RowByRow(holder, [&](int32_t i, int32_t j) {
            CInstance* held = Held(holder, i, j);
            if (!held || !WorldGrid::Equals(Slot(held, ItemID), item) || !(SlotReal(held, Quantity) < limit))
                return false;
            const double room = limit - SlotReal(held, Quantity);
            if (left <= room) {
                SetSlotReal(held, Quantity, SlotReal(held, Quantity) + left);
                if (notice) Notice(holder, other, item);
                Value_SetReal(result, held->id);
                return true;
            }
            SetSlotReal(held, Quantity, SlotReal(held, Quantity) + room);
            left -= room;
            return false;
        });
        if (done) return result;
        trace.SetLine(3);
        const bool placed = RowByRow(holder, [&](int32_t i, int32_t j) {
            if (!(left > 0)) return false;
            if (CInstance* held = Held(holder, i, j)) {
                LocalValue line(("item id:" + std::to_string(held->id)).c_str());
                Debug_ShowMessage(&line);
                return false;
            }
            const double made = Create(holder, other, item, std::min(left, limit));
            SetCell(holder, i, j, made);
            SetOnTargetReal(static_cast<int32_t>(made), Owner, holder->id);
            left -= OnTargetReal(static_cast<int32_t>(made), Quantity);
            if (notice) Notice(holder, other, item);
            Value_SetReal(result, made);
            return left <= 0;
        });
        if (placed) return result;
        trace.SetLine(4);
        while (left > 0) {
            const double made = Create(holder, other, item, std::min(left, limit));
            left -= OnTargetReal(static_cast<int32_t>(made), Quantity);
            CallScript(holder, other, GameScript::DropItem, made, double(holder->x), double(holder->y));
            Value_SetReal(result, made);
            if (left <= 0) return result;
        }
    }
    Value_SetReal(result, NOONE);
    return result;
}

// (holder, item instance) -> the item: in the first free cell, else dropped.
RValue* tsl_Script_AddObjectToInventory(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_AddObjectToInventory", 1);
    ScriptResult_Begin(result);
    Value_Assign(result, args[1]);
    const double item = Value_ToReal(args[1]);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* holder = self;
        const bool placed = RowByRow(holder, [&](int32_t i, int32_t j) {
            if (Held(holder, i, j)) return false;
            SetCell(holder, i, j, item);
            SetOnTargetReal(static_cast<int32_t>(item), Owner, holder->id);
            Notice(holder, other, OnTargetReal(static_cast<int32_t>(item), ItemID));
            return true;
        });
        if (placed) return result;
        CallScript(holder, other, GameScript::DropItem, item, double(holder->x), double(holder->y));
    }
    return result;
}

// (holder, item id) -> the units of the id in the grid, summed over every
// instance the holder names.
RValue* tsl_Script_CountInInventory(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CountInInventory", 1);
    ScriptResult_Begin(result);
    const double item = Value_ToReal(args[1]);
    double units = 0;
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) units += Units(self, item);
    Value_SetReal(result, units);
    return result;
}

// (holder, item id, quantity) -> 1 when the units were taken, 0 (and nothing
// changed) when the holder has fewer.
RValue* tsl_Script_TakeFromInventory(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_TakeFromInventory", 1);
    ScriptResult_Begin(result);
    const double item = Value_ToReal(args[1]);
    const double quantity = Value_ToReal(args[2]);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* holder = self;
        if (Units(holder, item) < quantity) continue;
        double left = quantity;
        ColumnByColumn(holder, [&](int32_t i, int32_t j) {
            CInstance* held = left > 0 ? Held(holder, i, j) : nullptr;
            if (!held || !WorldGrid::Equals(Slot(held, ItemID), item)) return;
            if (SlotReal(held, Quantity) <= left) {
                left -= SlotReal(held, Quantity);
                CallBuiltin(held, holder, Fn::instance_destroy);
                SetCell(holder, i, j, NOONE);
            } else {
                SetSlotReal(held, Quantity, SlotReal(held, Quantity) - left);
                left = 0;
            }
        });
        Value_SetReal(result, 1);
        return result;
    }
    return result;
}

// (holder, item instance): every cell holding the instance becomes -4; the
// instance lives on.
RValue* tsl_Script_RemoveSpecificItemFromInventory(CInstance* self, CInstance* other, RValue* result, int32_t,
                                                   RValue** args) {
    StackTraceScope trace("tsl_Script_RemoveSpecificItemFromInventory", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* holder = self;
        ColumnByColumn(holder, [&](int32_t i, int32_t j) {
            RValue copy = Cell(holder, i, j);
            if (Value_Compare(&copy, args[1], g_MathEpsilon) == 0) SetCell(holder, i, j, NOONE);
        });
    }
    return result;
}

// (holder): a dying holder's grid empties; what cannot get lost lies at its
// feet, the rest is destroyed.
RValue* tsl_Script_DropInvForDeath(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DropInvForDeath", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* holder = self;
        if (!Game_Descends(holder, other, holder->objectIndex, GameObject::Inventory)) continue;
        ColumnByColumn(holder, [&](int32_t i, int32_t j) {
            CInstance* held = Held(holder, i, j);
            if (!held) return;
            if (SlotReal(held, CannotGetLost) > 0.5)
                CallScript(holder, other, GameScript::DropItem, double(held->id), double(holder->x), double(holder->y));
            else
                CallBuiltin(held, holder, Fn::instance_destroy);
            SetCell(holder, i, j, NOONE);
        });
    }
    return result;
}
