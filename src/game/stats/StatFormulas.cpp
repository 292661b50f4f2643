// The stat formulas. All eight run one pipeline: the base value, the
// equipment worn on the creature's body parts, the buffs that target it,
// then the rules of passives, race traits and a few special items; the
// result is rounded (halves to even) and, for a full evaluation, kept in the
// stat's cache until the Stats begin step lets it go stale. Every evaluation
// that does not end on a cache hit leaves the shares of equipment, buffs and
// passives in the three ATTRFrom globals; an outer formula writes its shares
// after its inner calls, so the globals describe the stat that was asked.
//
// Cross-stat rules call other formulas with the recompute flag 1, which
// neither reads nor writes the cache and skips those rules, so formulas do
// not recurse through each other's conversions. The one cycle left (DEF's
// "Snail Foot" asks speed with flag 3, a full evaluation, whose item scaling
// may ask DEF with flag 1 again) is cut by letting an evaluation of a stat
// with a flag already in progress for the same creature contribute 0.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatPipeline.h"

using namespace GameVar;

const StatInfo STAT_INFO[STAT_COUNT] = {
    {"CON", "Constitution", CON, CONCache, LvlCON, AddCON, MultiCON, GameScript::GetCON},
    {"DEF", "Defense", DEF, DEFCache, LvlDEF, AddDEF, MultiDEF, GameScript::GetDEF},
    {"ENG", "Energy", ENG, ENGCache, LvlENG, AddENG, MultiENG, GameScript::GetENG},
    {"STR", "Strength", STR, STRCache, LvlSTR, AddSTR, MultiSTR, GameScript::GetSTR},
    {"DEX", "Dexterity", DEX, DEXCache, LvlDEX, AddDEX, MultiDEX, GameScript::GetDEX},
    {"SPD", "Speed", SPD, SPDCache, LvlSPD, AddSPD, MultiSPD, GameScript::GetSPD},
    {"INT", "Intelligence", INT, INTCache, LvlINT, AddINT, MultiINT, GameScript::GetINT},
    {"CHM", "Charm", CHM, CHMCache, LvlCHM, AddCHM, MultiCHM, GameScript::GetCHM},
};

