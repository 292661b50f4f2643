// Speed's own rules in the stat pipeline: a creature can scale down the
// speed penalties of the armour it wears, stack-based speed buffs and a DEX
// conversion follow the buffs, and sprinting adds a fixed amount before the
// River Soul doubling. The "Snail Foot" rule itself (all speed given to DEF)
// is applied to the result in Stat_Evaluate, after cache and shares.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatPipeline.h"

namespace {
constexpr int32_t PASSIVE_TALL_STRIDER = 47;
constexpr int32_t PASSIVE_WORK_HORSE = 91;
constexpr double SPRINT_BONUS = 10;
constexpr double UNCANNY_SPEED_PER_STACK = 10;
constexpr double LEAPING_STEPS_PER_STACK = 0.01;
}  // namespace

void Speed_WornItem(StatEval& e, const RValue& item) {
    const double penaltyScale = SlotReal(e.self, GameVar::ArmourSpeedPenaltyScale);
    double b = e.ItemStat(item, ItemField::FLAT_BONUS + STAT_SPD);
    if (b < -GAME_EPSILON) b *= penaltyScale;
    e.total += b;
    b = e.ItemStat(item, ItemField::PER_LEVEL_BONUS + STAT_SPD) * e.Level();
    if (b < -GAME_EPSILON) b *= penaltyScale;
    e.total += std::min(std::ceil(b), std::fabs(e.Base()));
    if (!e.full) return;
    double bonus;
    if (e.ScalingBonus(item, penaltyScale, &bonus)) e.total += std::ceil(bonus);
}

void Speed_AfterBuffs(StatEval& e) {
    const double dex2spd = SlotReal(e.self, GameVar::DEX2SPD);
    if (e.full && Above(dex2spd, 0)) e.total += e.Formula(STAT_DEX, 1) * dex2spd;
    e.total += UNCANNY_SPEED_PER_STACK * e.BuffStacks(GameObject::Buff_UncannySpeed);
    const double leaping = e.BuffStacks(GameObject::Buff_LeapingSteps);
    if (leaping > 0.5) e.total *= 1 + LEAPING_STEPS_PER_STACK * leaping;
}

void Speed_Passives(StatEval& e) {
    if (Flag(SlotReal(e.self, GameVar::Sprinting))) e.total += SPRINT_BONUS;
    if (e.full && e.Passive(PASSIVE_TALL_STRIDER)) e.total += e.Formula(STAT_STR, 1);
    if (e.full && e.Passive(PASSIVE_WORK_HORSE)) e.total += e.Formula(STAT_CON, 1);
    e.RiverSoul();
}
