// The starting kits of the player's class: the class appended to the
// character's class slots with its attribute bonuses, then either the
// normal kit (the first ability learned and bound, the kit's items put on
// the limbs that take them, a gem in place of an item no limb takes) or the
// advanced kit (a skill point, gems and rags), and in both a flaming torch
// for the first empty grasping limb.
#include <vector>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double ITEM_GREEN_GEM = 4, ITEM_RAGS = 31, ITEM_TORCH = 105;
constexpr double PREFIX_FLAMING = 8;
constexpr double KEY_DIGIT_2 = 50;
constexpr int32_t NO_PREFIX = -1;

// One placement rule of the normal kit. A rule may be the other branch of
// an earlier rule's flag test (the Bowman's off-hand torch, tried once its
// bow is given).
struct Rule {
    const char* tag;
    double item;
    int32_t prefix;
    bool fallback;   // one Green Gem when no limb took the item
    int32_t elseOf;  // -1, or the rule whose flag, once set, selects this one
};

struct Kit {
    double classId;
    std::vector<std::pair<int32_t, double>> bonuses;
    bool learnsFirst, bindsFirst;
    double gems, ragsPrefix;
    std::vector<Rule> rules;
    double extraGems;  // gems given after the fallbacks in the normal kit
};

bool HasTag(CInstance* self, CInstance* other, CInstance* limb, const char* word) {
    return CallBuiltin(self, other, Fn::string_count, word, LocalValue(Slot(limb, Tags))).Real() > 0;
}

// The limb takes a new item (with the prefix, if any) at the character's feet.
void Equip(CInstance* self, CInstance* other, CInstance* limb, double item, int32_t prefix) {
    const double x = self->x, y = self->y;
    const LocalValue made = prefix == NO_PREFIX
                                ? CallScript(self, other, GameScript::CreateItem, item, 1.0, x, y)
                                : CallScript(self, other, GameScript::CreateItem, item, 1.0, x, y, double(prefix));
    SetSlot(limb, Equipped, made);
    if (CInstance* it = Game_First(self, other, Slot(limb, Equipped))) {
        SetSlotReal(it, Equipped, 1);
        SetSlotReal(it, Owner, self->id);
    }
}

// Every live limb of the grid, column by column; `visit` returns false to end the scan.
template <typename Visit>
void ScanBody(CInstance* self, CInstance* other, Visit&& visit) {
    for (int32_t i = 0; i < SlotReal(self, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotReal(self, BodyHeight); ++j) {
            const LocalValue cell(Element(Slot(self, BodySlot), i, j));
            if (!CallBuiltin(self, other, Fn::instance_exists, cell).On()) continue;
            if (!visit(Game_First(self, other, cell))) return;
        }
}

void AddGems(CInstance* self, CInstance* other, double n) {
    CallScript(self, other, GameScript::AddItemIDToInventory, double(self->id), ITEM_GREEN_GEM, n);
}

void RunKit(CInstance* self, CInstance* other, RValue* who, const Kit& kit) {
    for (WithLoop with(self, other, Value_ToInt32(who)); with.Next();) {
        const int32_t r = static_cast<int32_t>(SlotReal(self, ClassCount));
        SetElement(Slot(self, Class), r, 0, kit.classId);
        for (int32_t k = 1; k <= 3; ++k) SetElement(Slot(self, Class), r, k, 0.0);
        for (const auto& [stat, bonus] : kit.bonuses) SetSlotReal(self, stat, SlotReal(self, stat) + bonus);
        if (GlobalReal(Advanced_Mode) > 0.5) {
            SetSlotReal(self, SkillPoints, SlotReal(self, SkillPoints) + 1);
            AddGems(self, other, kit.gems);
            ScanBody(self, other, [&](CInstance* limb) {
                if (!HasTag(self, other, limb, "armour")) return true;
                Equip(self, other, limb, ITEM_RAGS, static_cast<int32_t>(kit.ragsPrefix));
                return false;
            });
        } else {
            if (kit.learnsFirst) SetElement(Slot(self, Class), r, 1, 1.0);
            if (kit.bindsFirst) SetElement(Slot(self, ClassAbilityKey), r, 0, KEY_DIGIT_2);
            std::vector<bool> given(kit.rules.size(), false);
            ScanBody(self, other, [&](CInstance* limb) {
                for (size_t k = 0; k < kit.rules.size(); ++k) {
                    const Rule& rule = kit.rules[k];
                    if (rule.elseOf >= 0) continue;  // tried with its first branch
                    // One test of the rule's flag: while it is 0 the rule itself,
                    // once it is 1 its other branch, if it has one.
                    size_t take = k;
                    if (given[k]) {
                        take = kit.rules.size();
                        for (size_t e = 0; e < kit.rules.size(); ++e)
                            if (kit.rules[e].elseOf == int32_t(k)) take = e;
                        if (take == kit.rules.size() || given[take]) continue;
                    }
                    if (!HasTag(self, other, limb, kit.rules[take].tag)) continue;
                    Equip(self, other, limb, kit.rules[take].item, kit.rules[take].prefix);
                    given[take] = true;
                }
                return true;
            });
            for (size_t k = 0; k < kit.rules.size(); ++k)
                if (kit.rules[k].fallback && !given[k]) AddGems(self, other, 1);
            if (kit.extraGems > 0) AddGems(self, other, kit.extraGems);
        }
        bool torch = false;
        ScanBody(self, other, [&](CInstance* limb) {
            RValue& held = Slot(limb, Equipped);
            if (!torch && HasTag(self, other, limb, "grasp") && Value_Kind(&held) == VALUE_REAL &&
                Value_ToReal(&held) == NOONE) {
                Equip(self, other, limb, ITEM_TORCH, static_cast<int32_t>(PREFIX_FLAMING));
                torch = true;
            }
            return true;
        });
        SetSlotReal(self, ClassCount, SlotReal(self, ClassCount) + 1);
    }
}

const Kit SWORDSMAN = {92, {{STR, 3}}, true, true, 2, 22,
                       {{"grasp", 100, 22, true, -1}, {"armour", 32, 22, true, -1}}, 0};
const Kit BOWMAN = {93, {{DEX, 3}}, true, true, 2, 22,
                    {{"grasp", 148, 22, true, -1}, {"grasp", ITEM_TORCH, int32_t(PREFIX_FLAMING), false, 0},
                     {"armour", 32, 22, true, -1}},
                    0};
const Kit CASTER = {95, {{INT, 2}, {ENG, 1}}, true, true, 2, 22, {{"armour", 40, 20, true, -1}}, 1};
}  // namespace

// (character) -> 0
RValue* tsl_Script_SetUp_Swordsman(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Swordsman", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], SWORDSMAN);
    return result;
}

RValue* tsl_Script_SetUp_Bowman(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Bowman", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], BOWMAN);
    return result;
}

RValue* tsl_Script_SetUp_Caster(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Caster", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], CASTER);
    return result;
}