namespace {
constexpr int32_t PASSIVE_GRAVE_SHOCK = 1;
constexpr int32_t PASSIVE_UNDYING_IMMORTALITY = 15;
constexpr int32_t PASSIVE_BRUTISH_HIDE = 36;
constexpr int32_t PASSIVE_SHADOW_TENDRILS = 44;
constexpr int32_t PASSIVE_TALL_STRIDER = 47;
constexpr int32_t PASSIVE_BIOHAZARDOUS_SAC = 50;
constexpr int32_t PASSIVE_BIG_HEART = 62;
constexpr int32_t PASSIVE_BIG_STUPID = 63;
constexpr int32_t PASSIVE_SNAIL_FOOT = 69;
constexpr int32_t PASSIVE_WEAK_FINGERS = 80;
constexpr int32_t PASSIVE_WORK_HORSE = 91;
constexpr int32_t PASSIVE_RIVER_SOUL = 92;
constexpr int32_t PASSIVE_STEEL_BORNE = 117;
constexpr int32_t ITEM_LEADERS_MANTLE = 46;

// Evaluations in progress, by creature, stat and flag: the cycle guard.
struct Running {
    int32_t who;
    int32_t stat;
    double flag;
};
std::vector<Running> s_Running;

class RunningScope {
public:
    RunningScope(int32_t who, int32_t stat, double flag) {
        for (const Running& r : s_Running)
            if (r.who == who && r.stat == stat && r.flag == flag) return;
        s_Running.push_back({who, stat, flag});
        entered_ = true;
    }
    ~RunningScope() {
        if (entered_) s_Running.pop_back();
    }
    bool Entered() const { return entered_; }

private:
    bool entered_ = false;
};

bool Exists(StatEval& e, const RValue& value) {
    return CallBuiltin(e.self, e.other, Fn::instance_exists, LocalValue(value)).On();
}

// Steps c to e of the equipment phase for one worn item, for the six stats
// without a phase of their own.
void WornItem(StatEval& e, const RValue& item) {
    e.total += e.ItemStat(item, ItemField::FLAT_BONUS + e.stat);
    const double perLevel = std::ceil(e.ItemStat(item, ItemField::PER_LEVEL_BONUS + e.stat) * e.Level());
    e.total += std::min(perLevel, std::fabs(e.Base()));
    double bonus;
    if (e.full && e.ScalingBonus(item, 1, &bonus)) e.total += std::ceil(bonus);
}

// Every live item worn on a live body part of a Body descendant; charm also
// looks at the bare parts.
void Equipment(StatEval& e) {
    if (!Game_Descends(e.self, e.other, e.self->objectIndex, GameObject::Body)) return;
    for (int32_t i = 0; i < SlotInt(e.self, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotInt(e.self, BodyHeight); ++j) {
            const LocalValue partId(Element(Slot(e.self, BodySlot), i, j));
            if (!Exists(e, partId)) continue;
            CInstance* part = Game_First(e.self, e.other, partId);
            const LocalValue item(Slot(part, Equipped));
            if (!Exists(e, item)) {
                if (e.stat == STAT_CHM) Charm_BarePart(e, part);
                continue;
            }
            if (e.stat == STAT_SPD)
                Speed_WornItem(e, item);
            else if (e.stat == STAT_CHM)
                Charm_WornItem(e, item);
            else
                WornItem(e, item);
        }
}

void EquipmentRules(StatEval& e) {
    if (e.stat == STAT_DEF && e.Wears(ITEM_LEADERS_MANTLE) > 0.5) {
        int32_t followers = 0;
        CInstance* soul = e.self;
        CInstance* caller = e.other;
        for (WithLoop with(soul, caller, GameObject::Soul); with.Next();)
            if (Same(SlotReal(soul, Leader), e.whoId)) ++followers;
        e.total += followers;
    }
    if (e.stat == STAT_CHM) Charm_EquipmentRules(e);
}

void Buffs(StatEval& e) {
    const StatInfo& info = e.Info();
    CInstance* buff = e.self;
    CInstance* caller = e.other;
    for (WithLoop with(buff, caller, GameObject::BuffParent); with.Next();) {
        if (!Same(SlotReal(buff, Target), e.whoId)) continue;
        if (!e.full && Flag(SlotReal(buff, AntiATTRLoop))) continue;
        const double factor = e.stat == STAT_CHM ? Charm_BuffFactor(e, buff) : 1;
        e.total = e.total + SlotReal(buff, info.add) * factor;
        e.total = e.total * SlotReal(buff, info.multi);
    }
}

// Each Buff_DeathToll on the creature doubles the total (for DEX only those
// of rank 2 and up); AntiATTRLoop plays no part here.
void DeathToll(StatEval& e, double minRank) {
    CInstance* buff = e.self;
    CInstance* caller = e.other;
    for (WithLoop with(buff, caller, GameObject::Buff_DeathToll); with.Next();)
        if (Same(SlotReal(buff, Target), e.whoId) && SlotReal(buff, Rank) >= minRank - GAME_EPSILON) e.total *= 2;
}

void BeforeBuffs(StatEval& e) {
    if (e.stat == STAT_ENG && e.full && e.Passive(PASSIVE_SHADOW_TENDRILS)) e.total += e.Formula(STAT_CON, 1);
}

void AfterBuffs(StatEval& e) {
    if (e.stat == STAT_STR) DeathToll(e, -1e300);
    if (e.stat == STAT_DEX) DeathToll(e, 2);
    if (e.stat == STAT_SPD) Speed_AfterBuffs(e);
}

void Passives(StatEval& e) {
    switch (e.stat) {
    case STAT_CON:
        if (e.full && e.Passive(PASSIVE_BIG_HEART)) e.total += e.Formula(STAT_STR, 1);
        if (e.full && e.Passive(PASSIVE_WORK_HORSE)) e.total += e.Formula(STAT_SPD, 1);
        e.RiverSoul();
        if (e.Passive(PASSIVE_WEAK_FINGERS)) e.total = 1;
        break;
    case STAT_DEF:
        if (e.full && Flag(SlotReal(e.self, CON2DEF))) e.total += e.Formula(STAT_CON, 1);
        if (e.full && e.Passive(PASSIVE_BRUTISH_HIDE)) e.total += e.Formula(STAT_STR, 1);
        if (e.Passive(PASSIVE_SNAIL_FOOT)) e.total += e.Formula(STAT_SPD, 3);  // the speed it gives up
        if (e.full && e.Passive(PASSIVE_STEEL_BORNE)) e.total += e.Formula(STAT_CON, 1);
        e.RiverSoul();
        if (e.Passive(PASSIVE_WEAK_FINGERS)) e.total = 1;
        break;
    case STAT_ENG:
        if (e.full && e.Passive(PASSIVE_UNDYING_IMMORTALITY)) e.total += e.Formula(STAT_CON, 1);
        e.RiverSoul();
        break;
    case STAT_STR:
        if (e.Passive(PASSIVE_GRAVE_SHOCK)) e.total *= 2;
        if ((e.full || e.flagIs3) && e.Passive(PASSIVE_BIG_HEART)) e.total += e.Formula(STAT_CON, 1);
        if (e.full && e.Passive(PASSIVE_TALL_STRIDER)) e.total += e.Formula(STAT_SPD, 1);
        e.RiverSoul();
        break;
    case STAT_DEX:
        if (e.Passive(PASSIVE_GRAVE_SHOCK)) e.total /= 2;
        e.RiverSoul();
        if (e.Passive(PASSIVE_BIOHAZARDOUS_SAC)) e.total -= SlotReal(e.self, CON);
        break;
    case STAT_SPD:
        Speed_Passives(e);
        break;
    case STAT_INT:
        e.RiverSoul();
        if (e.full && e.Passive(PASSIVE_BIG_STUPID)) e.total -= e.Formula(STAT_STR, 3);
        if (e.Buff(GameObject::Buff_Dominate)) e.total = 0;
        break;
    case STAT_CHM:
        Charm_Passives(e);
        break;
    }
}
}  // namespace

bool Stat_ItemNumber(int32_t row, int32_t item, double* value) {
    RValue* v = Game_Element(Global(Item_Data), row, item);
    if (!v || !IsNumber(*v)) return false;
    *value = Value_ToReal(v);
    return true;
}

bool StatEval::Passive(int32_t passive) const {
    return CallScript(self, other, GameScript::HasPassive, whoId, passive).On();
}
double StatEval::BuffStacks(int32_t buffObject) const {
    return CallScript(self, other, GameScript::HasBuff, whoId, buffObject).Real();
}
double StatEval::Wears(int32_t item) const {
    return CallScript(self, other, GameScript::HasEquipped, whoId, item).Real();
}
double StatEval::ItemStat(const RValue& item, int32_t field) const {
    return CallScript(self, other, GameScript::GetItemStat, item, field).Real();
}
double StatEval::Level() const { return Stats_EffectiveLevel(self, other, whoId); }
double StatEval::Formula(int32_t formula, double flag) const { return Stat_Value(self, other, formula, whoId, flag); }
void StatEval::RiverSoul() {
    if (Buff(GameObject::Buff_Wet) && Passive(PASSIVE_RIVER_SOUL)) total *= 2;
}

bool StatEval::ScalingBonus(const RValue& itemValue, double penaltyScale, double* bonus) const {
    CInstance* item = Game_First(self, other, itemValue);
    if (!item) return false;
    const int32_t t = SlotInt(item, ItemID);
    double to;
    if (!Stat_ItemNumber(ItemField::SCALING_TO, t, &to) || !Same(to, stat)) return false;
    RValue* factor = Game_Element(Global(Item_Data), ItemField::SCALING_FACTOR, t);
    double k = factor ? Value_ToReal(factor) : 0;
    if (k > GAME_EPSILON) k *= ItemStat(itemValue, ItemField::SCALING_MULTIPLIER);
    if (k < -GAME_EPSILON) {
        if (Same(penaltyScale, 0)) return false;
        k *= penaltyScale;
    }
    const LocalValue none(-1.0);
    RValue* from = Game_Element(Global(Item_Data), ItemField::SCALING_FROM, t);
    RValue* minus = Game_Element(Global(Item_Data), ItemField::SCALING_MINUS, t);
    const double gain = Stat_Checker(self, other, from ? *from : static_cast<const RValue&>(none), whoId, 1) -
                        Stat_Checker(self, other, minus ? *minus : static_cast<const RValue&>(none), whoId, 1);
    *bonus = std::max(gain, 0.0) * k;
    return true;
}

void Stat_Evaluate(CInstance* self, CInstance* other, int32_t stat, int32_t argc, RValue** args, RValue* result) {
    StatEval e{self, other, stat};
    LocalValue flag(0.0);
    if (argc >= 2) flag = LocalValue(*args[1]);
    bool snail = false;
    if (stat == STAT_SPD) {
        // Snail Foot gives all speed to DEF; flag 3 is the full evaluation
        // that asks for the speed it gives.
        snail = CallScript(self, other, GameScript::HasPassive, LocalValue(*args[0]), PASSIVE_SNAIL_FOOT).On();
        if (IsNumber(flag) && Same(flag.Real(), 3)) {
            snail = false;
            flag = LocalValue(0.0);
        }
    }
    const double flagValue = flag.Real();
    e.full = flagValue <= GAME_EPSILON;
    e.flagIs3 = IsNumber(flag) && Same(flagValue, 3);

    CInstance* creature = self;
    CInstance* caller = other;
    for (WithLoop with(creature, caller, Value_ToInt32(args[0])); with.Next();) {
        e.self = creature;
        e.other = caller;
        e.whoId = creature->id;
        const StatInfo& info = e.Info();
        if (e.full) {
            RValue& cache = Slot(creature, info.cache);
            if (!(IsNumber(cache) && Same(Value_ToReal(&cache), STAT_CACHE_STALE))) {
                if (snail)
                    Value_SetReal(result, 0);
                else
                    Value_Assign(result, &cache);
                return;
            }
        }
        const RunningScope running(creature->id, stat, flagValue);
        if (!running.Entered()) return;  // result stays 0

        e.total = e.Base();
        e.equipment = -e.total;
        if (stat == STAT_CHM) Charm_Begin(e);
        Equipment(e);
        EquipmentRules(e);
        e.equipment += e.total;
        if (stat == STAT_CHM && e.naked) e.total -= 20;  // counted in no share
        e.buffs = -e.total;
        BeforeBuffs(e);
        Buffs(e);
        AfterBuffs(e);
        e.buffs += e.total;
        e.passives = -e.total;
        Passives(e);
        e.passives += e.total;
        if (stat == STAT_CHM) Charm_Final(e);
        if (e.full) SetSlotReal(creature, info.cache, GameRound(e.total));
    }
    SetGlobal(ATTRFromEquipment, e.equipment);
    SetGlobal(ATTRFromBuffs, e.buffs);
    SetGlobal(ATTRFromPassives, e.passives);
    Value_SetReal(result, snail ? 0 : GameRound(e.total));
}

double Stat_Value(CInstance* self, CInstance* other, int32_t stat, double who) {
    LocalValue id(who), result(0.0);
    RValue* args[] = {&id};
    Stat_Evaluate(self, other, stat, 1, args, &result);
    return result.Real();
}

double Stat_Value(CInstance* self, CInstance* other, int32_t stat, double who, double flag) {
    LocalValue id(who), flagValue(flag), result(0.0);
    RValue* args[] = {&id, &flagValue};
    Stat_Evaluate(self, other, stat, 2, args, &result);
    return result.Real();
}

#define STAT_FORMULA(Name, stat)                                                                             \
    RValue* tsl_Script_##Name(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) { \
        StackTraceScope trace("tsl_Script_" #Name, 1);                                                       \
        ScriptResult_Begin(result);                                                                          \
        Stat_Evaluate(self, other, stat, argc, args, result);                                                \
        return result;                                                                                       \
    }
STAT_FORMULA(GetCON, STAT_CON)
STAT_FORMULA(GetDEF, STAT_DEF)
STAT_FORMULA(GetENG, STAT_ENG)
STAT_FORMULA(GetSTR, STAT_STR)
STAT_FORMULA(GetDEX, STAT_DEX)
STAT_FORMULA(GetSPD, STAT_SPD)
STAT_FORMULA(GetINT, STAT_INT)
STAT_FORMULA(GetCHM, STAT_CHM)
#undef STAT_FORMULA
