// An item's prefix list: `Prefixes` entries of `Prefix` (ids) and
// `PrefixAmount` (amounts), in the order their ids were first added, and the
// operations on it; the melee category test beside them; and the flame
// prefixes: an item's flame level, lighting and putting the flame out.
#include "core/ValueOps.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/items/ItemLinks.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixList.h"
#include "game/prefixes/PrefixTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;

bool Same(RValue& a, const RValue& b) {
    RValue copy = b;
    return Value_Compare(&a, &copy, g_MathEpsilon) == 0;
}
int32_t Count(CInstance* item) { return static_cast<int32_t>(SlotReal(item, Prefixes)); }
RValue& At(CInstance* item, int32_t i) { return Element(Slot(item, Prefix), 0, i); }
RValue& AmountAt(CInstance* item, int32_t i) { return Element(Slot(item, PrefixAmount), 0, i); }

void Append(CInstance* item, const RValue& prefix, double amount) {
    const int32_t n = Count(item);
    SetElement(Slot(item, Prefix), 0, n, prefix);
    SetElement(Slot(item, PrefixAmount), 0, n, amount);
    SetSlotReal(item, Prefixes, n + 1);
}

// The amount of the prefix on a live item instance of ItemObject itself.
double OnItem(CInstance* item, const RValue& prefix) {
    for (int32_t i = 0; i < Count(item); ++i)
        if (Same(At(item, i), prefix)) return Value_ToReal(&AmountAt(item, i));
    return 0;
}

double Has(CInstance* self, CInstance* other, const RValue& prefix, const RValue& target) {
    CInstance* who = Game_First(self, other, target);
    if (!who) return 0;
    if (who->objectIndex == GameObject::ItemObject) return OnItem(who, prefix);
    if (!Game_Descends(self, other, who->objectIndex, GameObject::Body)) return 0;
    double total = 0;
    for (int32_t i = 0; i < SlotReal(who, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotReal(who, BodyHeight); ++j) {
            RValue* cell = Game_Element(Slot(who, BodySlot), i, j);
            CInstance* part = cell ? Item_Linked(self, other, *cell) : nullptr;
            CInstance* item = part ? Item_Linked(self, other, Slot(part, Equipped)) : nullptr;
            if (item && item->objectIndex == GameObject::ItemObject) total += OnItem(item, prefix);
        }
    return total;
}
}  // namespace

double Prefix_Has(CInstance* self, CInstance* other, double prefix, double target) {
    return Has(self, other, Value_Real(prefix), Value_Real(target));
}

void Prefix_Give(CInstance* self, CInstance* other, double prefix, double item) {
    CallScript(self, other, GameScript::GivePrefix, prefix, item);
}

void Prefix_Remove(CInstance* self, CInstance* other, double prefix, double item) {
    CallScript(self, other, GameScript::RemovePrefix, prefix, item);
}

// (prefix, target) -> the amount on the item, or the sum over a body's
// equipped items; 0 when absent.
RValue* tsl_Script_HasPrefix(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_HasPrefix", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, Has(self, other, *args[0], *args[1]));
    return result;
}

// (prefix, item [, amount]): raises the entry's amount, or appends one.
RValue* tsl_Script_AddPrefix(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_AddPrefix", 1);
    ScriptResult_Begin(result);
    const double amount = argc >= 3 ? Value_ToReal(args[2]) : 1;
    if (amount < 1 || WorldGrid::Equals(*args[0], 0)) return result;
    for (WithLoop with(self, other, Value_ToInt32(args[1])); with.Next();) {
        int32_t found = -1;
        for (int32_t i = 0; i < Count(self); ++i)
            if (Same(At(self, i), *args[0])) {
                found = i;
                SetElement(Slot(self, PrefixAmount), 0, i, Value_ToReal(&AmountAt(self, i)) + amount);
            }
        if (found == -1) Append(self, *args[0], amount);
    }
    return result;
}

// (prefix, item): appends the prefix at amount 1 unless the item has it.
RValue* tsl_Script_GivePrefix(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GivePrefix", 1);
    ScriptResult_Begin(result);
    if (WorldGrid::Equals(*args[0], 0) || Has(self, other, *args[0], *args[1]) > 0.5) return result;
    for (WithLoop with(self, other, Value_ToInt32(args[1])); with.Next();) Append(self, *args[0], 1);
    return result;
}

