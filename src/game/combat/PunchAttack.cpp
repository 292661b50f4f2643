// The unarmed blow: a fist winds back beside its owner and sweeps a half
// circle in front of it, striking in every step; the owner's upper cut and
// shove change it once and are spent by its first hit. A fading trail of
// fists follows the sweep.
#include "game/combat/AttackSteps.h"

namespace {
using namespace GameVar;
using namespace Combat;

double Angle(CInstance* self) { return Get(self, Facing) + Get(self, FacingSpin) * Get(self, Opposite); }

void OwnersBuffs(CInstance* self, CInstance* other) {
    const double owner = Get(self, Follow);
    Set(self, clearUpperCut, 0);
    Set(self, clearShove, 0);
    if (BuffRank(self, other, owner, GameObject::Buff_UpperCut) > 0.5) {
        Set(self, WeaponDamage, Get(self, WeaponDamage) * 2);
        Set(self, SpinSpeed, Get(self, SpinSpeed) * 0.5);
        Set(self, clearUpperCut, 1);
    }
    if (!Below(BuffRank(self, other, owner, GameObject::Buff_UpperCut), 2)) Set(self, Knockback, Get(self, Knockback) + 2);
    if (Buff(self, other, owner, GameObject::Buff_Shove) > 0.5) {
        Set(self, Knockback, Get(self, Knockback) + 3);
        Set(self, WeaponDamage, 1);
        Set(self, clearShove, 1);
    }
    Set(self, ProcessedBuffs, 1);
}

void Sweep(CInstance* self, CInstance* other) {
    if (!On(self, PlayedSound)) {
        Set(self, PlayedSound, 1);
        PlaySoundAt(self, other, "swing", self->x, self->y);
    }
    Set(self, ChargeScale, 1);
    const double a = Angle(self);
    LocalValue struck = CallScript(self, other, GameScript::PerformSlash,
                                   self->x + LenX(self, other, Get(self, GameVar::Offset), a), self->y - 6.0,
                                   Get(self, Follow), 0, Get(self, WeaponLength), Get(self, SpinSpeed) * 8, a,
                                   double(self->id), NOONE, Get(self, WeaponDamage), Slot(self, DmgType), 0);
    const double hit = struck.Real();
    if (hit > 0.5) {
        if (!On(self, Hit)) PlaySoundAt(self, other, "hit", self->x, self->y);
        Set(self, Hit, 1);
        Attack_StrikeStop(self, other, hit, Get(self, Knockback));
    }
    if (Above(Get(self, TimeFreezer), 0))
        Attack_HitStop(self, other, hit, Get(self, Knockback) * 2, Get(self, Knockback) * 10);
    Set(self, FacingSpin, Get(self, FacingSpin) - std::max(Get(self, SpinSpeed) * 2, 1.0) * TimeFactor(self, other));
    Set(self, TrailCount, Get(self, TrailCount) + TimeFactor(self, other));
    if (!Above(Get(self, FacingSpin), -90)) CallBuiltin(self, other, Fn::instance_destroy);
}
}  // namespace

void tsl_Object_Punch_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Punch_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Facing, 0);
    Set(self, FacingSpin, 90);
    Set(self, Follow, NOONE);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    Set(self, Tilt, 45);
    Set(self, SpinSpeed, 1);
    Set(self, Opposite, 1);
    Set(self, TrailCount, 0);
    Set(self, GameVar::Offset, 0);
    Set(self, WeaponLength, 32);
    Set(self, ProcessedBuffs, 0);
    Set(self, Hit, 0);
    Set(self, WeaponDamage, 0);
    Set(self, Knockback, 0);
    Set(self, TimeFreezer, 0);
    Set(self, ChargeUpTime, 0);
    Set(self, ChargeScale, 0);
    Set(self, PlayedSound, 0);
    Set(self, DmgType, 0);
}

void tsl_Object_Punch_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Punch_Step_1", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Attack_TakeOwnersTime(self, other);
}

void tsl_Object_Punch_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Punch_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    if (!On(self, ProcessedBuffs)) OwnersBuffs(self, other);
    trace.SetLine(3);
    if (Game_NumberIs(Slot(self, Hit), 1)) {
        if (Game_NumberIs(Slot(self, clearUpperCut), 1)) ClearBuff(self, other, Get(self, Follow), GameObject::Buff_UpperCut);
        if (Game_NumberIs(Slot(self, clearShove), 1)) ClearBuff(self, other, Get(self, Follow), GameObject::Buff_Shove);
    }
    trace.SetLine(4);
    if (!Attack_RideOwner(self, other, true)) return;
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y - LenY(self, other, 8, Angle(self)) - 6);
    trace.SetLine(6);
    if (!Below(Get(self, ChargeScale), 1)) Sweep(self, other);
    else Attack_WindBack(self, other);
    trace.SetLine(8);
    double angle = Get(self, Facing) - 45 + (Get(self, FacingSpin) - Get(self, Tilt)) * Get(self, Opposite);
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    SetBuiltinReal(self, BuiltinVar::image_angle.id, angle);
    SetBuiltinReal(self, BuiltinVar::visible.id, 1);
}

void tsl_Object_Punch_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Punch_Draw_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    const double angle = BuiltinReal(self, BuiltinVar::image_angle.id), opposite = Get(self, Opposite);
    const double spin = Get(self, SpinSpeed), charge = Get(self, ChargeScale), trail = Get(self, TrailCount);
    const double sprite = BuiltinReal(self, BuiltinVar::sprite_index.id);
    const double blend = BuiltinReal(self, BuiltinVar::image_blend.id);
    for (double i = 10; i >= 0; i -= 0.5) {
        const double b = angle + 45 + i * opposite * spin;
        Set(self, DrawX, self->x + LenX(self, other, Get(self, GameVar::Offset) * charge, b));
        Set(self, DrawY, self->y - 6.0);
        const double image = (i != 0 ? 1 : 0) + (Game_NumberIs(Slot(self, Opposite), -1) ? 2 : 0);
        const double rotation = angle + i * opposite * spin + Get(self, Tilt) * opposite;
        if (i == 0) {
            CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, image, Get(self, DrawX), Get(self, DrawY), charge,
                        charge, rotation, 16777215, 1);
        } else {
            Set(self, alpha, (1 - i / 10) * 0.3 * (std::min(trail, 10.0) / 10));
            if (!Below(trail, i))
                CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, image, Get(self, DrawX), Get(self, DrawY), 1, 1,
                            rotation, blend, Get(self, alpha));
        }
    }
}
