// The eight stat formulas for native callers, the stat lookup by id and the
// derived scales the formulas use. Game code reaches the same through the
// scripts GetCON ... GetCHM, GetSTAT, GetSTATPure, GetSTATChecker and GetLVL.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

// Formula `stat` of creature `who` as a script value into `result`: a call
// with argc 1 is a full evaluation (cache read and filled), argc 2 passes
// args[1] as the recompute flag. A cache hit returns the cache as stored.
void Stat_Evaluate(CInstance* self, CInstance* other, int32_t stat, int32_t argc, RValue** args, RValue* result);
// The same as a number: Stat_Value(self, other, STAT_CON, id) is GetCON(id),
// with a flag GetCON(id, flag).
double Stat_Value(CInstance* self, CInstance* other, int32_t stat, double who);
double Stat_Value(CInstance* self, CInstance* other, int32_t stat, double who, double flag);
// GetSTATChecker: the stat named by a value (truncated; outside 0..7 gives 0).
double Stat_Checker(CInstance* self, CInstance* other, const RValue& stat, double who, double flag);

// GetLVL: the level of the last live instance of `who`, with its followers
// while it wears a "Legionnaire Helmet"; 0 when none is live.
double Stats_EffectiveLevel(CInstance* self, CInstance* other, double who);
