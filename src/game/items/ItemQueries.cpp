// What the creature statistics ask of items: an item's value of a row of the
// item table with its prefixes folded in, how many of a creature's body
// parts wear an item of an id, and how many units of an id its inventory
// holds.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"

namespace {
constexpr int32_t ROW_ITEM_TYPE = 33;        // the base item of an item
constexpr int32_t ROW_CHARM = 68;            // CHM per level: grows with the charge
constexpr int32_t ROW_CHARGE_SCALE = 103;
constexpr int32_t ROW_ENCHANT_CAPACITY = 115;
constexpr int32_t ROW_PREFIX_HIDDEN = 26;

double Table(int32_t table, int32_t row, int32_t column) {
    RValue* v = Game_Element(Global(table), row, column);
    return v ? Value_ToReal(v) : 0;
}

// The row's value for the item instance, with the prefixes of its list
// folded in by the row's mode: 0 none, 1 added, 2 multiplied (a prefix value
// of 0 skipped), 3 set to 1 when any prefix has it.
double ItemRow(CInstance* item, int32_t row, bool hide) {
    using namespace GameVar;
    const int32_t id = SlotInt(item, ItemID);
    const double own = Table(Item_Data, row, id);
    double value = own;
    const int32_t mode = static_cast<int32_t>(Table(PrefixToItemCalc, 0, row));
    const int32_t prefixes = static_cast<int32_t>(SlotReal(item, Prefixes));
    bool any = false;
    for (int32_t k = 0; k < prefixes && mode != 0; ++k) {
        RValue* p = Game_Element(Slot(item, Prefix), 0, k);
        if (!p) break;
        const int32_t prefix = Value_ToInt32(p);
        if (hide && Table(Prefix_Data, ROW_PREFIX_HIDDEN, prefix) > 0.5 && SlotReal(item, Identified) < 1)
            continue;
        const double pv = Table(Prefix_Data, row, prefix);
        if (mode == 1) value += pv;
        if (mode == 2 && pv != 0) value *= pv;
        if (mode == 3 && pv > 0.5) any = true;
    }
    if (mode == 3) value = any ? 1 : own;
    if (row == ROW_ENCHANT_CAPACITY && own <= 0) value = 0;
    return value;
}
}  // namespace

// (item, row [, hide]): a live item's value of the row; with no live item the
// row's value for item id 0. A charged item's CHM per level grows by its
// charge, in whole hundredths of the charge scale.
RValue* tsl_Script_GetItemStat(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_GetItemStat", 1);
    ScriptResult_Begin(result);
    const int32_t row = Value_ToInt32(args[1]);
    const bool hide = argc > 2 && Value_ToReal(args[2]) > 0.5;
    CInstance* item = Game_First(self, other, *args[0]);
    if (!item) {
        Value_Assign(result, Array_Read2D(&Global(GameVar::Item_Data), Array_Index(row, 0)));
        return result;
    }
    if (row == 0) {
        Value_Assign(result, Array_Read2D(&Global(GameVar::Item_Data), Array_Index(0, SlotInt(item, GameVar::ItemID))));
        return result;
    }
    double value = ItemRow(item, row, hide);
    if (row == ROW_CHARM) {
        const double charge = SlotReal(item, GameVar::ChargeUp);
        const double scale = Table(GameVar::Item_Data, ROW_CHARGE_SCALE, SlotInt(item, GameVar::ItemID));
        if (charge > 0 && scale != 0) value += value * std::nearbyint(charge / scale * 100) / 100;
    }
    Value_SetReal(result, value);
    return result;
}

// (creature, item id or category): the body parts of a Body descendant whose
// live equipped item has that id or that base item.
RValue* tsl_Script_HasEquipped(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_HasEquipped", 1);
    ScriptResult_Begin(result);
    using namespace GameVar;
    CInstance* who = Game_First(self, other, *args[0]);
    if (!who || !Game_Descends(self, other, who->objectIndex, GameObject::Body)) return result;
    const double wanted = Value_ToReal(args[1]);
    int32_t count = 0;
    for (int32_t i = 0; i < SlotInt(who, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotInt(who, BodyHeight); ++j) {
            RValue* slot = Game_Element(Slot(who, BodySlot), i, j);
            CInstance* part = slot ? Game_First(self, other, *slot) : nullptr;
            if (!part || Value_ToReal(slot) < INSTANCE_ID_FIRST) continue;
            const int32_t equipped = SlotInt(part, Equipped);
            CInstance* item = equipped >= INSTANCE_ID_FIRST ? Game_First(self, other, equipped) : nullptr;
            if (!item) continue;
            const int32_t id = SlotInt(item, ItemID);
            if (id == wanted || Table(Item_Data, ROW_ITEM_TYPE, id) == wanted) ++count;
        }
    Value_SetReal(result, count);
    return result;
}

// (creature, item id): the units of that id in the creature's inventory slots.
RValue* tsl_Script_CountInInventory(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CountInInventory", 1);
    ScriptResult_Begin(result);
    using namespace GameVar;
    CInstance* who = Game_First(self, other, *args[0]);
    if (!who || !(who->objectIndex == GameObject::Inventory ||
                  Game_Descends(self, other, who->objectIndex, GameObject::Inventory)))
        return result;
    const double wanted = Value_ToReal(args[1]);
    double units = 0;
    for (int32_t i = 0; i < SlotInt(who, InventoryWidth); ++i)
        for (int32_t j = 0; j < SlotInt(who, InventoryHeight); ++j) {
            RValue* slot = Game_Element(Slot(who, InventorySlot), i, j);
            if (!slot || Value_ToReal(slot) < INSTANCE_ID_FIRST) continue;
            CInstance* item = Game_First(self, other, *slot);
            if (item && SlotReal(item, ItemID) == wanted) units += SlotReal(item, Quantity);
        }
    Value_SetReal(result, units);
    return result;
}
