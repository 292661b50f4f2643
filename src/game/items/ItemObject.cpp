// The item instance itself: its create, its begin step and its step, which
// flies a thrown item (striking what it passes, stopping at walls, coming
// back to its thrower when it is a boomerang), counts the pick-up delay
// down, parks bagged items at the origin, breaks a breakable item that
// struck something, lights the creatures around a burning item, keeps its
// depth, bob and frames, and follows its owner's life cycle.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameRandom.h"
#include "game/InheritedCreate.h"
#include "game/items/ItemLinks.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixList.h"
#include "game/ui/GameSpeed.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double ANIMATED = 29;
constexpr double PHYLACTERY = 23;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
bool AtLeastOne(CInstance* self, int32_t slot) { return std::trunc(Get(self, slot)) >= 1; }
double Row(CInstance* self, int32_t row) { return ElementReal(ItemData(), row, SlotInt(self, ItemID)); }
double Stat(CInstance* self, CInstance* other, int32_t row) {
    return CallScript(self, other, GameScript::GetItemStat, double(self->id), double(row)).Real();
}
double DirX(double length, double dir) { return Math_LengthDirX(float(length), float(dir)); }
double DirY(double length, double dir) { return Math_LengthDirY(float(length), float(dir)); }
}  // namespace

void tsl_Object_ItemObject_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Owner, NOONE);
    Set(self, Equipped, 0);
    Set(self, Quantity, 1);
    Set(self, Plural, 0);
    Set(self, Locked, 0);
    Set(self, Shatter, 0);
    Set(self, CannotGetLost, 0);
    Set(self, CannotGetStolen, 0);
    Set(self, Z, 0);
    Set(self, Hovering, 0);
    Set(self, Identified, 0);
    Set(self, Desperation, 0);
    Set(self, GreenButton, 0);
    Set(self, ItemID, 0);
    Set(self, BlockAmount, 0);
    Set(self, ArmourMax, 1);
    Set(self, OldMax, 1);
    Set(self, ArmourCount, 0);
    Set(self, Armour, 0);
    Set(self, LightScale, 1);
    Set(self, LightSprite, GameSprite::light_circle_2_spr);
    Set(self, FlameFrame, 0);
    Set(self, Slide, 0);
    Set(self, SlideDir, GameRandom::IRandom(360));
    Set(self, EtherealSlide, 0);
    Set(self, Thrower, NOONE);
    Set(self, ThrowDamageID, 0);
    Set(self, ThrowDamage, 0);
    Set(self, ThrowBoomerang, 0);
    Set(self, PickUpTimer, 0);
    Set(self, ExtraSpells, 0);
    SetElement(Slot(self, ExtraSpell), 0, 0, 264);
    Set(self, CurrentSpell, 0);
    Set(self, Switch, 0);
    Set(self, Prefixes, 0);
    const double placeholders[] = {18, 32, 16};
    for (int32_t k = 0; k < 3; ++k) {
        SetElement(Slot(self, Prefix), 0, k, placeholders[k]);
        SetElement(Slot(self, PrefixAmount), 0, k, 1);
    }
    Set(self, Hover, GameRandom::IRandom(3));
    Set(self, HoverDir, 1);
    Set(self, AngleSpeed, 3 - 6 * GameRandom::IRandom(1));
    Set(self, Anima, NOONE);
    Set(self, Team, 2);
    Set(self, AnimatedTime, -1);
    Set(self, IsAnimated, 0);
    Set(self, CurrentFrame, 0);
    Set(self, PuffCurseParticles, 0);
    Set(self, ChargeUp, 0);
    Set(self, HungerCharge, 0);
}

void tsl_Object_ItemObject_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Step_1", 1);
    Event_Inherited(self, other);
    Set(self, GreenButton, 0);
    Set(self, IsAnimated, Prefix_Has(self, other, ANIMATED, self->id));
    if (WorldGrid::Equals(Slot(self, ItemID), PHYLACTERY)) Set(self, IsAnimated, 1);
}

