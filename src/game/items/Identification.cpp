// What is known of items: an instance's `Identified`, and the kinds known as
// a whole in `IdentifiedItem` (scrolls and potions are hidden until their
// kind is identified). Identifying an instance of such a kind, speaking a
// scroll's incantation or seeing a potion's effect makes the kind known.
#include <string>

#include "core/ValueOps.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/items/ItemTable.h"
#include "game/world/WorldGrid.h"

namespace {
using namespace GameVar;
constexpr int32_t FIRST_SCROLL = 193, LAST_SCROLL = 207;

bool Known(int32_t item) {
    RValue* entry = Game_Element(Global(IdentifiedItem), 0, item);
    return entry && Value_ToReal(entry) > 0.5;
}
void Announce(CInstance* self, CInstance* other, int32_t item) {
    const std::string text =
        std::string("Identified the ") + Value_GetStringText(&Element(ItemData(), ItemRow::Name, item)) + ".";
    CallScript(self, other, GameScript::CreateAnouncement, text.c_str());
    SetElement(Global(IdentifiedItem), 0, item, 1);
}
}  // namespace

// (item): identifies every live instance named, and the kind of those
// whose kind is identified as a whole.
RValue* tsl_Script_IdentifyItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IdentifyItem", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        SetSlotReal(self, Identified, 1);
        const int32_t id = SlotInt(self, ItemID);
        if (ElementReal(ItemData(), ItemRow::IdentifyKind, id) > 0.5) SetElement(Global(IdentifiedItem), 0, id, 1);
    }
    return result;
}

// (incantation): every scroll kind that casts it becomes known, each with
// its announcement.
RValue* tsl_Script_DiscoverScroll(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DiscoverScroll", 1);
    ScriptResult_Begin(result);
    for (int32_t i = FIRST_SCROLL; i <= LAST_SCROLL; ++i) {
        RValue copy = Element(ItemData(), ItemRow::Incantation, i);
        if (Value_Compare(&copy, args[0], g_MathEpsilon) == 0 && !Known(i)) Announce(self, other, i);
    }
    return result;
}

// (item id): a hidden kind whose effect was seen becomes known.
RValue* tsl_Script_DiscoverPotion(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DiscoverPotion", 1);
    ScriptResult_Begin(result);
    const int32_t id = Value_ToInt32(args[0]);
    if (!Known(id) && ElementReal(ItemData(), ItemRow::NeedsIdentify, id) > 0.5) Announce(self, other, id);
    return result;
}
