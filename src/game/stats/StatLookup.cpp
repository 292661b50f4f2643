// A stat asked for by its id: the full value through its formula, the base
// value straight from the creature's variable, or the formula with a
// recompute flag. Ids outside 0..7 after truncation answer 0 and call
// nothing.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"

namespace {
// The id a value names (a string read as a number, truncated toward zero),
// or -1 outside 0..7.
int32_t StatIdOf(const RValue& value) {
    RValue copy = value;
    const double d = std::trunc(Value_ToReal(&copy));
    return d >= 0 && d < double(STAT_COUNT) ? static_cast<int32_t>(d) : -1;
}
}  // namespace

double Stat_Checker(CInstance* self, CInstance* other, const RValue& stat, double who, double flag) {
    const int32_t id = StatIdOf(stat);
    return id < 0 ? 0 : Stat_Value(self, other, id, who, flag);
}

// (stat, who): the formula with `who` alone, so it works with its cache.
RValue* tsl_Script_GetSTAT(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetSTAT", 1);
    ScriptResult_Begin(result);
    const int32_t id = StatIdOf(*args[0]);
    if (id >= 0) Stat_Evaluate(self, other, id, 1, &args[1], result);
    return result;
}

// (stat, who, flag): the formula with its recompute flag as received.
RValue* tsl_Script_GetSTATChecker(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetSTATChecker", 1);
    ScriptResult_Begin(result);
    const int32_t id = StatIdOf(*args[0]);
    if (id >= 0) Stat_Evaluate(self, other, id, 2, &args[1], result);
    return result;
}

// (stat, who): the base variable of the target's first instance; undefined
// when the target names no live instance.
RValue* tsl_Script_GetSTATPure(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetSTATPure", 1);
    ScriptResult_Begin(result);
    const int32_t id = StatIdOf(*args[0]);
    if (id < 0) return result;
    Value_SetUndefined(result);
    Variable_GetOnTarget(Value_ToInt32(args[1]), STAT_INFO[id].base, ARRAY_INDEX_NONE, result);
    return result;
}