namespace {
// Stage 4: a thrown item flies, strikes what it passes and stops at walls;
// once stopped, a boomerang comes back to its thrower.
void Flight(CInstance* self, CInstance* other, double speed) {
    if (Get(self, Slide) > 0) {
        Set(self, Slide, Get(self, Slide) - speed);
        const double length = Get(self, Slide) * speed / 4;
        const double dir = Get(self, SlideDir);
        const double tx = self->x + DirX(length, dir), ty = self->y + DirY(length, dir);
        if (CallScript(self, other, GameScript::CheckIfVision, tx, ty).Real() > 0.5 || AtLeastOne(self, EtherealSlide)) {
            self->SetPosition(float(self->x + DirX(length, dir)), self->y);
            self->SetPosition(self->x, float(self->y + DirY(length, dir)));
        } else {
            Set(self, Slide, 0);
            Set(self, Shatter, 1);
        }
        const double reach = Stat(self, other, ItemRow::WeaponLength);
        const double damage =
            CallScript(self, other, GameScript::GetItemTotalDamage, Slot(self, Thrower), double(self->id)).Real();
        const double hit = CallScript(self, other, GameScript::PerformSlash, self->x + DirX(reach * -0.5, dir),
                                      self->y + DirY(reach * -0.5, dir), Slot(self, Thrower), 0.0, reach, 45.0, dir,
                                      Slot(self, ThrowDamageID), double(self->id), damage,
                                      Stat(self, other, ItemRow::DamageType), Stat(self, other, ItemRow::Knockback))
                               .Real();
        if (hit > 0.5) Set(self, Shatter, 1);
        SetBuiltinReal(self, BuiltinVar::image_angle.id, dir - Row(self, ItemRow::HoldAngle));
        return;
    }
    Set(self, Slide, 0);
    Set(self, ThrowDamage, 0);
    CInstance* thrower = Item_Linked(self, other, Slot(self, Thrower));
    if (AtLeastOne(self, ThrowBoomerang) && thrower) {
        const double px = thrower->x, py = thrower->y - 6;
        const double d = CallBuiltin(self, other, Fn::point_distance, double(self->x), double(self->y), px, py).Real();
        const double a = CallBuiltin(self, other, Fn::point_direction, double(self->x), double(self->y), px, py).Real();
        const double step = CallBuiltin(self, other, Fn::clamp, 1 / d, 0.01, 1).Real() * 100;
        self->SetPosition(float(self->x + DirX(step, a)), self->y);
        self->SetPosition(self->x, float(self->y + DirY(step, a)));
        if (std::fabs(self->x - thrower->x) < 4 && std::fabs(self->y - (thrower->y - 6)) < 4) Set(self, ThrowBoomerang, 0);
        Set(self, PickUpTimer, 0);
    }
    Set(self, EtherealSlide, 0);
}

// Stage 7: a breakable item that struck something splashes and breaks.
void Shattering(CInstance* self, CInstance* other) {
    if (!(Get(self, Shatter) > 0.5) || !(Row(self, ItemRow::Shatters) > 0.5)) return;
    CInstance* thrower = Item_Linked(self, other, Slot(self, Thrower));
    // A thrower that died during the flight splashes as level 1.
    const double level = thrower ? SlotReal(thrower, Level) : 1;
    const double quantity = Get(self, Quantity);
    const double reached =
        CallScript(self, other, GameScript::Splash, Slot(self, Thrower), double(self->x), double(self->y),
                   quantity * 32, Row(self, ItemRow::ApplyBuff), -1.0, quantity * level,
                   Row(self, ItemRow::SplashColour), -1.0)
            .Real();
    if (reached > 0.5) CallScript(self, other, GameScript::DiscoverPotion, Slot(self, ItemID));
    CallBuiltin(self, other, Fn::instance_destroy);
}

bool Owned(CInstance* self, CInstance* other) { return Item_Linked(self, other, Slot(self, Owner)) != nullptr; }

// Stages 8 to 10: light around a burning item on the floor or worn, depth by
// y, and the bob of a floating item.
void LightDepthHover(CInstance* self, CInstance* other, double speed) {
    if (!Owned(self, other) || AtLeastOne(self, Equipped))
        if (Prefix_FlameLevel(self, other, self->id) > 0) {
            const double width = CallBuiltin(self, other, Fn::sprite_get_width, Slot(self, LightSprite)).Real();
            CallScript(self, other, GameScript::LightScan, double(self->x), double(self->y),
                       width * Get(self, LightScale) / 4);
        }
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y);
    if (Prefix_Has(self, other, ANIMATED, self->id) > 0.5 || Stat(self, other, ItemRow::Highlighted) > 0.5) {
        if (Get(self, Hover) >= 4.9) Set(self, HoverDir, -1);
        if (Get(self, Hover) <= 1) Set(self, HoverDir, 1);
        Set(self, Dis, 5 - Get(self, Hover));
        Set(self, Hover, Get(self, Hover) + Get(self, HoverDir) * (Get(self, Dis) / 10) * speed);
        Set(self, Z, Get(self, Hover) * 2);
    }
}

// Stage 12: the frame drawn; an animated picture (-1) steps through it.
void ImageFrame(CInstance* self, CInstance* other, double speed) {
    const double image = Row(self, ItemRow::ImageIndex);
    if (!WorldGrid::Equals(image, -1)) {
        Set(self, CurrentFrame, image);
        return;
    }
    Set(self, CurrentFrame, Get(self, CurrentFrame) + 0.25 * speed);
    if (Get(self, CurrentFrame) >= CallBuiltin(self, other, Fn::sprite_get_number, Row(self, ItemRow::Sprite)).Real())
        Set(self, CurrentFrame, 0);
}

