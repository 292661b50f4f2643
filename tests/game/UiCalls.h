// Calling the game's interface scripts and events from a test scene: a
// script with any arguments, and one event of an instance.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "GameState.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Object.h"

namespace UiCalls {

using Script = RValue* (*)(CInstance*, CInstance*, RValue*, int32_t, RValue**);

inline LocalValue Run(Script script, CInstance* self, std::initializer_list<LocalValue> args) {
    std::vector<LocalValue> values(args);
    std::vector<RValue*> argv;
    for (LocalValue& v : values) argv.push_back(&v);
    LocalValue result;
    script(self, self, &result, static_cast<int32_t>(argv.size()), argv.data());
    return result;
}

inline std::string Text(const RValue& v) {
    return GameState_Text(v);
}
inline std::string Text(double d) {
    return GameState_Text(Value_Real(d));
}

inline void Event(CInstance* inst, int32_t object, int32_t kind, int32_t number) {
    Event_PerformObject(inst, inst, object, kind, number);
}
inline void Step(CInstance* inst, int32_t object) {
    Event(inst, object, EVENT_STEP, 0);
}
inline void DrawEnd(CInstance* inst, int32_t object) {
    Event(inst, object, EVENT_DRAW, 73);
}

inline CInstance* Make(int32_t object, double x, double y) {
    return Instance_FindById(Instance_CreateId(static_cast<float>(x), static_cast<float>(y), object));
}
inline void DestroyAll(CInstance* self, int32_t object) {
    CInstance* other = self;
    for (WithLoop with(self, other, object); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
}
inline bool Exists(int32_t id) {
    return Instance_Exists(nullptr, nullptr, id);
}

}  // namespace UiCalls