// (prefix, item): takes the entry out, closing the gap.
RValue* tsl_Script_RemovePrefix(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_RemovePrefix", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[1])); with.Next();)
        for (int32_t i = 0; i < Count(self); ++i) {
            if (!Same(At(self, i), *args[0])) continue;
            for (int32_t j = i; j < Count(self) - 1; ++j) {
                SetElement(Slot(self, Prefix), 0, j, LocalValue(At(self, j + 1)));
                SetElement(Slot(self, PrefixAmount), 0, j, LocalValue(AmountAt(self, j + 1)));
            }
            SetSlotReal(self, Prefixes, Count(self) - 1);
        }
    return result;
}

// (category) -> 1 for melee weapons and wands.
RValue* tsl_Script_ItemIsMelee(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ItemIsMelee", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WorldGrid::Equals(*args[0], 1) || WorldGrid::Equals(*args[0], 3) ? 1 : 0);
    return result;
}

double Prefix_FlameLevel(CInstance* self, CInstance* other, double item) {
    double level = 0;
    for (WithLoop with(self, other, static_cast<int32_t>(item)); with.Next();)
        for (int32_t i = 0; i < Count(self); ++i)
            for (int32_t l = 1; l <= 3; ++l)
                if (WorldGrid::Equals(At(self, i), 7 + l) && level < l) level = l;
    return level;
}

// (item) -> the highest flame level of its prefixes, 0 to 3.
RValue* tsl_Script_IsItemLit(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsItemLit", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, Prefix_FlameLevel(self, other, Value_ToReal(args[0])));
    return result;
}

namespace {
double LitPrefix(const RValue& level) {
    for (int32_t l = 1; l <= 3; ++l)
        if (WorldGrid::Equals(level, l)) return 7 + l;
    return 0;
}
}  // namespace

// (level) -> the flame prefix of the level: 8, 9, 10, else 0.
RValue* tsl_Script_LitToPrefix(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LitToPrefix", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, LitPrefix(*args[0]));
    return result;
}

// (item, level): raises the item's flame to the level, turning it into its
// lit form and converting its other prefixes.
RValue* tsl_Script_LightItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LightItem", 1);
    ScriptResult_Begin(result);
    const double item = Value_ToReal(args[0]);
    const double level = Value_ToReal(args[1]);
    if (!(Prefix_FlameLevel(self, other, item) < level)) return result;
    for (WithLoop with(self, other, static_cast<int32_t>(item)); with.Next();) {
        const double lit = ElementReal(ItemData(), ItemRow::LitItem, SlotInt(self, ItemID));
        if (!WorldGrid::Equals(lit, -1)) SetSlotReal(self, ItemID, lit);
        for (int32_t i = 0; i < Count(self); ++i) {
            const double p = Value_ToReal(&At(self, i));
            const double becomes = ElementReal(PrefixData(), ItemRow::LitItem, static_cast<int32_t>(p));
            if (WorldGrid::Equals(becomes, -1)) continue;
            Prefix_Remove(self, other, p, self->id);
            if (!WorldGrid::Equals(becomes, 0)) Prefix_Give(self, other, becomes, self->id);
        }
    }
    Prefix_Remove(self, other, LitPrefix(Value_Real(Prefix_FlameLevel(self, other, item))), item);
    CallScript(self, other, GameScript::AddPrefix, LitPrefix(Value_Real(level)), item, 1.0);
    return result;
}

// (item): puts a flame of level 1 or 2 out, leaving the item's burnt-out mark.
RValue* tsl_Script_SmotherItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SmotherItem", 1);
    ScriptResult_Begin(result);
    const double item = Value_ToReal(args[0]);
    if (Prefix_FlameLevel(self, other, item) <= 2)
        if (CInstance* it = Game_First(self, other, *args[0])) {
            const double mark = ElementReal(ItemData(), ItemRow::SmotherPrefix, SlotInt(it, ItemID));
            if (mark > 0.5) Prefix_Give(self, other, mark, item);
        }
    Prefix_Remove(self, other, 8, item);
    Prefix_Remove(self, other, 9, item);
    return result;
}
