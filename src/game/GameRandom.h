// irandom and choose as the game's code calls them: straight to the
// runtime's one random generator, so every draw keeps its place in the
// sequence a seed gives.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace GameRandom {
// irandom(n): n cut to a whole number first.
inline double IRandom(double n) {
    return Math_IRandom(static_cast<int32_t>(std::trunc(n)));
}
// choose(a, b, ...) over any number of numbers.
inline double Choose(const std::vector<double>& values) {
    std::vector<LocalValue> args(values.begin(), values.end());
    std::vector<RValue*> pointers;
    for (LocalValue& v : args) pointers.push_back(&v);
    LocalValue result;
    Math_Choose(&result, static_cast<int32_t>(pointers.size()), pointers.data());
    return result.Real();
}
inline double Choose(std::initializer_list<double> values) { return Choose(std::vector<double>(values)); }
}  // namespace GameRandom
