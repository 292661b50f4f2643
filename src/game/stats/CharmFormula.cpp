// Charm's own rules in the stat pipeline: a worn "Pretty Bow" enlarges
// positive item bonuses and shrinks negative ones, an uncovered body part
// tagged naked costs 20, "Starry Eyes" turns carried stardust into charm, the
// intimidation buff counts only with "Skull Token"s worn, and a worn
// "Cultist Mask" turns the final value (and the cache, not the shares) into
// its opposite.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatPipeline.h"

namespace {
constexpr int32_t ITEM_STARDUST = 24;
constexpr int32_t ITEM_PRETTY_BOW = 70;
constexpr int32_t ITEM_CULTIST_MASK = 84;
constexpr int32_t ITEM_SKULL_TOKEN = 96;
constexpr int32_t PASSIVE_GRAVE_SHOCK = 1;
constexpr int32_t PASSIVE_VOLUPTUOUS_CURVES = 31;
constexpr int32_t PASSIVE_BIOHAZARDOUS_SAC = 50;
constexpr int32_t PASSIVE_STARRY_EYES = 242;

// A bonus scaled by the sign's scale, rounded up.
void SignedAdd(StatEval& e, double b) { e.total += std::ceil(b * (Above(b, 0) ? e.positiveScale : e.negativeScale)); }

double TagCount(StatEval& e, const char* word, CInstance* part) {
    return CallBuiltin(e.self, e.other, Fn::string_count, word, LocalValue(Slot(part, GameVar::Tags))).Real();
}
}  // namespace

void Charm_Begin(StatEval& e) {
    e.positiveScale = 1;
    e.negativeScale = 1;
    if (e.Wears(ITEM_PRETTY_BOW) > 0.5) {
        e.positiveScale = 1.5;
        e.negativeScale = 0.5;
    }
    e.naked = false;
}

void Charm_WornItem(StatEval& e, const RValue& item) {
    SignedAdd(e, e.ItemStat(item, ItemField::FLAT_BONUS + STAT_CHM));
    const double b = e.ItemStat(item, ItemField::PER_LEVEL_BONUS + STAT_CHM);
    if (Above(b, 0))
        e.total += std::min(std::ceil(b * e.Level() * e.positiveScale), std::fabs(e.Base()));
    else
        e.total += std::ceil(b * e.Level() * e.negativeScale);
    double bonus;
    if (e.full && e.ScalingBonus(item, 1, &bonus)) SignedAdd(e, bonus);
}

void Charm_BarePart(StatEval& e, CInstance* part) {
    if (Above(TagCount(e, "naked", part), 0) && !Above(TagCount(e, "ethereal", part), 0)) e.naked = true;
}

void Charm_EquipmentRules(StatEval& e) {
    if (e.Passive(PASSIVE_STARRY_EYES)) {
        const double stardust = CallScript(e.self, e.other, GameScript::CountInInventory, e.whoId, ITEM_STARDUST).Real();
        e.total += std::min(e.Base(), stardust);
    }
}

// Only Buff_Intimidation itself, not its descendants, needs the tokens.
double Charm_BuffFactor(StatEval& e, CInstance* buff) {
    return buff->objectIndex == GameObject::Buff_Intimidation ? e.Wears(ITEM_SKULL_TOKEN) : 1;
}

void Charm_Passives(StatEval& e) {
    if (e.Passive(PASSIVE_GRAVE_SHOCK) && Above(e.total, 0)) e.total = 0;
    e.RiverSoul();
    if (e.full && e.Passive(PASSIVE_VOLUPTUOUS_CURVES)) e.total += std::floor(e.Formula(STAT_CON, 1) * 0.25);
    if (e.Passive(PASSIVE_BIOHAZARDOUS_SAC)) e.total -= SlotReal(e.self, GameVar::CON);
}

void Charm_Final(StatEval& e) {
    if (e.Wears(ITEM_CULTIST_MASK) > 0.5) e.total = -e.total;
}
