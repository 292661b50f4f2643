// Shoves: a new impulse added, as a vector, to a mover's knockback or
// pushback (held as speed and direction); the capped knockback never
// grows faster than the larger of the old motion and the impulse.
#include "game/combat/CombatCalls.h"

namespace {
using namespace GameVar;
using namespace Combat;

void Shove(CInstance* self, CInstance* other, RValue** args, int32_t speed, int32_t direction, bool capped) {
    const double strength = Value_ToReal(args[1]), towards = Value_ToReal(args[2]);
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(args[0])); with.Next();) {
        if (!Descends(s, GameObject::Movement)) continue;
        const double now = Get(s, speed), dir = Get(s, direction);
        const double cap = std::max(now, strength);
        const double kx = LenX(s, o, now, dir) + LenX(s, o, strength, towards);
        const double ky = LenY(s, o, now, dir) + LenY(s, o, strength, towards);
        const double length = Distance(s, o, 0, 0, kx, ky);
        Set(s, speed, capped ? std::min(length, cap) : length);
        Set(s, direction, DirectionTo(s, o, 0, 0, kx, ky));
    }
}
}  // namespace

// (target, strength, direction)
RValue* tsl_Script_ApplyKnockback(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ApplyKnockback", 1);
    ScriptResult_Begin(result);
    Shove(self, other, args, Knockback, KnockbackDir, false);
    return result;
}

// (target, strength, direction)
RValue* tsl_Script_ApplyKnockbackCapped(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ApplyKnockbackCapped", 1);
    ScriptResult_Begin(result);
    Shove(self, other, args, Knockback, KnockbackDir, true);
    return result;
}

// (target, strength, direction)
RValue* tsl_Script_ApplyPushback(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ApplyPushback", 1);
    ScriptResult_Begin(result);
    Shove(self, other, args, Pushback, PushbackDir, false);
    return result;
}
