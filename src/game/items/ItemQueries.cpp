// What the rest of the game asks of items: an item's value of a column of
// the item table with its prefixes folded in, the damage a creature deals
// with an item, how many of a creature's body parts wear an item of an id or
// category, and dressing a creature in new items part by part.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/items/ItemLinks.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixTable.h"
#include "game/world/WorldGrid.h"

namespace {
using namespace GameVar;

double Table(int32_t table, int32_t row, int32_t column) {
    RValue* v = Game_Element(Global(table), row, column);
    return v ? Value_ToReal(v) : 0;
}
bool Unidentified(CInstance* item) { return std::trunc(SlotReal(item, Identified)) <= 0; }

// Column `column` of the live item with its prefixes folded in by the
// column's kind: 1 added, 2 multiplied (a value of 0 skipped), 3 set when any
// prefix's value is above 0.5. `hide` leaves out hidden prefixes of an
// unidentified item.
void Fold(CInstance* self, CInstance* other, CInstance* item, int32_t column, bool hide, RValue* result) {
    const int32_t id = SlotInt(item, ItemID);
    RValue& stored = Element(ItemData(), column, id);
    if (column == ItemRow::Name) {
        int32_t row = SlotReal(item, Quantity) > 1 ? ItemRow::PluralName : ItemRow::Name;
        if (Unidentified(item) && Table(Item_Data, ItemRow::NeedsIdentify, id) > 0.5) row = ItemRow::UnidentifiedName;
        Value_Assign(result, &Element(ItemData(), row, id));
        return;
    }
    if (Value_Kind(&stored) == VALUE_STRING) {
        Value_Assign(result, &stored);
        return;
    }
    double base = Value_ToReal(&stored);
    if (column == ItemRow::EnchantSlots && !(base > 0 && !WorldGrid::Equals(base, 0))) {
        Value_SetReal(result, 0);
        return;
    }
    if (column == ItemRow::LevelBonusCHM && SlotReal(item, ChargeUp) > 0) {
        const double share = SlotReal(item, ChargeUp) / Table(Item_Data, ItemRow::ChargeTime, id) * 100;
        base += base * (CallBuiltin(self, other, Fn::round, share).Real() / 100);
    }
    const int32_t kind = static_cast<int32_t>(std::trunc(Table(PrefixToItemCalc, 0, column)));
    const int32_t prefixes = static_cast<int32_t>(SlotReal(item, Prefixes));
    for (int32_t k = 0; k < prefixes && kind >= PrefixCalc::Add && kind <= PrefixCalc::Any; ++k) {
        const int32_t p = Value_ToInt32(&Element(Slot(item, Prefix), 0, k));
        if (hide && Table(Prefix_Data, ItemRow::NeedsIdentify, p) > 0.5 && Unidentified(item)) continue;
        const double v = Table(Prefix_Data, column, p);
        if (kind == PrefixCalc::Add) base += v;
        if (kind == PrefixCalc::Multiply && !WorldGrid::Equals(v, 0)) base *= v;
        if (kind == PrefixCalc::Any && v > 0.5) {
            Value_SetReal(result, 1);
            return;
        }
    }
    Value_SetReal(result, base);
}

double Stat(CInstance* self, CInstance* other, const RValue& item, int32_t column) {
    return CallScript(self, other, GameScript::GetItemStat, item, column).Real();
}
}  // namespace

// (item, column [, hide]): the item's value of the column; with no live item
// the value item id 0 has there.
RValue* tsl_Script_GetItemStat(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_GetItemStat", 1);
    ScriptResult_Begin(result);
    const bool hide = argc >= 3 && Value_ToReal(args[2]) > 0.5;
    const int32_t column = static_cast<int32_t>(std::trunc(Value_ToReal(args[1])));
    CInstance* item = Game_First(self, other, *args[0]);
    if (!item) {
        Value_Assign(result, &Element(ItemData(), column, 0));
        return result;
    }
    Fold(self, other, item, column, hide, result);
    return result;
}

