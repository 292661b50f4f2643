// The race pickers of the enemy pools: each gives a race number of the race
// table, every listed race with equal chance. The zone pickers keep a third
// of their draws for the neutral races, so every zone meets the common folk.
#include "game/GameCode.h"
#include "game/GameRandom.h"
#include "vm/GameApi.h"

namespace {
using GameRandom::Choose;
using GameRandom::IRandom;

RValue* Answer(RValue* result, double race) {
    ScriptResult_Begin(result);
    Value_SetReal(result, race);
    return result;
}
double Neutral() {
    return Choose({30, 1, 3, 2, 4, 8});
}
// Two draws in three from the zone's own races, else a neutral race.
double ZoneOrNeutral(std::initializer_list<double> zoneRaces) {
    return IRandom(2) != 0 ? Choose(zoneRaces) : Neutral();
}
}  // namespace

RValue* tsl_Script_GetRandomNeutralRace(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomNeutralRace", 1);
    return Answer(result, Neutral());
}

RValue* tsl_Script_GetRandomRareRace(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomRareRace", 1);
    return Answer(result, Choose({22, 12, 34, 24, 9, 10, 5}));
}

RValue* tsl_Script_GetRandomHumanRace(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomHumanRace", 1);
    return Answer(result, Choose({1, 1, 2, 3}));
}

RValue* tsl_Script_GetRandomCavernRace(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomCavernRace", 1);
    return Answer(result, ZoneOrNeutral({13, 14, 26, 31, 16, 6, 15}));
}

RValue* tsl_Script_GetRandomHotRace(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomHotRace", 1);
    return Answer(result, ZoneOrNeutral({18, 17, 19, 11, 20, 32, 27, 12}));
}

RValue* tsl_Script_GetRandomSewerRace(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GetRandomSewerRace", 1);
    return Answer(result, ZoneOrNeutral({30, 7, 5, 23, 6, 14, 25}));
}
