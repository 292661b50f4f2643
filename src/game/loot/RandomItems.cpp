// The random item pickers: each returns one item id of a kind, every entry
// of its list with equal chance (an entry given twice twice as likely).
// Where a list holds other pickers' results, every one of them is called,
// in list order, before the draw. Several pickers read the floor's tier:
// 1 up to floor 1, 2 up to floor 3, 3 beyond. The two incantation pickers
// of the scribe's notebook stand beside them.
#include "game/GameCode.h"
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
// The tier of the floor: 1, 2 or 3.
int32_t Tier() {
    const double floor = GlobalReal(GameVar::Floor);
    if (floor <= 1 || WorldGrid::Equals(floor, 1)) return 1;
    if (floor <= 3 || WorldGrid::Equals(floor, 3)) return 2;
    return 3;
}
bool FloorAtMost(double n) {
    const double floor = GlobalReal(GameVar::Floor);
    return floor <= n || WorldGrid::Equals(floor, n);
}
double Scroll() { return IRandom(14) + 193; }

// The list's entry at a position drawn with irandom over its length.
template <size_t N>
double AtRandom(const double (&list)[N]) {
    return list[static_cast<int32_t>(IRandom(N - 1))];
}
const double INCANTATIONS[] = {268, 269, 264, 265, 266, 273, 277, 278, 279, 249, 250, 251, 210, 207, 215, 209,
                               204, 205, 195, 196, 197, 191, 192, 185, 186, 187, 182, 183, 179, 128, 181};
const double SECRET_INCANTATIONS[] = {267, 270, 271, 272, 274, 275, 280, 276};
}  // namespace

double Loot_Pick(CInstance* self, CInstance* other, int32_t picker) {
    return CallScript(self, other, picker).Real();
}

RValue* tsl_Script_getRandomIncantation(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_getRandomIncantation", 1);
    return Answer(result, AtRandom(INCANTATIONS));
}

RValue* tsl_Script_getRandomSecretIncantation(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_getRandomSecretIncantation", 1);
    return Answer(result, AtRandom(SECRET_INCANTATIONS));
}

#define FIXED_PICKER(script, ...)                                                                 \
    RValue* tsl_Script_##script(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {    \
        StackTraceScope trace("tsl_Script_" #script, 1);                                         \
        return Answer(result, Choose({__VA_ARGS__}));                                            \
    }
FIXED_PICKER(GetRandomPoorMeleeWeapon, 100, 105, 123, 123, 106)
FIXED_PICKER(GetRandomBloodWeapon, 111, 124, 113, 118)
FIXED_PICKER(GetRandomShield, 140, 145, 141)
FIXED_PICKER(GetRandomKey, 6, 6, 6, 6, 7, 7, 8)
FIXED_PICKER(GetRandomPotion, 241, 246, 242, 244, 245, 243)
FIXED_PICKER(GetRandomGoodPotion, 241, 244, 245, 243)
FIXED_PICKER(GetRandomBook, 180, 181, 182, 183, 185, 186, 187, 188, 189)
FIXED_PICKER(GetRandomStaff, 170, 172, 173, 174, 175, 171, 176, 177, 178)
FIXED_PICKER(GetRandomWand, 157, 158, 159, 161, 162, 163, 164, 165, 166, 167, 168)
FIXED_PICKER(GetRandomMaterial, 12, 14, 15, 13, 16)
FIXED_PICKER(GetRandomHat, 81, 77, 67, 68, 69, 70, 82, 83, 84, 78, 71, 76, 79, 73, 74, 80, 66, 75, 72)
FIXED_PICKER(GetRandomShoe, 48, 53, 50, 51, 52, 55, 56, 57, 58, 59, 60, 49, 61, 54, 62, 64, 65)
#undef FIXED_PICKER

RValue* tsl_Script_GetRandomWeapon(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomWeapon", 1);
    const double staff = Loot_Pick(self, other, GameScript::GetRandomStaff);
    const double melee = Loot_Pick(self, other, GameScript::GetRandomMeleeWeapon);
    const double ranged = Loot_Pick(self, other, GameScript::GetRandomRangeWeapon);
    const double wand = Loot_Pick(self, other, GameScript::GetRandomWand);
    return Answer(result, Choose({staff, melee, ranged, wand}));
}

RValue* tsl_Script_GetRandomMundaneWeapon(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomMundaneWeapon", 1);
    const double melee = Loot_Pick(self, other, GameScript::GetRandomMeleeWeapon);
    const double ranged = Loot_Pick(self, other, GameScript::GetRandomRangeWeapon);
    return Answer(result, Choose({melee, ranged}));
}

RValue* tsl_Script_GetRandomKnife(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomKnife", 1);
    switch (Tier()) {
        case 1: return Answer(result, 123);
        case 2: return Answer(result, Choose({123, 126, 127}));
        default: return Answer(result, Choose({123, 124, 125, 126, 127}));
    }
}

