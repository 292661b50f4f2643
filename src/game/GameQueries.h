// Small questions game code asks of instances: the first instance a value
// names, whether it is live, and whether one object descends from another.
#pragma once

#include <cmath>

#include "core/ValueOps.h"
#include "game/GameBuiltins.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

// The first instance a `with` over the value visits (an instance id, an
// object index, all), or null when it names none.
inline CInstance* Game_First(CInstance* self, CInstance* other, int32_t target) {
    for (WithLoop with(self, other, target); with.Next();) return self;
    return nullptr;
}
inline CInstance* Game_First(CInstance* self, CInstance* other, const RValue& target) {
    RValue copy = target;
    return Game_First(self, other, Value_ToInt32(&copy));
}

// `object_is_ancestor`: strict descent, an object is not its own ancestor.
inline bool Game_Descends(CInstance* self, CInstance* other, int32_t object, int32_t ancestor) {
    return CallBuiltin(self, other, Fn::object_is_ancestor, object, ancestor).On();
}

// Element [i, j] of a variable that may not hold an array (yet): null when it
// does not, or when the element is missing. For reads that have an answer
// for "nothing there"; reads that must exist use Element.
inline RValue* Game_Element(RValue& array, int32_t i, int32_t j) {
    if (Value_Kind(&array) != VALUE_ARRAY) return nullptr;
    return Array_Lookup(&array, Array_Index(i, j));
}

// The game's `==` between a value and a number: within the comparison
// epsilon, and never true for a value that is not a number.
inline bool Game_NumberIs(RValue& v, double n) {
    const uint32_t kind = Value_Kind(&v);
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL) return false;
    return std::fabs(Value_ToReal(&v) - n) <= g_MathEpsilon;
}
// Whether the creature's control mode is `mode` (1 the player, 2 the
// computer mind); an AI that holds no number is none of them.
inline bool Game_IsAI(CInstance* self, double mode) { return Game_NumberIs(Slot(self, GameVar::AI), mode); }
