// A grasping hand uses what it holds: an empty hand punches, a melee weapon
// or a wand swings, a bow is drawn, a staff channels, and an item with
// spells casts its chosen spell on release (a book switches spells while
// held). A hand on cooldown, or an owner whose attack is still running,
// starts nothing.
#include <string>

#include "game/combat/CombatCalls.h"
#include "game/stats/StatFormulas.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t FIELD_KIND = 33, FIELD_STAFF_SCRIPT = 73;
constexpr int32_t ABILITY_NAME = 0, ABILITY_ICON = 8, ABILITY_ICON_FRAME = 9;
constexpr double KIND_MELEE = 1, KIND_BOW = 2, KIND_WAND = 3, KIND_STAFF = 4, KIND_BOOK = 5;
constexpr int32_t STAT_ATTACK_TIME = 76, STAT_TWO_HANDED = 77, STAT_CRIT_A = 80, STAT_CRIT_B = 81,
                  STAT_LENGTH = 98, STAT_ENERGY_FACTOR = 99;
constexpr int32_t PASSIVE_FISTS_OF_IRON = 254, PASSIVE_AN_ARM_FOR_TWO = 152, PASSIVE_STAFF_EXPERTISE = 126;
constexpr double PUNCH_COOLDOWN = 30, SWITCH_AT = 15, SWITCH_PINNED = 17;
constexpr double MISCAST_GREY = 12632256, MISCAST_OUTLINE = 4210752;

// Whether an attack of the owner is still under way.
bool Attacking(CInstance* self, CInstance* other, double owner) {
    CInstance *a = self, *o = other;
    for (WithLoop with(a, o, GameObject::AttackParent); with.Next();)
        if (Same(Get(a, Follow), owner) && !On(a, Complete)) return true;
    return false;
}

CInstance* Create(CInstance* self, CInstance* other, CInstance* at, int32_t object) {
    return Find(self, other, CallBuiltin(self, other, Fn::instance_create, double(at->x), double(at->y), object));
}

void Punch(CInstance* self, CInstance* other, CInstance* owner, CInstance* limb, double ax, double ay) {
    if (Above(Get(limb, Cooldown), 0) || On(limb, Ethereal) || Attacking(self, other, owner->id)) return;
    Set(limb, Cooldown, Get(limb, Cooldown) + PUNCH_COOLDOWN);
    CInstance* p = Create(self, other, owner, GameObject::Punch);
    if (!p) return;
    Set(p, Follow, owner->id);
    Set(p, Facing, DirectionTo(self, other, owner->x, owner->y, ax, ay));
    const double str = Stat_Value(self, other, STAT_STR, owner->id), spd = Stat_Value(self, other, STAT_SPD, owner->id);
    Set(p, WeaponDamage, std::ceil((str + spd) * Get(owner, MeleeDamageScale) * 0.5));
    const double iron = Passive(self, other, owner->id, PASSIVE_FISTS_OF_IRON);
    const double def = Stat_Value(self, other, STAT_DEF, owner->id);
    if (Same(iron, 1)) Set(p, WeaponDamage, Get(p, WeaponDamage) + std::ceil(def * 0.25));
    else if (!Below(iron, 2)) Set(p, WeaponDamage, Get(p, WeaponDamage) + std::ceil(def * 0.5));
    Set(p, Knockback, 0.5 * Get(owner, MeleeKnockbackScale));
    Set(p, SpinSpeed, 12);
    Set(p, WeaponLength, 16);
    SetSlot(p, Opposite, Slot(limb, Side));
    SetBuiltinReal(p, BuiltinVar::sprite_index.id, GameSprite::punch_spr);
}

