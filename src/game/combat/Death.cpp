// Death: a living creature at no health becomes a corpse, an animated body
// with "Faulty Power" and no energy left falls still, unless the grace of
// "Death Toll" holds it up; the killer is rewarded and a creature outside
// the player's side loses what it carries.
#include "game/combat/CombatCalls.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t PASSIVE_FAULTY_POWER = 101, PASSIVE_DEATH_TOLL = 160;
constexpr double GRACE_STEPS = 300;

bool AtNoHealth(CInstance* c) { return !Above(Get(c, Health), 0); }
bool FallsStill(CInstance* c, CInstance* other) {
    return AtNoHealth(c) && Whole(c, Animated) && !Above(Get(c, GameVar::Energy), 0) &&
           Passive(c, other, c->id, PASSIVE_FAULTY_POWER) > 0.5;
}
void Reward(CInstance* c, CInstance* other) {
    CallScript(c, other, GameScript::RewardDeath, double(c->id));
    if (!Game_NumberIs(Slot(c, Team), 0)) CallScript(c, other, GameScript::DropInvForDeath, double(c->id));
}
}  // namespace

// (creature)
RValue* tsl_Script_CheckForDeath(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CheckForDeath", 1);
    ScriptResult_Begin(result);
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(args[0])); with.Next();) {
        bool dies = AtNoHealth(s) && Whole(s, Alive);
        if (FallsStill(s, o)) dies = true;
        trace.SetLine(4);
        if (dies && !Below(Passive(s, o, s->id, PASSIVE_DEATH_TOLL), 3) && !(Buff(s, o, s->id, GameObject::Buff_Undied) > 0.5)) {
            dies = false;
            if (!(Buff(s, o, s->id, GameObject::Buff_Undying) > 0.5))
                NewBuff(s, o, s->id, s->id, GameObject::Buff_Undying, GRACE_STEPS, 1, 1);
        }
        if (!dies) continue;
        trace.SetLine(5);
        if (Whole(s, Alive)) {
            Reward(s, o);
            Set(s, Alive, 0);
            Set(s, Corpse, 1);
        }
        if (FallsStill(s, o)) {
            Reward(s, o);
            Set(s, Animated, 0);
        }
    }
    return result;
}
