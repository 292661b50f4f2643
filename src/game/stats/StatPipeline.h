// One evaluation of a stat formula, shared by the eight formulas: the
// running total, the three shares it leaves in the globals, and the places
// where a formula's own rules step in. The general rules live in
// StatFormulas.cpp, speed's in SpeedFormula.cpp, charm's in CharmFormula.cpp.
#pragma once

#include "game/GameQueries.h"
#include "game/stats/StatIds.h"

struct StatEval {
    CInstance* self;   // the creature while its with-block runs
    CInstance* other;  // the caller there
    int32_t stat;
    double whoId = 0;
    bool full = true;    // flag at most 0: cache read and written, every rule
    bool flagIs3 = false;
    double total = 0, equipment = 0, buffs = 0, passives = 0;
    // Charm's working values.
    double positiveScale = 1, negativeScale = 1;
    bool naked = false;

    const StatInfo& Info() const { return STAT_INFO[stat]; }
    double Base() const { return SlotReal(self, Info().base); }
    bool Passive(int32_t passive) const;
    bool Buff(int32_t buffObject) const { return BuffStacks(buffObject) > 0.5; }
    double BuffStacks(int32_t buffObject) const;
    double Wears(int32_t item) const;
    double ItemStat(const RValue& item, int32_t field) const;
    double Level() const;
    // Another formula of the same creature with a recompute flag.
    double Formula(int32_t other, double flag) const;
    // The River Soul rule: a wet creature with "River Soul" doubles the total.
    void RiverSoul();
    // The item scaling rule's bonus before its own rounding: the item's
    // factor times how much its feeding stat exceeds its subtracted stat, or
    // false when the item gives this stat none. `penaltyScale` scales a
    // negative factor (speed); 0 there gives no bonus.
    bool ScalingBonus(const RValue& item, double penaltyScale, double* bonus) const;
};

// Item table element [row, t] when it is a number.
bool Stat_ItemNumber(int32_t row, int32_t item, double* value);

// The equipment phase of speed and charm (steps c to e for one worn item),
// and their rules in the later phases.
void Speed_WornItem(StatEval& e, const RValue& item);
void Speed_AfterBuffs(StatEval& e);
void Speed_Passives(StatEval& e);
void Charm_Begin(StatEval& e);
void Charm_WornItem(StatEval& e, const RValue& item);
void Charm_BarePart(StatEval& e, CInstance* part);
void Charm_EquipmentRules(StatEval& e);
double Charm_BuffFactor(StatEval& e, CInstance* buff);
void Charm_Passives(StatEval& e);
void Charm_Final(StatEval& e);