void Spells(CInstance* self, CInstance* other, CInstance* owner, CInstance* item, double kind, double state,
            bool miscast) {
    const double itemId = item->id;
    auto count = [&] { return CallScript(self, other, GameScript::GetItemSpells, itemId).Real(); };
    if (!Above(count(), 0)) return;
    auto spell = [&] { return CallScript(self, other, GameScript::GetItemSpell, itemId, Slot(item, CurrentSpell)).Real(); };
    if (!Same(kind, KIND_BOOK)) {
        if (Same(state, 2)) CallScript(self, other, GameScript::ShoutIncantation, double(owner->id), itemId, spell(), 2);
        return;
    }
    if (Same(state, 1)) {
        if (Below(Get(item, Switch), SWITCH_AT)) {
            Set(item, Switch, Get(item, Switch) + 2);
            if (Above(Get(item, Switch), SWITCH_AT)) {
                Set(item, Switch, SWITCH_PINNED);
                Set(item, CurrentSpell, Get(item, CurrentSpell) + 1);
                if (!Below(Get(item, CurrentSpell), count())) Set(item, CurrentSpell, 0);
                PlaySoundAt(self, other, "knock", owner->x, owner->y);
                const int32_t s = int32_t(spell());
                CallScript(self, other, GameScript::CreateItemPickup, Element(Global(Ability_Data), ABILITY_ICON, s),
                           Element(Global(Ability_Data), ABILITY_ICON_FRAME, s), double(owner->x), owner->y - 12.0, 1, 1);
            }
        } else {
            Set(item, Switch, SWITCH_PINNED);
        }
    } else if (Same(state, 2) && Below(Get(item, Switch), SWITCH_AT)) {
        const double s = spell();
        if (miscast) {
            LocalValue percent = CallScript(self, other, GameScript::Percent, 1 - Get(owner, MiscastChance));
            const char* shown = Value_GetStringText(&percent);
            const std::string text = std::string("miscast(") + (shown ? shown : "") + ")";
            CallScript(self, other, GameScript::CreateDamageNumber, 0, double(owner->x), owner->y - 16.0, text.c_str(),
                       MISCAST_GREY, MISCAST_OUTLINE);
            if (Game_IsAI(owner, 1)) {
                const char* name = Value_GetStringText(&Element(Global(Ability_Data), ABILITY_NAME, int32_t(s)));
                const std::string said = std::string("You miscast ") + (name ? name : "") + "!";
                CallScript(self, other, GameScript::CreateAnouncement, said.c_str());
            }
            CallScript(self, other, GameScript::ShoutMiscast, double(owner->id));
        } else {
            CallScript(self, other, GameScript::ShoutIncantation, double(owner->id), itemId, s, 2);
        }
    }
}

void Swing(CInstance* self, CInstance* other, CInstance* owner, CInstance* limb, CInstance* item, double ax, double ay) {
    if (Attacking(self, other, owner->id)) return;
    const double me = owner->id, itemId = item->id;
    const double dex = Stat_Value(self, other, STAT_DEX, me);
    double f = Clamp(1 + dex / std::max(Stat_Value(self, other, STAT_STR, me), 1.0), 1, 2);
    if (Below(dex, 0)) f = Clamp(100 + dex, 1, 100) / 100;
    const double attackTime = ItemStat(self, other, itemId, STAT_ATTACK_TIME);
    const double rate = 60 / std::max(attackTime, 1.0) * f, swing = attackTime / f;
    Set(limb, Cooldown, Get(limb, Cooldown) + swing / Get(owner, MeleeSwingScale));
    CInstance* linked = FindSlot(self, other, limb, LinkedPart);
    if (ItemStat(self, other, itemId, STAT_TWO_HANDED) > 0.5 && linked) {
        double extra = swing / Get(owner, MeleeSwingScale);
        const double arm = Passive(self, other, me, PASSIVE_AN_ARM_FOR_TWO);
        if (Same(arm, 1)) extra *= 0.5;
        else if (Same(arm, 2)) extra *= 0.25;
        else if (!Below(arm, 3)) extra *= 0;
        Set(linked, Cooldown, Get(linked, Cooldown) + extra);
    }
    CInstance* s = Create(self, other, owner, GameObject::Slash);
    if (!s) return;
    Set(s, Follow, me);
    Set(s, Facing, DirectionTo(self, other, owner->x, owner->y, ax, ay));
    Set(s, Item, itemId);
    Set(s, WeaponLength, ItemStat(self, other, itemId, STAT_LENGTH));
    Set(s, WeaponDamage, CallScript(self, other, GameScript::GetItemPhysicalDamage, me, itemId).Real() *
                             Get(owner, MeleeDamageScale));
    Set(s, EnergyDamage, std::min(CallScript(self, other, GameScript::GetItemEnergyDamage, me, itemId).Real() *
                                      ItemStat(self, other, itemId, STAT_ENERGY_FACTOR),
                                  Get(owner, GameVar::Energy) - 1));
    CallScript(self, other, GameScript::ExpendEnergy, me, Get(s, EnergyDamage));
    Set(s, KnockbackScale, Get(owner, MeleeKnockbackScale));
    Set(s, SpinSpeed, 6 / (2 - Get(owner, CanDualWield)) * Get(owner, MeleeSwingScale) * rate);
    SetSlot(s, Opposite, Slot(limb, Side));
    Set(s, GameVar::Offset, Get(s, GameVar::Offset) + 4);
}

