// The interpreter's relational and equality operators of JavaScript mode.
#pragma once

#include "core/RValue.h"

// x < y: out becomes the real 1 or 0, or undefined when either side is NaN.
int JS_RelationalComparison(RValue* out, const RValue* x, const RValue* y, bool leftFirst);
// x == y: only out's payload is written (1 or 0).
int JS_EqualityComparison(RValue* out, const RValue* x, const RValue* y);
