// The script language's comparisons of two numbers: within the comparison
// epsilon (math_set_epsilon), so that a sum that lands a rounding error short
// of a threshold still reaches it.
#pragma once

#include "core/ValueOps.h"

namespace ScriptCompare {
inline bool Lt(double a, double b) { return a - b < -g_MathEpsilon; }
inline bool Le(double a, double b) { return a - b <= g_MathEpsilon; }
inline bool Gt(double a, double b) { return a - b > g_MathEpsilon; }
inline bool Ge(double a, double b) { return a - b >= -g_MathEpsilon; }
}  // namespace ScriptCompare
