// An item lying in the world: an ItemObject (a phylactery, item 23, is an
// object of its own) at a pixel position, holding which item and how many.
// The result is the new instance's id, which callers use as a with target.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

// (item, quantity, x, y)
RValue* tsl_Script_CreateItem(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CreateItem", 1);
    ScriptResult_Begin(result);
    const int32_t object =
        WorldGrid::Equals(*args[0], 23) ? GameObject::ItemPhylactery : GameObject::ItemObject;
    const int32_t id = Instance_CreateId(float(Value_ToReal(args[2])), float(Value_ToReal(args[3])), object);
    if (CInstance* item = Instance_FindById(id)) {
        SetSlot(item, GameVar::ItemID, *args[0]);
        SetSlot(item, GameVar::Quantity, *args[1]);
    }
    Value_SetReal(result, id);
    return result;
}
