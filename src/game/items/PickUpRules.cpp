// Which items a creature takes without being told (coins, keys, stardust,
// materials it already carries, herbs, metal and ores for the passives that
// want them, shields for the shield thrower, food it can eat), and which
// foods a diet allows.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/items/ItemTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
constexpr double SELF_REPAIR = 103, PROSPECTOR = 226, SHIELD_TOSS = 142;
constexpr double METAL = 15, METAL_ORE = 19, DURAM_ORE = 20;

bool Edible(const RValue& diet, double item) {
    if (WorldGrid::Equals(diet, 0)) return false;
    const double kind = ElementReal(ItemData(), ItemRow::FoodType, static_cast<int32_t>(item));
    if (WorldGrid::Equals(kind, 0)) return false;
    // The kinds each diet refuses, by diet 1 to 6 (0 ends a list).
    static const double FORBIDDEN[6][4] = {{0}, {5, 2}, {5, 2, 6}, {2, 6}, {5, 2, 1}, {5, 1, 6, 4}};
    for (int32_t d = 1; d <= 6; ++d) {
        if (!WorldGrid::Equals(diet, d)) continue;
        for (double k : FORBIDDEN[d - 1])
            if (k != 0 && WorldGrid::Equals(kind, k)) return false;
    }
    return true;
}
}  // namespace

// (diet, item id) -> 1 when a creature of the diet can eat the item.
RValue* tsl_Script_IsFoodEdible(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsFoodEdible", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, Edible(*args[0], Value_ToReal(args[1])) ? 1 : 0);
    return result;
}

// (creature, item) -> 1 when the creature takes the item by itself.
RValue* tsl_Script_MustAutoPickUp(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_MustAutoPickUp", 1);
    ScriptResult_Begin(result);
    CInstance* creature = Game_First(self, other, *args[0]);
    CInstance* item = creature ? Game_First(self, other, *args[1]) : nullptr;
    if (!creature || !item) return result;
    const double id = SlotReal(item, ItemID);
    const double c = ElementReal(ItemData(), ItemRow::ItemType, static_cast<int32_t>(id));
    auto passive = [&](double ability) {
        return CallScript(self, other, GameScript::HasPassive, *args[0], ability).Real() > 0.5;
    };
    const bool takes =
        ElementReal(ItemData(), ItemRow::AutoPickUp, static_cast<int32_t>(id)) > 0.5 ||
        (WorldGrid::Equals(c, 12) && CallScript(self, other, GameScript::CountInInventory, *args[0], id).Real() >= 1) ||
        (passive(SELF_REPAIR) && WorldGrid::Equals(id, METAL)) ||
        (passive(PROSPECTOR) && (WorldGrid::Equals(id, METAL_ORE) || WorldGrid::Equals(id, DURAM_ORE))) ||
        WorldGrid::Equals(c, 13) || (WorldGrid::Equals(c, 6) && passive(SHIELD_TOSS)) ||
        (WorldGrid::Equals(c, 11) && Edible(Slot(creature, Diet), id));
    Value_SetReal(result, takes ? 1 : 0);
    return result;
}
