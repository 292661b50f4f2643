// The body's begin step: the per-step combat modifiers back to neutral
// (passives, buffs and abilities raise or lower them again during the
// step), food capacity from CON, miscast and misfire chances from INT and
// ENG, the penalties of darkness and blindness, and rest: a creature left
// undisturbed long enough gets the rest buff.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr int32_t PASSIVE_BIG_TUMMY = 64;
constexpr double REST_NEEDED = 120;

double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
bool HasBuff(CInstance* self, CInstance* other, int32_t buff) {
    return CallScript(self, other, GameScript::HasBuff, double(self->id), buff).On();
}
void GiveBuff(CInstance* self, CInstance* other, int32_t buff) {
    const double id = self->id;
    CallScript(self, other, GameScript::CreateBuff, id, id, buff, -1.0, 1.0, 1.0);
}
void ClearBuff(CInstance* self, CInstance* other, int32_t buff) {
    CallScript(self, other, GameScript::ClearBuff, double(self->id), buff);
}
bool IsPlayer(CInstance* self) { return Game_IsAI(self, 1); }
double Chance(double stat) { return std::clamp(1 / (1 + stat / 5), 0.0, 1.0); }

// Undisturbed and alive, rest grows; at its full it brings the rest buff.
void Rest(CInstance* self, CInstance* other, double rate) {
    if (Below(Get(self, Resting), REST_NEEDED) && std::trunc(Get(self, Alive)) >= 1)
        Set(self, Resting, Get(self, Resting) + GameSpeed_Get(self, other) * rate);
    else
        GiveBuff(self, other, GameObject::Buff_Rest);
}
}  // namespace

void tsl_Object_Body_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Body_Step_1", 1);
    Event_Inherited(self, other);
    const double id = self->id;
    trace.SetLine(2);
    Set(self, HungerMax, std::max(Stat_Value(self, other, STAT_CON, id) * 10, 100.0));
    if (CallScript(self, other, GameScript::HasPassive, id, PASSIVE_BIG_TUMMY).On())
        Set(self, HungerMax, Get(self, HungerMax) * 2);
    trace.SetLine(3);
    Set(self, MeleeDamageScale, 1);
    Set(self, MeleeKnockbackScale, 1);
    Set(self, MeleeSwingScale, 1);
    Set(self, MeleeStunChance, 0);
    Set(self, ArmourMaxScale, 1);
    Set(self, ArmourSpeedScale, 1);
    Set(self, NaturalArmourMax, 0);
    Set(self, RangeAccuracyScale, 1);
    Set(self, RangeSpeed, 1);
    trace.SetLine(4);
    Set(self, MiscastChance, Chance(Stat_Value(self, other, STAT_INT, id)));
    Set(self, MisfireChance, Chance(Stat_Value(self, other, STAT_ENG, id)));
    Set(self, ForceStandStill, 0);
    const double rate = IsPlayer(self) ? 1 : 0.25;
    trace.SetLine(7);
    const bool dark = (!Above(Get(self, InDarkness), 0) && !(Get(self, NightOwl) > 0.5)) ||
                      HasBuff(self, other, GameObject::Buff_Blinded) ||
                      HasBuff(self, other, GameObject::Buff_Flash_Blinded);
    if (dark) {
        Set(self, RangeAccuracyScale, Get(self, RangeAccuracyScale) * 0.5);
        Set(self, MiscastChance, 1 - (1 - Get(self, MiscastChance)) * 0.5);
        GiveBuff(self, other, GameObject::Buff_Darkness);
        if (IsPlayer(self) || HasBuff(self, other, GameObject::Buff_Stun)) Set(self, Resting, 0);
        else Rest(self, other, rate);
    } else {
        ClearBuff(self, other, GameObject::Buff_Darkness);
        if (!HasBuff(self, other, GameObject::Buff_Stun)) Rest(self, other, rate);
    }
    trace.SetLine(8);
    if (CallScript(self, other, GameScript::CutsceneRunning).On() ||
        (!IsPlayer(self) && std::fabs(Get(self, Team)) <= GAME_EPSILON))
        Set(self, Resting, 0);
    if (Below(Get(self, Resting), REST_NEEDED) || HasBuff(self, other, GameObject::Buff_Stun))
        ClearBuff(self, other, GameObject::Buff_Rest);
    trace.SetLine(10);
    if (Get(self, Animated) > 0.5 && Below(Get(self, Energy), 1) && Above(Get(self, MentalState), 0))
        Set(self, MentalState, 0);
}
