// The starting kits of the player's class: the class appended to the
// character's class slots with its attribute bonuses, then either the
// normal kit (the first ability learned and bound, the kit's items put on
// the limbs that take them, a gem or the item itself in the pack in place of
// an item no limb takes) or the advanced kit (a skill point, gems and rags),
// and in both a flaming torch for the first empty grasping limb, then the
// kit's materials, if it has any.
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
    double fallback;  // the item put into the inventory, one, when no limb took the rule's; 0 none
    int32_t elseOf;  // -1, or the rule whose flag, once set, selects this one
};

struct Kit {
    double classId;
    std::vector<std::pair<int32_t, double>> bonuses;
    bool learnsFirst, bindsFirst;
    double gems;
    int32_t ragsPrefix;
    std::vector<Rule> rules;
    double extraGems;  // gems given after the fallbacks in the normal kit
    std::vector<std::pair<double, double>> afterTorch;  // items and counts given after the torch, in both modes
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

void AddItems(CInstance* self, CInstance* other, double item, double n) {
    CallScript(self, other, GameScript::AddItemIDToInventory, double(self->id), item, n);
}

void RunKit(CInstance* self, CInstance* other, RValue* who, const Kit& kit) {
    for (WithLoop with(self, other, Value_ToInt32(who)); with.Next();) {
        const int32_t r = static_cast<int32_t>(SlotReal(self, ClassCount));
        SetElement(Slot(self, Class), r, 0, kit.classId);
        for (int32_t k = 1; k <= 3; ++k) SetElement(Slot(self, Class), r, k, 0.0);
        for (const auto& [stat, bonus] : kit.bonuses) SetSlotReal(self, stat, SlotReal(self, stat) + bonus);
        if (GlobalReal(Advanced_Mode) > 0.5) {
            SetSlotReal(self, SkillPoints, SlotReal(self, SkillPoints) + 1);
            AddItems(self, other, ITEM_GREEN_GEM, kit.gems);
            ScanBody(self, other, [&](CInstance* limb) {
                if (!HasTag(self, other, limb, "armour")) return true;
                Equip(self, other, limb, ITEM_RAGS, kit.ragsPrefix);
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
                if (kit.rules[k].fallback > 0 && !given[k]) AddItems(self, other, kit.rules[k].fallback, 1);
            if (kit.extraGems > 0) AddItems(self, other, ITEM_GREEN_GEM, kit.extraGems);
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
        for (const auto& [item, count] : kit.afterTorch) AddItems(self, other, item, count);
        SetSlotReal(self, ClassCount, SlotReal(self, ClassCount) + 1);
    }
}

constexpr double GEM = ITEM_GREEN_GEM;
constexpr int32_t POOR = 22;
const Kit SWORDSMAN = {92, {{STR, 3}}, true, true, 2, POOR,
                       {{"grasp", 100, POOR, GEM, -1}, {"armour", 32, POOR, GEM, -1}}, 0, {}};
const Kit BOWMAN = {93, {{DEX, 3}}, true, true, 2, POOR,
                    {{"grasp", 148, POOR, GEM, -1}, {"grasp", ITEM_TORCH, int32_t(PREFIX_FLAMING), 0, 0},
                     {"armour", 32, POOR, GEM, -1}},
                    0, {}};
const Kit CASTER = {95, {{INT, 2}, {ENG, 1}}, true, true, 2, POOR, {{"armour", 40, 20, GEM, -1}}, 1, {}};
// A wand and an old book, which goes into the pack when no second hand holds it.
const Kit SCHOLAR = {94, {{INT, 1}, {ENG, 2}}, true, false, 2, POOR,
                     {{"grasp", 160, POOR, GEM, -1}, {"grasp", 179, NO_PREFIX, 179, 0}, {"armour", ITEM_RAGS, POOR, 0, -1}},
                     0, {}};
// A club and a charm, and rags of no quality.
Kit SocialKit(double classId) {
    return {classId, {{CHM, 3}}, true, true, 2, NO_PREFIX,
            {{"grasp", 100, POOR, GEM, -1}, {"grasp", 86, POOR, GEM, 0}, {"armour", ITEM_RAGS, NO_PREFIX, 0, -1}},
            0, {}};
}
const Kit BARD = SocialKit(97), LEADER = SocialKit(98);
// A club and rags, and timber and rope to work with.
const Kit CRAFTSMAN = {96, {{CON, 3}}, true, false, 1, POOR,
                       {{"grasp", 100, POOR, GEM, -1}, {"armour", ITEM_RAGS, POOR, ITEM_RAGS, -1}}, 0,
                       {{12, 2}, {14, 2}}};
// A shield and a cloak, and no ability learned.
Kit ShieldKit(double classId, int32_t attribute) {
    return {classId, {{attribute, 3}}, false, false, 2, POOR,
            {{"grasp", 146, POOR, GEM, -1}, {"armour", 32, POOR, GEM, -1}}, 0, {}};
}
const Kit BLOCKER = ShieldKit(100, DEF), ATHELETE = ShieldKit(99, SPD);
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

RValue* tsl_Script_SetUp_Scholar(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Scholar", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], SCHOLAR);
    return result;
}

RValue* tsl_Script_SetUp_Bard(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Bard", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], BARD);
    return result;
}

RValue* tsl_Script_SetUp_Leader(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Leader", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], LEADER);
    return result;
}

RValue* tsl_Script_SetUp_Craftsman(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Craftsman", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], CRAFTSMAN);
    return result;
}

RValue* tsl_Script_SetUp_Blocker(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Blocker", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], BLOCKER);
    return result;
}

RValue* tsl_Script_SetUp_Athelete(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Athelete", 1);
    ScriptResult_Begin(result);
    RunKit(self, other, args[0], ATHELETE);
    return result;
}