namespace {
struct Scaling {
    int32_t column, getter;
};
// The creature's sum of getter x the item's scaling column over the pairs,
// a column of 0 skipped without asking its getter.
double Scaled(CInstance* self, CInstance* other, CInstance* creature, const RValue& item,
              std::initializer_list<Scaling> pairs, bool magnitude = false) {
    double sum = 0;
    for (const Scaling& s : pairs) {
        const double scale = Stat(self, other, item, s.column);
        if (WorldGrid::Equals(scale, 0)) continue;
        double stat = CallScript(self, other, s.getter, double(creature->id)).Real();
        if (magnitude && s.column == ItemRow::DamageFromCHM) stat = std::fabs(stat);
        sum += stat * scale;
    }
    return sum;
}

double PhysicalDamage(CInstance* self, CInstance* other, const RValue& target, const RValue& item) {
    CInstance* creature = Game_First(self, other, target);
    if (!creature) return 0;
    using namespace ItemRow;
    const double sum = Scaled(self, other, creature, item,
                              {{DamageFromSTR, GameScript::GetSTR},
                               {DamageFromDEF, GameScript::GetDEF},
                               {DamageFromCON, GameScript::GetCON},
                               {DamageFromDEX, GameScript::GetDEX},
                               {DamageFromSPD, GameScript::GetSPD}});
    return sum * Stat(self, other, item, DamageMultiplier);
}

constexpr double WAND_EXPERTISE = 125;

double ItemEnergyDamage(CInstance* self, CInstance* other, const RValue& target, const RValue& item) {
    CInstance* creature = Game_First(self, other, target);
    if (!creature) return 0;
    using namespace ItemRow;
    const double who = creature->id;
    double sum = 0, bonus = 0;
    const double eng = Stat(self, other, item, DamageFromENG);
    if (!WorldGrid::Equals(eng, 0))
        sum += CallScript(self, other, GameScript::GetENG, who).Real() * eng;
    else if (CallScript(self, other, GameScript::HasPassive, who, WAND_EXPERTISE).Real() >= 2)
        bonus += std::max(CallScript(self, other, GameScript::GetENG, who).Real(), 0.0);
    sum += Scaled(self, other, creature, item,
                  {{DamageFromINT, GameScript::GetINT}, {DamageFromCHM, GameScript::GetCHM}}, true);
    return sum * Stat(self, other, item, DamageMultiplier) + bonus;
}
}  // namespace

// (creature, item) -> the item's physical damage in the creature's hands.
RValue* tsl_Script_GetItemPhysicalDamage(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetItemPhysicalDamage", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, PhysicalDamage(self, other, *args[0], *args[1]));
    return result;
}

// (creature, item) -> the item's energy damage in the creature's hands.
RValue* tsl_Script_GetItemEnergyDamage(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetItemEnergyDamage", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, ItemEnergyDamage(self, other, *args[0], *args[1]));
    return result;
}

// (creature, item) -> physical and energy damage together.
RValue* tsl_Script_GetItemTotalDamage(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetItemTotalDamage", 1);
    ScriptResult_Begin(result);
    const double p = CallScript(self, other, GameScript::GetItemPhysicalDamage, *args[0], *args[1]).Real();
    const double e = CallScript(self, other, GameScript::GetItemEnergyDamage, *args[0], *args[1]).Real();
    Value_SetReal(result, e + p);
    return result;
}

namespace {
bool IsBody(CInstance* self, CInstance* other, CInstance* who) {
    return who->objectIndex == GameObject::Body || Game_Descends(self, other, who->objectIndex, GameObject::Body);
}
// The live part of each cell of the body grid, column by column.
template <typename Fn>
void ForEachPart(CInstance* self, CInstance* other, CInstance* body, Fn&& fn) {
    for (int32_t x = 0; x < SlotReal(body, BodyWidth); ++x)
        for (int32_t y = 0; y < SlotReal(body, BodyHeight); ++y) {
            RValue* cell = Game_Element(Slot(body, BodySlot), x, y);
            if (CInstance* part = cell ? Item_Linked(self, other, *cell) : nullptr) fn(x, part);
        }
}
}  // namespace

// (creature, item id or category): the equipped items of the creature's
// body parts with that id or of that category, over every instance named.
RValue* tsl_Script_HasEquipped(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_HasEquipped", 1);
    ScriptResult_Begin(result);
    const double wanted = Value_ToReal(args[1]);
    int32_t count = 0;
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        if (!IsBody(self, other, self)) continue;
        ForEachPart(self, other, self, [&](int32_t, CInstance* part) {
            CInstance* item = Item_Linked(self, other, Slot(part, Equipped));
            if (!item) return;
            const int32_t id = SlotInt(item, ItemID);
            if (WorldGrid::Equals(id, wanted) || WorldGrid::Equals(Table(Item_Data, ItemRow::ItemType, id), wanted))
                ++count;
        });
    }
    Value_SetReal(result, count);
    return result;
}

// (creature, helmet, armour, footwear, first-column grasp, other grasp):
// every part whose tags name a slot gets a new item of that slot's id.
RValue* tsl_Script_EquipItems(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_EquipItems", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CInstance* creature = self;
        ForEachPart(self, other, creature, [&](int32_t x, CInstance* part) {
            struct Pair {
                RValue* item;
                const char* word;
            };
            const Pair pairs[] = {{args[1], "helmet"}, {args[2], "armour"}, {args[3], "footwear"},
                                  {x == 0 ? args[4] : args[5], "grasp"}};
            for (const Pair& p : pairs) {
                if (WorldGrid::Equals(*p.item, 0)) continue;
                if (!(CallBuiltin(creature, other, Fn::string_count, p.word, Slot(part, Tags)).Real() > 0)) continue;
                const double item = CallScript(creature, other, GameScript::CreateItem, *p.item, 1.0,
                                               double(creature->x), double(creature->y))
                                        .Real();
                SetSlotReal(part, Equipped, item);
                SetOnTargetReal(static_cast<int32_t>(item), Equipped, 1);
                SetOnTargetReal(static_cast<int32_t>(item), Owner, creature->id);
            }
        });
    }
    return result;
}