RValue* tsl_Script_GetRandomRangeWeapon(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomRangeWeapon", 1);
    switch (Tier()) {
        case 1: return Answer(result, Choose({147}));
        case 2: return Answer(result, Choose({147, 149, 150, 151, 152}));
        default: return Answer(result, Choose({147, 149, 150, 151, 152, 153, 154, 155}));
    }
}

RValue* tsl_Script_GetRandomArmour(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomArmour", 1);
    switch (Tier()) {
        case 1: return Answer(result, Choose({32, 33, 34, 39, 40}));
        case 2: return Answer(result, Choose({33, 34, 39, 40, 35, 36}));
        default: return Answer(result, Choose({33, 34, 39, 40, 35, 36, 42, 43, 45, 46}));
    }
}

RValue* tsl_Script_GetRandomWatch(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomWatch", 1);
    switch (Tier()) {
        case 1: return Answer(result, 99);
        case 2: return Answer(result, Choose({99, 97}));
        default: return Answer(result, Choose({99, 97, 98}));
    }
}

RValue* tsl_Script_GetRandomCharm(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomCharm", 1);
    const double watch = Loot_Pick(self, other, GameScript::GetRandomWatch);
    switch (Tier()) {
        case 1: return Answer(result, Choose({87, 87, watch, 93, 91, 92}));
        case 2: return Answer(result, Choose({87, watch, 93, 91, 92, 88, 89}));
        default: return Answer(result, Choose({87, watch, 93, 91, 92, 88, 89, 94, 95}));
    }
}

RValue* tsl_Script_GetRandomMeleeWeapon(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomMeleeWeapon", 1);
    double common = Choose({107, 123, 120, 115, 128, 134, 131, 136, 139});
    double blades = Choose({115, 116, 117, 118, 119});
    double swords = Choose({107, 108, 109, 111, 110, 112, 113});
    const double k1 = Loot_Pick(self, other, GameScript::GetRandomKnife);
    const double k2 = Loot_Pick(self, other, GameScript::GetRandomKnife);
    const double k3 = Loot_Pick(self, other, GameScript::GetRandomKnife);
    double dexterity = Choose({120, 121, 122, k1, k2, k3});
    double bludgeon = Choose({136, 134, 135, 138, 137});
    double chop = Choose({128, 131, 132, 130, 133, 129});
    trace.SetLine(2);
    if (FloorAtMost(1)) return Answer(result, Choose({107, 123, 128, 134}));
    if (FloorAtMost(2)) return Answer(result, Choose({107, 123, 120, 115, 128, 134, 131, 136}));
    if (FloorAtMost(3)) {
        common = Choose({107, 123, 120, 115, 128, 134, 131, 136});
        blades = Choose({115, 116, 118});
        swords = Choose({107, 112, 113});
        const double knife = Loot_Pick(self, other, GameScript::GetRandomKnife);
        dexterity = Choose({120, 121, knife});
        bludgeon = Choose({134, 135, 138, 136});
        chop = Choose({128, 131, 132});
    }
    return Answer(result, Choose({common, common, common, blades, swords, dexterity, bludgeon, chop}));
}

RValue* tsl_Script_GetRandomCrateWeapon(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomCrateWeapon", 1);
    const double melee = Choose({107, 123, 120, 115, 128, 134, 131, 136});
    const double bow = Choose({147, 149, 150, 151, 152});
    const double wand = Choose({157, 158, 159});
    return Answer(result, Choose({melee, melee, bow, wand}));
}

RValue* tsl_Script_GetRandomScroll(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomScroll", 1);
    return Answer(result, Scroll());
}

namespace {
// A scroll whose kind is (known) or is not (!known) identified; after 100
// misses the Scroll of Identify.
double ScrollKnown(bool known) {
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const double id = Scroll();
        RValue* entry = Array_Lookup(&Global(GameVar::IdentifiedItem), Array_Index(0, static_cast<int32_t>(id)));
        const bool identified = entry && Value_ToReal(entry) > 0.5;
        if (identified == known) return id;
    }
    return 193;
}
}  // namespace

RValue* tsl_Script_GetRandomIdentifiedScroll(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomIdentifiedScroll", 1);
    return Answer(result, ScrollKnown(true));
}

RValue* tsl_Script_GetRandomUnknownScroll(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomUnknownScroll", 1);
    return Answer(result, ScrollKnown(false));
}

RValue* tsl_Script_GetRandomFood(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomFood", 1);
    if (IRandom(1) == 1) return Answer(result, 221);
    double food = Choose({209, 223, 213, 216, 217, 218, 225});
    if ((food == 216 || food == 217 || food == 218) && IRandom(1) == 1) food = Choose({209, 223, 213, 218});
    return Answer(result, food);
}

// (item id) -> how many of the food one stack holds.
RValue* tsl_Script_GetRandomFoodAmount(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetRandomFoodAmount", 1);
    switch (static_cast<int32_t>(Value_ToReal(args[0]))) {
        case 221: return Answer(result, IRandom(9) + 1);
        case 209: return Answer(result, IRandom(2) + 1);
        case 213:
        case 218: return Answer(result, IRandom(1) + 1);
        case 223: return Answer(result, IRandom(5) + 1);
        default: return Answer(result, 1);
    }
}