void Bow(CInstance* self, CInstance* other, CInstance* owner, CInstance* limb, CInstance* item, double d) {
    if (Attacking(self, other, owner->id)) return;
    const double me = owner->id, itemId = item->id;
    const double f = Clamp(1 + Stat_Value(self, other, STAT_STR, me) /
                                   std::max(Stat_Value(self, other, STAT_DEX, me), 1.0), 0.1, 2);
    const double draw = ItemStat(self, other, itemId, STAT_ATTACK_TIME) / Get(owner, RangeSpeed) / f;
    Set(limb, Cooldown, Get(limb, Cooldown) + draw);
    CInstance* linked = FindSlot(self, other, limb, LinkedPart);
    if (ItemStat(self, other, itemId, STAT_TWO_HANDED) > 0.5 && linked) Set(linked, Cooldown, Get(linked, Cooldown) + draw);
    CInstance* b = Create(self, other, owner, GameObject::Bow);
    if (!b) return;
    Set(b, GameVar::Direction, d);
    Set(b, Follow, me);
    Set(b, Item, itemId);
    Set(owner, ExtraAmmo, 0);
    Set(b, TimerMax, draw / Get(owner, RangeSpeed) / 3 * 2 * 2);
    Set(b, GameVar::Speed, Get(b, GameVar::Speed) * f);
    Set(b, DamageAmount, CallScript(self, other, GameScript::GetItemTotalDamage, me, itemId).Real() *
                             Get(owner, RangeAccuracyScale));
    Set(b, CritDamage, 100 * ItemStat(self, other, itemId, STAT_CRIT_A) * ItemStat(self, other, itemId, STAT_CRIT_B));
    if (On(owner, RangeCanCrit)) Set(b, CritChance, Stat_Value(self, other, STAT_DEX, me));
    SetSlot(b, Lit, CallScript(self, other, GameScript::hasFlameSource, me));
    CallScript(self, other, GameScript::LoadProjectileMods, double(b->id), me, itemId);
}

void Staff(CInstance* self, CInstance* other, CInstance* owner, CInstance* limb, CInstance* item) {
    const double me = owner->id, itemId = item->id;
    double active = NOONE;
    {
        CInstance *a = self, *o = other;
        for (WithLoop with(a, o, GameObject::StaffAttack); with.Next();)
            if (Same(Get(a, Follow), me)) {
                Set(a, Timer, 0);
                active = a->id;
            }
    }
    CInstance* attack = Find(self, other, active);
    if (!attack) {
        CInstance* s = Create(self, other, owner, GameObject::StaffAttack);
        if (!s) return;
        Set(s, GameVar::Direction, DirectionTo(self, other, owner->x, owner->y, Get(owner, AimX), Get(owner, AimY)));
        Set(s, Follow, me);
        Set(s, Item, itemId);
        Set(owner, StaffPowerBuildUp, 1);
        return;
    }
    const double d2 = DirectionTo(self, other, owner->x, owner->y, Get(owner, AimX), Get(owner, AimY));
    const int32_t script = Value_ToInt32(&Element(Global(Item_Data), FIELD_STAFF_SCRIPT, Value_ToInt32(&Slot(item, ItemID))));
    CallScript(self, other, script, me, double(limb->id), itemId, double(attack->id), d2, Get(owner, AimX), Get(owner, AimY));
    if (Above(Passive(self, other, me, PASSIVE_STAFF_EXPERTISE), 1))
        Set(owner, StaffPowerBuildUp, Get(owner, StaffPowerBuildUp) + 1.0 / 60);
}
}  // namespace

// (owner, limb, item, aimX, aimY, state)
RValue* tsl_Script_Limb_Grasp(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_Limb_Grasp", 1);
    ScriptResult_Begin(result);
    CInstance* limb = Find(self, other, *args[1]);
    CInstance* owner = Find(self, other, *args[0]);
    if (!limb || !owner) return result;
    trace.SetLine(2);
    const bool miscast = RandomReal(self, other, 1) - Get(owner, MiscastChance) + g_MathEpsilon < -g_MathEpsilon;
    const double ax = Value_ToReal(args[3]), ay = Value_ToReal(args[4]), state = Value_ToReal(args[5]);
    CInstance* item = Find(self, other, *args[2]);
    trace.SetLine(3);
    if (!item) {
        Punch(self, other, owner, limb, ax, ay);
        return result;
    }
    trace.SetLine(5);
    if (Above(Get(limb, Cooldown), 0)) return result;
    const double d = DirectionTo(self, other, owner->x, owner->y, ax, ay);
    Set(owner, Facing, !Below(d, 90) && !Above(d, 270) ? -1 : 1);
    Set(owner, Backward, Above(d, 45) && Below(d, 135) ? 1 : 0);
    const double kind = ElementReal(Global(Item_Data), FIELD_KIND, Value_ToInt32(&Slot(item, ItemID)));
    trace.SetLine(8);
    Spells(self, other, owner, item, kind, state, miscast);
    trace.SetLine(10);
    if (Same(kind, KIND_MELEE) || Same(kind, KIND_WAND)) Swing(self, other, owner, limb, item, ax, ay);
    else if (Same(kind, KIND_BOW)) Bow(self, other, owner, limb, item, d);
    else if (Same(kind, KIND_STAFF)) Staff(self, other, owner, limb, item);
    return result;
}
