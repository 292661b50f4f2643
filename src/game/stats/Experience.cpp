// Experience requirements and the level-up. A level needs blue experience
// (from every kill) and green experience (from the first kill of each kind);
// the green requirement grows by one every six levels and the blue one is
// twice the green one past level 1. A level-up adds a skill point, attribute
// points (fewer or more with some undead passives) and each stat's growth,
// and, for the player's character, keeps the run's best level, earns a race
// token every third level and refreshes the rich presence.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "core/ValueOps.h"
#include "game/stats/StatIds.h"

namespace {
constexpr int32_t PASSIVE_GRAVE_SHOCK = 1;
constexpr int32_t PASSIVE_HALF_LIVING = 4;
constexpr int32_t PASSIVE_COLD_STARE = 7;
constexpr int32_t PASSIVE_MASTER_OF_UNDEATH = 14;
constexpr int32_t PASSIVE_USELESS_BODY = 79;

double GreenNeeded(double level) {
    static const double BOUNDS[] = {7, 13, 19, 25, 31, 37, 43};
    for (int32_t k = 0; k < 7; ++k)
        if (Below(level, BOUNDS[k])) return k + 1;
    return std::ceil(level / 6);
}

double BlueNeeded(double level) { return Above(level, 1) ? 2 * GreenNeeded(level) : 1; }

// `+=` as scripts do it: a text in the variable is reported, not converted.
void Add(CInstance* self, int32_t slot, double amount) {
    LocalValue right(amount);
    Value_AddAssign(&Slot(self, slot), &right);
}

void LevelUp(CInstance* self, CInstance* other) {
    using namespace GameVar;
    Add(self, Level, 1);
    Add(self, SkillPoints, 1);
    const bool player = Same(SlotReal(self, AI), 1);
    if (player) {
        const double level = SlotReal(self, Level);
        if (Above(level, GlobalReal(FinalLevel))) SetGlobal(FinalLevel, level);
        if (Same(std::fmod(level, 3), 0)) SetGlobal(CoinsCollected, GlobalReal(CoinsCollected) + 1);
        CallScript(self, other, GameScript::UpdateDiscordStatus, double(self->id));
    }
    auto rank = [&](int32_t passive) {
        return CallScript(self, other, GameScript::HasPassive, double(self->id), passive).Real();
    };
    double points = SlotReal(self, AttributePointsPerLevel);
    if (rank(PASSIVE_GRAVE_SHOCK) > 0.5) points = 1;
    const double halfLiving = rank(PASSIVE_HALF_LIVING);
    if (halfLiving > 0.5) points = Below(halfLiving, 3) ? 1 : 3;
    if (rank(PASSIVE_COLD_STARE) > 0.5) points = 2;
    if (rank(PASSIVE_MASTER_OF_UNDEATH) > 0.5) points = 3;
    Add(self, AttributePoints, points);
    // A useless body loses the plain per-level points at odd levels.
    if (rank(PASSIVE_USELESS_BODY) > 0.5 && Same(std::fabs(std::fmod(SlotReal(self, Level), 2)), 1))
        Add(self, AttributePoints, -SlotReal(self, AttributePointsPerLevel));
    // In the simple mode one point goes to CON at once.
    if (!(GlobalReal(Advanced_Mode) > 0.5) && player && Above(SlotReal(self, AttributePointsPerLevel), 1) &&
        std::trunc(SlotReal(self, CanLvlCON)) >= 1) {
        Add(self, AttributePoints, -1);
        Add(self, CON, 1);
    }
    for (int32_t stat : {STAT_CON, STAT_DEF, STAT_STR, STAT_ENG, STAT_DEX, STAT_SPD, STAT_INT, STAT_CHM})
        Value_AddAssign(&Slot(self, STAT_INFO[stat].base), &Slot(self, STAT_INFO[stat].growth));
}
}  // namespace

RValue* tsl_Script_CalculateBlueExpNeeded(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CalculateBlueExpNeeded", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, BlueNeeded(Value_ToReal(args[0])));
    return result;
}

RValue* tsl_Script_CalculateGreenExpNeeded(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CalculateGreenExpNeeded", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, GreenNeeded(Value_ToReal(args[0])));
    return result;
}

// (who): every live instance of `who` rises one level.
RValue* tsl_Script_LevelUp(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LevelUp", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) LevelUp(self, other);
    return result;
}
