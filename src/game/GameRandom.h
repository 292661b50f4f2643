// irandom and choose as the game's code calls them: straight to the
// runtime's one random generator, so every draw keeps its place in the
// sequence a seed gives.
#pragma once

#include <cmath>
#include <initializer_list>

#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace GameRandom {
// irandom(n): n cut to a whole number first.
inline double IRandom(double n) {
    return Math_IRandom(static_cast<int32_t>(std::trunc(n)));
}
// choose(a, b, ...) over at most eight numbers.
inline double Choose(std::initializer_list<double> values) {
    LocalValue args[8];
    RValue* pointers[8];
    int32_t n = 0;
    for (double v : values) {
        if (n == 8) break;
        Value_SetReal(&args[n], v);
        pointers[n] = &args[n];
        ++n;
    }
    LocalValue result;
    Math_Choose(&result, n, pointers);
    return result.Real();
}
}  // namespace GameRandom
