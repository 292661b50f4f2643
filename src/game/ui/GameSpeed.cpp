// GetSpeed, AddTimeStutter and ScreenShake. They only feed the world-time
// globals and the camera's shake; time control and the camera carry out the
// slowing and the shaking.
#include "game/ui/GameSpeed.h"

#include <algorithm>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace {
constexpr double TIME_STUTTER_MAX = 0.9;

// Strict descent: an object is not its own ancestor.
bool Descends(CInstance*, CInstance*, int32_t object, int32_t ancestor) { return Object_IsAncestor(object, ancestor); }
bool IsOrDescends(CInstance* self, CInstance* other, int32_t object, int32_t ancestor) {
    return object == ancestor || Descends(self, other, object, ancestor);
}

// The first instance that a `with` over the value visits, or null.
CInstance* FirstNamed(CInstance* self, CInstance* other, int32_t target) {
    for (WithLoop with(self, other, target); with.Next();) return self;
    return nullptr;
}
}  // namespace

double GameSpeed_Get(CInstance* self, CInstance* other, bool hasTarget, double target) {
    const double worldSpeed = GlobalReal(GameVar::WorldSpeed);
    const int32_t object = self ? self->objectIndex : -1;
    if (self && Descends(self, other, object, GameObject::AttackParent))
        if (CInstance* follow = FirstNamed(self, other, SlotInt(self, GameVar::Follow)))
            return worldSpeed * SlotReal(follow, GameVar::PersonalTimeFactor);
    if (self && IsOrDescends(self, other, object, GameObject::BodyPart))
        if (CInstance* owner = FirstNamed(self, other, SlotInt(self, GameVar::Owner)))
            return worldSpeed * SlotReal(owner, GameVar::PersonalTimeFactor);
    if (hasTarget)
        if (CInstance* named = FirstNamed(self, other, static_cast<int32_t>(target)))
            return IsOrDescends(self, other, named->objectIndex, GameObject::TimeParent)
                       ? worldSpeed * SlotReal(named, GameVar::PersonalTimeFactor)
                       : worldSpeed;
    if (self && IsOrDescends(self, other, object, GameObject::TimeParent))
        return worldSpeed * SlotReal(self, GameVar::PersonalTimeFactor);
    return worldSpeed;
}

// ([instance or object])
RValue* tsl_Script_GetSpeed(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_GetSpeed", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, GameSpeed_Get(self, other, argc > 0, argc > 0 ? Value_ToReal(args[0]) : -4));
    return result;
}

// (amount): a stutter in force that is larger than the new one stays.
RValue* tsl_Script_AddTimeStutter(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_AddTimeStutter", 1);
    ScriptResult_Begin(result);
    const double amount = Value_ToReal(args[0]);
    if (GlobalReal(GameVar::TimeStutter) <= amount) SetGlobal(GameVar::TimeStutter, GlobalReal(GameVar::TimeStutter) + amount);
    SetGlobal(GameVar::TimeStutter, std::min(GlobalReal(GameVar::TimeStutter), TIME_STUTTER_MAX));
    return result;
}

// (severity, time): only a stronger shake replaces the one in progress.
RValue* tsl_Script_ScreenShake(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ScreenShake", 1);
    ScriptResult_Begin(result);
    const double severity = Value_ToReal(args[0]), time = Value_ToReal(args[1]);
    for (WithLoop with(self, other, GameObject::Camera); with.Next();)
        if (severity > SlotReal(self, GameVar::ShakeSeverity)) {
            SetSlotReal(self, GameVar::ShakeSeverity, severity);
            SetSlotReal(self, GameVar::ShakeTime, time);
        }
    return result;
}
