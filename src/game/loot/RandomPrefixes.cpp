// Random prefixes for loot: the family pickers, the curse of a cursed item
// and GiveRandomPrefixes, which rolls integrity, quality, weight, price, an
// enchantment or a curse and decorations from the loot level its caller
// passes. Every prefix goes on with GivePrefix, so none is ever stacked.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameRandom.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixList.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using GameRandom::Choose;
using GameRandom::IRandom;

RValue* Answer(RValue* result, double id) {
    ScriptResult_Begin(result);
    Value_SetReal(result, id);
    return result;
}
bool PotionOrScroll(const RValue& category) {
    return WorldGrid::Equals(category, 8) || WorldGrid::Equals(category, 9);
}
double Curse() { return Choose({35, 37, 36}); }
double Enchant() { return Choose({31, 32, 33}); }
double Good(const RValue& category) { return PotionOrScroll(category) ? 0 : Choose({31, 33, 32}); }
double Bad(const RValue& category) { return PotionOrScroll(category) ? 0 : Choose({35, 37, 36, 34}); }

void GiveCurse(CInstance* self, CInstance* other, double item) {
    if (!Instance_Exists(self, other, static_cast<int32_t>(item))) return;
    Prefix_Give(self, other, Curse(), item);
    Prefix_Give(self, other, 34, item);
}

// The parameters a loot level gives; the last row whose level is reached wins.
struct Level {
    double atLeast, curseShare, enchantChance, modChance, integrityLow, integrityHigh, qualityLow, qualityHigh;
};
const Level LEVELS[] = {
    {-1e300, 1.0, 0.05, 0, -2, 0, -2, 0}, {0, 0.5, 0.1, 0.2, -1, 1, -1, 1}, {1, 0.3, 0.2, 0.4, 0, 1, 0, 1},
    {2, 0.1, 0.5, 0.6, 0, 2, 0, 2},       {3, 0, 0.75, 0.8, 0, 2, 2, 2},
};
}  // namespace

RValue* tsl_Script_RandomCurse(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_RandomCurse", 1);
    return Answer(result, Curse());
}

RValue* tsl_Script_GetRandomEnchant(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomEnchant", 1);
    return Answer(result, Enchant());
}

RValue* tsl_Script_GetRandomMod(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomMod", 1);
    return Answer(result, Choose({3, 5, 6, 7}));
}

// (category) -> an enchantment; 0 for potions and scrolls.
RValue* tsl_Script_GetRandomGoodFantasyPrefix(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetRandomGoodFantasyPrefix", 1);
    return Answer(result, Good(*args[0]));
}

// (category) -> a curse or "Binding"; 0 for potions and scrolls.
RValue* tsl_Script_GetRandomBadFantasyPrefix(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetRandomBadFantasyPrefix", 1);
    return Answer(result, Bad(*args[0]));
}

// (category) -> the good pick or the bad pick, at even chance.
RValue* tsl_Script_GetRandomFantasyPrefix(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetRandomFantasyPrefix", 1);
    const double good = Good(*args[0]);
    const double bad = Bad(*args[0]);
    return Answer(result, Choose({good, bad}));
}

// (item) -> the item, given a curse and "Binding" after it.
RValue* tsl_Script_GiveRandomCurse(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GiveRandomCurse", 1);
    ScriptResult_Begin(result);
    GiveCurse(self, other, Value_ToReal(args[0]));
    Value_Assign(result, args[0]);
    return result;
}

// (item, loot level) -> the item.
RValue* tsl_Script_GiveRandomPrefixes(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GiveRandomPrefixes", 1);
    ScriptResult_Begin(result);
    Value_Assign(result, args[0]);
    CInstance* it = Game_First(self, other, *args[0]);
    if (!it || !Instance_Exists(self, other, it->id)) return result;
    const double item = Value_ToReal(args[0]);
    const LocalValue category(Element(ItemData(), ItemRow::ItemType, SlotInt(it, GameVar::ItemID)));
    if (PotionOrScroll(category)) return result;

    trace.SetLine(4);
    const double level = Value_ToReal(args[1]);
    Level p = LEVELS[0];
    for (const Level& row : LEVELS)
        if (level >= row.atLeast || WorldGrid::Equals(level, row.atLeast)) p = row;
    trace.SetLine(5);
    double q = CallBuiltin(self, other, Fn::clamp, IRandom(4) - 2, p.qualityLow, p.qualityHigh).Real();
    double g = CallBuiltin(self, other, Fn::clamp, IRandom(4) - 2, p.integrityLow, p.integrityHigh).Real();
    const bool cursed = Math_Random(1) < p.curseShare;
    const bool enchanted = Math_Random(1) < p.enchantChance;
    const double c = LocalValue(category).Real();
    if (WorldGrid::Equals(c, 17) || WorldGrid::Equals(c, 16)) q = g = p.modChance = 0;

    trace.SetLine(7);
    static const double INTEGRITY[] = {23, 24, 0, 25, 26};
    Prefix_Give(self, other, INTEGRITY[static_cast<int32_t>(g) + 2], item);
    trace.SetLine(8);
    const bool book = WorldGrid::Equals(c, 5);
    if (WorldGrid::Equals(q, 1)) Prefix_Give(self, other, 19, item);
    if (WorldGrid::Equals(q, 2)) {
        if (IRandom(99) == 0) Prefix_Give(self, other, 2, item);
        Prefix_Give(self, other, 18, item);
    }
    if (WorldGrid::Equals(q, -2)) Prefix_Give(self, other, book ? 28 : 21, item);
    if (WorldGrid::Equals(q, -1)) Prefix_Give(self, other, book ? 27 : 20, item);
    trace.SetLine(9);
    if (IRandom(2) == 0) {
        static const double WEIGHT[] = {17, 16, 0, 15, 14};
        Prefix_Give(self, other, WEIGHT[static_cast<int32_t>(IRandom(4))], item);
    }
    trace.SetLine(10);
    if (IRandom(9) == 0) Prefix_Give(self, other, IRandom(1) == 0 ? 38 : 39, item);
    trace.SetLine(11);
    if (enchanted) {
        if (cursed) GiveCurse(self, other, item);
        else Prefix_Give(self, other, Enchant(), item);
        double n = std::trunc(CallScript(self, other, GameScript::GetItemStat, item, ItemRow::EnchantSlots).Real() - 1);
        while (n > 0) {
            if (!(Math_Random(1) < p.enchantChance)) break;
            Prefix_Give(self, other, Enchant(), item);
            n -= 1;
        }
    }
    trace.SetLine(12);
    while (Math_Random(1) < p.modChance) {
        double m = Choose({3, 5, 6, 7});
        if ((WorldGrid::Equals(c, 15) || WorldGrid::Equals(c, 6)) && WorldGrid::Equals(m, 3)) m = 4;
        Prefix_Give(self, other, m, item);
    }
    return result;
}
