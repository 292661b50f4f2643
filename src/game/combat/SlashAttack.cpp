// Attacks and the swing of a held melee weapon. Every attack starts
// unfinished; the slash rides on its owner, winds its weapon back, sweeps it
// through a half circle striking in every step with one swing id, stops
// the action for a moment when it strikes a living creature (shoving a
// corpse instead), throws sparks where the blade meets a wall, digs with a
// digging tool, jitters when the weapon is an animated item of another
// side, then fades out.
#include "game/combat/AttackSteps.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t BUFF_PREFIX_ANIMATED = 29;
constexpr int32_t STAT_REACH = 98, STAT_KNOCKBACK = 96, STAT_DAMAGE_TYPE = 90;
constexpr int32_t PASSIVE_PROSPECTOR = 226;
constexpr int32_t SPARK_FIELD = 19;

double Angle(CInstance* self) { return Get(self, Facing) + Get(self, FacingSpin) * Get(self, Opposite); }

void Sparks(CInstance* self, CInstance* other, double reach) {
    const double spd = TimeFactor(self, other);
    if (!(Random(self, other, std::trunc(1 / spd)) <= 1)) return;
    CInstance* item = FindSlot(self, other, self, Item);
    if (!item) return;
    const double a = Angle(self), sx = Get(self, SlashX), sy = Get(self, SlashY);
    for (double i = -1; i < Get(item, Prefixes); i += 1) {
        RValue* s = i == -1 ? Game_Element(Global(Item_Data), SPARK_FIELD, Value_ToInt32(&Slot(item, ItemID)))
                            : Game_Element(Global(Prefix_Data), SPARK_FIELD,
                                           Value_ToInt32(&Element(Slot(item, Prefix), 0, int32_t(i))));
        if (!s || Game_NumberIs(*s, NOONE)) continue;
        if (Sees(self, other, sx, sy, sx + LenX(self, other, reach * 0.8, a), sy + LenY(self, other, reach * 0.8, a)))
            continue;
        LocalValue made = CallBuiltin(self, other, Fn::instance_create, Slot(self, RaycastResultX),
                                      Slot(self, RaycastResultY), GameObject::Particle);
        if (CInstance* p = Find(self, other, made)) {
            SetBuiltinReal(p, BuiltinVar::sprite_index.id, Value_ToReal(s));
            Set(p, GameVar::Speed, 1);
            Set(p, GameVar::Direction, a - 90 * Get(self, Opposite));
        }
    }
}

void Sweep(CInstance* self, CInstance* other) {
    Set(self, FacingSpin, Get(self, FacingSpin) - std::max(Get(self, SpinSpeed) * 2, 1.0) * TimeFactor(self, other));
    Set(self, TrailCount, Get(self, TrailCount) + TimeFactor(self, other));
    Set(self, ChargeScale, 1);
    const double item = Get(self, Item);
    const double reach = ItemStat(self, other, item, STAT_REACH);
    const double a = Angle(self);
    Set(self, SlashX, self->x + LenX(self, other, Get(self, GameVar::Offset), a));
    Set(self, SlashY, self->y + LenY(self, other, Get(self, GameVar::Offset), a) - 6);
    LocalValue struck = CallScript(self, other, GameScript::PerformSlash, Get(self, SlashX), Get(self, SlashY),
                                   Get(self, Follow), 0, reach, Get(self, SpinSpeed) * 8, a, double(self->id), item,
                                   Get(self, WeaponDamage) + Get(self, EnergyDamage),
                                   ItemStat(self, other, item, STAT_DAMAGE_TYPE), 0);
    const double hit = struck.Real();
    const double strength = ItemStat(self, other, item, STAT_KNOCKBACK);
    if (hit > 0.5) {
        if (!On(self, Hit)) {
            const double d = BuffRank(self, other, Get(self, Follow), GameObject::Buff_Disengage);
            if (d > 0.5) Knock(self, other, Get(self, Follow), 20, Get(self, Facing) - 180);
            if (!Below(d, 2)) NewBuff(self, other, hit, Get(self, Follow), GameObject::Buff_Stun, 60, 1, 1);
            PlaySoundAt(self, other, "hit", self->x, self->y);
        }
        Set(self, Hit, 1);
        Attack_StrikeStop(self, other, hit, Get(self, KnockbackScale) * strength);
    }
    Sparks(self, other, reach);
    if (Above(Get(self, TimeFreezer), 0)) {
        double k = strength;
        if (!Below(BuffRank(self, other, Get(self, Follow), GameObject::Buff_Disengage), 3)) k += 10;
        Attack_HitStop(self, other, hit, Get(self, KnockbackScale) * strength * 2, Get(self, KnockbackScale) * k * 10);
    }
    if (Same(ItemStat(self, other, item, STAT_DAMAGE_TYPE), 4))
        CallScript(self, other, GameScript::MineArea, self->x + LenX(self, other, reach / 2, a),
                   self->y + LenY(self, other, reach / 2, a), reach / 4 * 3,
                   Passive(self, other, Get(self, Follow), PASSIVE_PROSPECTOR));
}
}  // namespace

