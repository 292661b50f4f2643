// What one container yields: a crate or barrel, a table, the three grades of
// chest and the peddler's goods, each one item id drawn from the pickers.
// The chest and peddler tables lean their weapon and armour towards the
// player character's class (the athlete's when there is no player).
#include <vector>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameRandom.h"
#include "game/loot/LootPickers.h"
#include "game/world/WorldGrid.h"
#include "vm/GameApi.h"

namespace {
using GameRandom::Choose;
using GameRandom::IRandom;

RValue* Answer(RValue* result, double id) {
    ScriptResult_Begin(result);
    Value_SetReal(result, id);
    return result;
}

constexpr double FIGHTER = 92, ARCHER = 93, SCHOLAR = 94, CASTER = 95, BARD = 97, LEADER = 98, ATHLETE = 99,
                 SHIELD_MASTER = 100;

// The class of the last Character whose AI is 1, read from its class
// slot 1; the athlete's when there is none.
double PlayerClass(CInstance* self, CInstance* other) {
    double cls = ATHLETE;
    for (WithLoop with(self, other, GameObject::Character); with.Next();)
        if (Game_IsAI(self, 1)) cls = ElementReal(Slot(self, GameVar::Class), 1, 0);
    return cls;
}

// A draw from the results of the pickers, each called in list order.
double FromPickers(CInstance* self, CInstance* other, std::initializer_list<int32_t> pickers) {
    std::vector<double> results;
    for (int32_t p : pickers) results.push_back(Loot_Pick(self, other, p));
    return Choose(results);
}

enum class WeaponDraw { HalfOrFloorOne, Half, FourInFive };

struct Table {
    WeaponDraw weaponDraw;
    int32_t potion;  // the consumable's potion picker, -1 for none
    bool charmArmour;  // the bard's and leader's armour list
    int32_t weapons;   // how many times the weapon stands in the final list
};

double Draw(CInstance* self, CInstance* other, const Table& table) {
    const double cls = PlayerClass(self, other);
    auto is = [cls](double c) { return WorldGrid::Equals(cls, c); };
    auto pick = [&](int32_t picker) { return Loot_Pick(self, other, picker); };
    double weapon = pick(GameScript::GetRandomWeapon);
    bool classWeapon = false;
    switch (table.weaponDraw) {
        case WeaponDraw::HalfOrFloorOne:
            classWeapon = IRandom(1) == 1 || WorldGrid::Equals(Global(GameVar::Floor), 1);
            break;
        case WeaponDraw::Half: classWeapon = IRandom(1) == 1; break;
        case WeaponDraw::FourInFive: classWeapon = IRandom(4) != 0; break;
    }
    if (classWeapon) {
        if (is(FIGHTER)) weapon = pick(GameScript::GetRandomMeleeWeapon);
        else if (is(SHIELD_MASTER)) weapon = pick(GameScript::GetRandomShield);
        else if (is(ARCHER)) weapon = pick(GameScript::GetRandomRangeWeapon);
        else if (is(SCHOLAR)) {
            weapon = Choose({pick(GameScript::GetRandomWand), pick(GameScript::GetRandomStaff),
                             pick(GameScript::GetRandomBook)});
        } else if (is(CASTER)) weapon = pick(GameScript::GetRandomWand);
        else if (is(BARD) || is(LEADER)) weapon = pick(GameScript::GetRandomCharm);
    }
    double consumable = 0;
    if (table.potion >= 0) {
        const double scroll = pick(GameScript::GetRandomScroll);
        consumable = Choose({scroll, pick(table.potion)});
    }
    auto armourList = [&](std::initializer_list<int32_t> pickers) { return FromPickers(self, other, pickers); };
    using namespace GameScript;
    double armour = armourList({GetRandomArmour, GetRandomHat, GetRandomShoe});
    if (is(ATHLETE)) armour = armourList({GetRandomArmour, GetRandomHat, GetRandomShoe, GetRandomShoe, GetRandomShoe});
    if (is(FIGHTER) || is(SHIELD_MASTER) || IRandom(3) == 0)
        armour = armourList({GetRandomArmour, GetRandomShield, GetRandomHat, GetRandomShoe});
    if (is(SCHOLAR)) armour = armourList({GetRandomArmour, GetRandomHat, GetRandomShoe, GetRandomCharm});
    if (table.charmArmour && (is(BARD) || is(LEADER)))
        armour = armourList({GetRandomArmour, GetRandomHat, GetRandomShoe, GetRandomCharm});
    if (table.potion >= 0)
        return table.weapons == 2 ? Choose({weapon, weapon, consumable, armour}) : Choose({weapon, consumable, armour});
    return Choose({weapon, weapon, armour});
}
}  // namespace

RValue* tsl_Script_GetRandomCrateLoot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomCrateLoot", 1);
    using namespace GameScript;
    return Answer(result, FromPickers(self, other,
                                      {GetRandomArmour, GetRandomShield, GetRandomCrateWeapon, GetRandomScroll,
                                       GetRandomPotion, GetRandomShoe}));
}

RValue* tsl_Script_GetRandomTableLoot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomTableLoot", 1);
    using namespace GameScript;
    return Answer(result, FromPickers(self, other,
                                      {GetRandomKey, GetRandomScroll, GetRandomWand, GetRandomStaff, GetRandomCharm}));
}

RValue* tsl_Script_GetRandomChestLoot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomChestLoot", 1);
    return Answer(result, Draw(self, other, {WeaponDraw::HalfOrFloorOne, GameScript::GetRandomPotion, true, 1}));
}

RValue* tsl_Script_GetBronzeChestLoot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetBronzeChestLoot", 1);
    return Answer(result, Draw(self, other, {WeaponDraw::HalfOrFloorOne, GameScript::GetRandomGoodPotion, true, 2}));
}

RValue* tsl_Script_GetGoodChestLoot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetGoodChestLoot", 1);
    return Answer(result, Draw(self, other, {WeaponDraw::Half, -1, true, 2}));
}

RValue* tsl_Script_GetRandomMatLoot(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomMatLoot", 1);
    return Answer(result, Draw(self, other, {WeaponDraw::FourInFive, -1, false, 2}));
}
