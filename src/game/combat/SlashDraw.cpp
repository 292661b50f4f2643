// The slash draws its weapon item turned and scaled to the swing: a shadow
// on the ground and a faint flame at its tip first, then a fading trail of
// after-images, the weapon 6 pixels above its shadow with the glow of its
// energy damage, and its flame.
#include "game/combat/CombatCalls.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t FIELD_LENGTH = 98, FIELD_SPRITE_ANGLE = 18;
constexpr double WHITE = 16777215;

struct Pose {
    double length, angle, charge, opposite, offset, spriteAngle;
};

Pose PoseOf(CInstance* self, CInstance* item) {
    const int32_t kind = Value_ToInt32(&Slot(item, ItemID));
    const double opposite = Get(self, Opposite);
    return {ElementReal(Global(Item_Data), FIELD_LENGTH, kind),
            Get(self, Facing) + Get(self, FacingSpin) * opposite,
            Get(self, ChargeScale),
            opposite,
            Get(self, GameVar::Offset),
            ElementReal(Global(Item_Data), FIELD_SPRITE_ANGLE, kind)};
}

// The middle of the blade at angle b, with the weapon's rotation there.
void PlaceWeapon(CInstance* self, CInstance* other, const Pose& p, double b) {
    SetBuiltinReal(self, BuiltinVar::image_angle.id, b + p.spriteAngle * p.opposite - 90);
    Set(self, DrawX, self->x + LenX(self, other, p.offset * p.charge, b));
    Set(self, DrawY, self->y + LenY(self, other, p.offset * p.charge, b));
    Set(self, DrawX, Get(self, DrawX) + LenX(self, other, p.length * 0.5 * p.charge, b));
    Set(self, DrawY, Get(self, DrawY) + LenY(self, other, p.length * 0.5 * p.charge, b));
}

void DrawWeapon(CInstance* self, CInstance* other, int32_t script, double mode, double alpha, double colour) {
    const double charge = Get(self, ChargeScale);
    CallScript(self, other, script, Get(self, Follow), Get(self, Item), Get(self, DrawX), Get(self, DrawY) - 6, mode,
               BuiltinReal(self, BuiltinVar::image_angle.id), charge * Get(self, Opposite), charge, alpha, colour);
}

void Flame(CInstance* self, CInstance* other, const Pose& p, double lit, double length, double lift, double alpha) {
    const double tipX = self->x + LenX(self, other, length * p.charge, p.angle) + LenX(self, other, p.offset * p.charge, p.angle);
    const double tipY = self->y + LenY(self, other, length * p.charge, p.angle) +
                        LenY(self, other, p.offset * p.charge, p.angle) - lift;
    Set(self, DrawX, tipX);
    Set(self, DrawY, tipY);
    const double rotation = p.angle + (90 - 90 * p.opposite) + 90 * (1 - p.charge) * p.opposite;
    const double sprite = ElementReal(Global(LargeFlameSprite), 0, int32_t(lit));
    CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, std::trunc((360 - Get(self, FacingSpin)) / 10), tipX, tipY,
                p.opposite, 1, rotation, WHITE, alpha);
}
}  // namespace

void tsl_Object_Slash_Draw_72(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Slash_Draw_72", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    CInstance* item = FindSlot(self, other, self, Item);
    if (On(self, Complete) || !item) return;
    const Pose p = PoseOf(self, item);
    PlaceWeapon(self, other, p, p.angle);
    const double alpha = BuiltinReal(self, BuiltinVar::image_alpha.id);
    CallScript(self, other, GameScript::DrawItem, Get(self, Follow), Get(self, Item), Get(self, DrawX), Get(self, DrawY),
               0, BuiltinReal(self, BuiltinVar::image_angle.id), p.charge * p.opposite, p.charge, alpha * 0.5, 0);
    const double lit = CallScript(self, other, GameScript::IsItemLit, Get(self, Item)).Real();
    if (lit > 0.5) Flame(self, other, p, lit, p.length, 0, 0.2);
}

void tsl_Object_Slash_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Slash_Draw_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    CInstance* item = FindSlot(self, other, self, Item);
    if (!item) return;
    const Pose p = PoseOf(self, item);
    const double lit = CallScript(self, other, GameScript::IsItemLit, Get(self, Item)).Real();
    const double imageAlpha = BuiltinReal(self, BuiltinVar::image_alpha.id);
    const double blend = BuiltinReal(self, BuiltinVar::image_blend.id);
    const bool complete = On(self, Complete), glows = Above(Get(self, EnergyDamage), 0);
    const double trail = Get(self, TrailCount), spin = Get(self, SpinSpeed);
    for (double i = 10; i >= 0; i -= 0.5) {
        PlaceWeapon(self, other, p, p.angle + i * p.opposite * spin);
        if (i == 0 && !complete) {
            if (glows) DrawWeapon(self, other, GameScript::DrawItemGlow, 0, 0.5 * imageAlpha, WHITE);
            DrawWeapon(self, other, GameScript::DrawItem, 1, imageAlpha, WHITE);
            if (glows) DrawWeapon(self, other, GameScript::DrawItemGlow, 0, 0.5 * imageAlpha, WHITE);
            continue;
        }
        Set(self, alpha, (1 - i / 10) * 0.3 * (std::min(trail, 10.0) / 10));
        if (Below(trail, i)) continue;
        if (glows) DrawWeapon(self, other, GameScript::DrawItemGlow, 0, imageAlpha * Get(self, alpha), WHITE);
        DrawWeapon(self, other, GameScript::DrawItem, 0, imageAlpha * Get(self, alpha), blend);
    }
    if (std::trunc(lit) > 0 && !complete) Flame(self, other, p, lit, p.length * 0.9, 6, imageAlpha);
}