// Stage 13: persistent while its owner (or its animated creature) is, never
// deactivated once its owner is not, never lost once the player owned it.
void OwnerLink(CInstance* self, CInstance* other) {
    self->persistent = 0;
    if (CInstance* owner = Item_Linked(self, other, Slot(self, Owner))) {
        self->persistent = owner->persistent;
        if (SlotReal(owner, DeactivateImmune) > 0.5) Set(self, DeactivateImmune, 1);
        if (Game_Descends(self, other, owner->objectIndex, GameObject::Soul) && Game_IsAI(owner, 1))
            Set(self, CannotGetLost, 1);
    }
    if (CInstance* anima = Item_Linked(self, other, Slot(self, Anima)))
        if (anima->persistent) self->persistent = 1;
}

// Stage 14: the flame's frame, cycling 1 to 11 after its first pass.
void FlameFrames(CInstance* self, CInstance* other, double speed) {
    if (!(Prefix_FlameLevel(self, other, self->id) > 0)) return;
    Set(self, FlameFrame, Get(self, FlameFrame) + speed * 0.25);
    const double frames = CallBuiltin(self, other, Fn::sprite_get_number, GameSprite::flame_spr).Real();
    if (Get(self, FlameFrame) >= frames + 1) Set(self, FlameFrame, Get(self, FlameFrame) - frames);
}
}  // namespace

void tsl_Object_ItemObject_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    RValue* known = Game_Element(Global(IdentifiedItem), 0, SlotInt(self, ItemID));
    if (known && Value_ToReal(known) > 0.5) Set(self, Identified, 1);
    Set(self, Plural, WorldGrid::Equals(Slot(self, Quantity), 1) ? 0 : 1);
    const double speed = GameSpeed_Get(self, other);
    trace.SetLine(4);
    Flight(self, other, speed);
    trace.SetLine(5);
    if (Get(self, PickUpTimer) > 0)
        Set(self, PickUpTimer, Get(self, PickUpTimer) - GameSpeed_Get(self, other));
    else
        Set(self, PickUpTimer, 0);
    if (self->x < 16 && self->y < 16) self->SetPosition(0, 0);
    trace.SetLine(7);
    Shattering(self, other);
    trace.SetLine(8);
    LightDepthHover(self, other, speed);
    trace.SetLine(12);
    ImageFrame(self, other, speed);
    OwnerLink(self, other);
    FlameFrames(self, other, speed);
}

// An item touching another edges away, until their centres are 6 apart.
void tsl_Object_ItemObject_Collision_97(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Collision_97", 1);
    if (!(self->x > 16 && self->y > 16) || Get(self, Locked) > 0.5) return;
    auto distance = [&] {
        return CallBuiltin(self, other, Fn::point_distance, double(self->x), double(self->y), double(other->x),
                           double(other->y))
            .Real();
    };
    auto away = [&] {
        return CallBuiltin(self, other, Fn::point_direction, double(other->x), double(other->y), double(self->x),
                           double(self->y))
            .Real();
    };
    if (!(distance() < 6)) return;
    Set(self, Measurement, GameSpeed_Get(self, other) * 0.2);
    const double m = Get(self, Measurement);
    const double d = away();
    if (CallScript(self, other, GameScript::CheckIfMovementFree, self->x + DirX(m, d), self->y + DirY(m, d), 4.0).Real() >
        0.5) {
        self->SetPosition(float(self->x + DirX(m, d)), self->y);
        const double d2 = away();
        self->SetPosition(self->x, float(self->y + DirY(m, d2)));
    }
}

// A flying item with a throw damage hurts the first creature it touches
// that is no ally of its thrower, once, and stops.
void tsl_Object_ItemObject_Collision_28(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Collision_28", 1);
    Event_Inherited(self, other);
    if (!(Get(self, ThrowDamage) > 0) || !(Get(self, Slide) > 0)) return;
    if (CallScript(self, other, GameScript::IsAlly, Slot(self, Thrower), double(other->id)).Real() > 0.5) return;
    CallScript(self, other, GameScript::Damage, Slot(self, Thrower), double(other->id), Get(self, ThrowDamage), 0.0,
               Slot(self, ThrowDamageID), Get(self, SlideDir), "");
    Set(self, Slide, 0);
    Set(self, ThrowDamage, 0);
}

// The phylactery is an item first: its create and begin step perform the
// item's.
void tsl_Object_ItemPhylactery_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemPhylactery_Create_0", 1);
    Event_Inherited(self, other);
}

void tsl_Object_ItemPhylactery_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemPhylactery_Step_1", 1);
    Event_Inherited(self, other);
}
