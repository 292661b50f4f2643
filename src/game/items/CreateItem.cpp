// An item lying in the world: an ItemObject (a phylactery, item 23, is an
// object of its own) at a pixel position, holding which item and how many,
// with its innate prefixes and then those the caller names in its list.
// The result is the new instance's id, which callers use as a with target.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/items/ItemTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
void AddPrefix(CInstance* item, double prefix) {
    const int32_t n = static_cast<int32_t>(SlotReal(item, GameVar::Prefixes));
    SetElement(Slot(item, GameVar::Prefix), 0, n, prefix);
    SetSlotReal(item, GameVar::Prefixes, n + 1);
}
}  // namespace

// (item, quantity, x, y, prefix...)
RValue* tsl_Script_CreateItem(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_CreateItem", 1);
    ScriptResult_Begin(result);
    const int32_t object =
        WorldGrid::Equals(*args[0], 23) ? GameObject::ItemPhylactery : GameObject::ItemObject;
    const int32_t id = Instance_CreateId(float(Value_ToReal(args[2])), float(Value_ToReal(args[3])), object);
    if (CInstance* item = Instance_FindById(id)) {
        SetSlot(item, GameVar::ItemID, *args[0]);
        SetSlot(item, GameVar::Quantity, *args[1]);
        SetSlotReal(item, GameVar::Prefixes, 0);
        RValue& table = Global(GameVar::Item_Data);
        for (int32_t row : {ItemRow::InnatePrefix1, ItemRow::InnatePrefix2}) {
            RValue* innate = Value_Kind(&table) == VALUE_ARRAY
                                 ? Array_Lookup(&table, Array_Index(row, Value_ToInt32(args[0])))
                                 : nullptr;
            if (innate && Value_ToReal(innate) != 0) AddPrefix(item, Value_ToReal(innate));
        }
        for (int32_t k = 4; k < argc; ++k) AddPrefix(item, Value_ToReal(args[k]));
    }
    Value_SetReal(result, id);
    return result;
}