void tsl_Object_AttackParent_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_AttackParent_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Complete, 0);
}

void tsl_Object_Slash_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Slash_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Facing, 0);
    Set(self, FacingSpin, 90);
    Set(self, Follow, NOONE);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    Set(self, Item, NOONE);
    Set(self, ItemID, 0);
    Set(self, SpinSpeed, 1);
    Set(self, Opposite, 1);
    Set(self, TrailCount, 0);
    Set(self, GameVar::Offset, 4);
    Set(self, Hit, 0);
    Set(self, KnockbackScale, 1);
    Set(self, TimeFreezer, 0);
    Set(self, ChargeUpTime, 0);
    Set(self, ChargeScale, 0);
    Set(self, PlayedSound, 0);
    Set(self, AnimatedRage, 0);
    Set(self, WeaponDamage, 0);
    Set(self, EnergyDamage, 0);
}

void tsl_Object_Slash_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Slash_Step_1", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Attack_TakeOwnersTime(self, other);
}

void tsl_Object_Slash_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Slash_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    if (!Attack_RideOwner(self, other, !On(self, Complete))) return;
    trace.SetLine(3);
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y - LenY(self, other, 8, Angle(self)) - 6);
    trace.SetLine(4);
    if (CInstance* item = FindSlot(self, other, self, Item)) {
        SetBuiltinReal(self, BuiltinVar::sprite_index.id, BuiltinReal(item, BuiltinVar::sprite_index.id));
        SetBuiltinReal(self, BuiltinVar::image_index.id, BuiltinReal(item, BuiltinVar::image_index.id));
        SetSlot(self, ItemID, Slot(item, ItemID));
        CInstance* owner = FindSlot(self, other, self, Follow);
        if (CallScript(item, self, GameScript::HasPrefix, BUFF_PREFIX_ANIMATED, double(item->id)).On() && owner &&
            Value_Compare(&Slot(item, Team), &Slot(owner, Team), g_MathEpsilon) != 0)
            Set(self, AnimatedRage, 1);
    }
    trace.SetLine(5);
    if (!Below(Get(self, ChargeScale), 1)) {
        if (!On(self, PlayedSound)) {
            Set(self, PlayedSound, 1);
            PlaySoundAt(self, other, "swing", self->x, self->y);
        }
        if (!On(self, Complete)) Sweep(self, other);
    } else {
        Attack_WindBack(self, other);
    }
    trace.SetLine(7);
    if (!Above(Get(self, FacingSpin), -90)) {
        Set(self, Complete, 1);
        const double alpha = BuiltinReal(self, BuiltinVar::image_alpha.id) - 0.1 * TimeFactor(self, other);
        SetBuiltinReal(self, BuiltinVar::image_alpha.id, alpha);
        if (!Above(alpha, 0)) CallBuiltin(self, other, Fn::instance_destroy);
    }
    SetBuiltinReal(self, BuiltinVar::visible.id, 1);
    if (!On(self, Complete) && On(self, AnimatedRage))
        Set(self, Facing, Get(self, Facing) + (RandomReal(self, other, 100) - 50) * TimeFactor(self, other) *
                                                  Get(self, SpinSpeed) * 0.05);
}
