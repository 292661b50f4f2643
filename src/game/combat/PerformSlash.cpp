// One step of a melee swing: the swing's marker kept up to date, then every
// creature in the ring sector that the attacker does not count as an ally
// and that sees the striking point is struck once per swing id, with crits
// rolled and negated, and the on-hit effects of the attacker's buffs and
// passives, of the weapon and of punches; then digging, fire traded with
// flames, and parried projectiles. Answers the last creature hurt.
#include <string>

#include "game/combat/CombatCalls.h"
#include "game/stats/StatFormulas.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t PASSIVE_PRESSURE_POINTS = 256, PASSIVE_BATTLE_MOMENTUM = 151, PASSIVE_FINGER_FOOD = 60,
                  PASSIVE_FISTS_OF_IRON = 254, PASSIVE_ONE_TWO_PUNCH = 258, PASSIVE_PROSPECTOR = 226,
                  PASSIVE_PARRY = 155;
constexpr int32_t ITEM_FACE_GUARD = 81, ITEM_VILE_KNIFE = 127;
constexpr double LEECHING_ITEMS[] = {111, 124, 101};
constexpr int32_t ITEM_LIT_FIELD = 45;
constexpr double MARKER_LIFE = 10;

struct Swing {
    double x, y, attacker, minReach, reach, arc, angle;
    LocalValue swingId;
    double item, damage;
    LocalValue damageType;
    double knockback;
};

void KeepMarker(CInstance* self, CInstance* other, const Swing& w) {
    double marker = NOONE;
    {
        CInstance *s = self, *o = other;
        for (WithLoop with(s, o, GameObject::SlashVisualiser); with.Next();)
            if (Value_Compare(&Slot(s, DID), &w.swingId, g_MathEpsilon) == 0) marker = s->id;
    }
    CInstance* m = Find(self, other, marker);
    if (!m) m = Find(self, other, CallBuiltin(self, other, Fn::instance_create, w.x, w.y, GameObject::SlashVisualiser));
    if (!m) return;
    SetSlot(m, DID, w.swingId);
    Set(m, MyAngle, w.angle);
    Set(m, MyArc, w.arc);
    Set(m, Reach, w.reach);
    Set(m, MinReach, w.minReach);
    m->SetPosition(float(w.x), float(w.y));
    SetBuiltinReal(m, BuiltinVar::alarm.id, MARKER_LIFE, 0);
}

int Crits(CInstance* c, CInstance* o, double chance) {
    int crits = 0;
    while (!Below(chance, 50)) {
        chance -= 50;
        if (Random(c, o, 100) <= 49) ++crits;
    }
    if (Above(chance, 0) && Random(c, o, 100) < chance - GAME_EPSILON) ++crits;
    return crits;
}

// Steps 14 to 19 for a creature that took the hit.
void OnHit(CInstance* c, CInstance* o, Swing& w, bool punch, double dir) {
    const double me = c->id, attacker = w.attacker;
    const double dealt = Get(c, ResultDmg);
    if (Buff(c, o, attacker, GameObject::Buff_ExplosiveDip) > 0.5) {
        CallScript(c, o, GameScript::Explode, attacker, w.damage, double(c->x), double(c->y), 32, 0);
        CallScript(c, o, GameScript::RemoveBuffStack, attacker, GameObject::Buff_ExplosiveDip, 1);
    }
    if (const double momentum = Passive(c, o, attacker, PASSIVE_BATTLE_MOMENTUM); momentum > 0.5)
        NewBuff(c, o, attacker, attacker, GameObject::Buff_BattleMomentum, 60, 1, momentum);
    const bool mind = Descends(c, GameObject::Soul);
    if (mind) {
        if (Buff(c, o, attacker, GameObject::Buff_MindToxin) > 0.5) {
            NewBuff(c, o, me, attacker, GameObject::Buff_Stun, 60, 1, 1);
            CallScript(c, o, GameScript::RemoveBuffStack, attacker, GameObject::Buff_MindToxin, 1);
        }
        if (Buff(c, o, attacker, GameObject::Buff_PoisonDip) > 0.5) {
            NewBuff(c, o, me, attacker, GameObject::Buff_Poison, -1, dealt * 0.1, 1);
            CallScript(c, o, GameScript::RemoveBuffStack, attacker, GameObject::Buff_PoisonDip, 1);
        }
    }
    CInstance* weapon = Find(c, o, w.item);
    if (weapon) {
        CallScript(c, o, GameScript::ItemApplyBuff, attacker, w.item, me, 1, 1, 0, Above(dealt, 0) ? 1 : 0);
        RValue& kind = Slot(weapon, ItemID);
        bool leeching = false;
        for (double id : LEECHING_ITEMS) leeching = leeching || Game_NumberIs(kind, id);
        if (Descends(c, GameObject::Classes) && Above(dealt, 0) && Whole(c, Alive) && leeching)
            CallScript(c, o, GameScript::Heal, attacker, attacker, dealt);
        if (Game_NumberIs(Slot(weapon, ItemID), ITEM_VILE_KNIFE) && Random(c, o, 4) == 0)
            NewBuff(c, o, attacker, attacker, GameObject::Buff_MindToxin, -1, 1, 1);
        const double push = ItemStat(c, o, w.item, 97);
        if (Above(push, 0)) {
            CallScript(c, o, GameScript::ApplyPushback, me, push * TimeFactor(c, o), dir);
            CInstance* a = Find(c, o, attacker);
            if (a && Game_IsAI(a, 1) && Whole(c, Spirit)) CallScript(c, o, GameScript::AddTimeStutter, push / 2);
            else if (mind && Game_IsAI(c, 1) && Whole(c, Spirit)) CallScript(c, o, GameScript::AddTimeStutter, push / 2);
        }
    }
    Knock(c, o, me, w.knockback, dir);
    if (Above(dealt, 0) && punch && mind) {
        if (Passive(c, o, attacker, PASSIVE_FINGER_FOOD) > 0.5)
            CallScript(c, o, GameScript::Heal, attacker, attacker, std::ceil(dealt / 4));
        if (!Below(Passive(c, o, attacker, PASSIVE_FISTS_OF_IRON), 3) && Whole(c, Spirit))
            NewBuff(c, o, attacker, attacker, GameObject::Buff_IronFists, 300, 1, 3);
        if (BuffRank(c, o, attacker, GameObject::Buff_OneTwo) > 0.5) {
            CInstance *b = c, *bo = o;
            for (WithLoop with(b, bo, GameObject::Buff_OneTwo); with.Next();) {
                if (!Same(Get(b, Target), attacker)) continue;
                Set(b, Stacks, Get(b, Stacks) - 1);
                if (!Above(Get(b, Stacks), 0)) CallBuiltin(b, bo, Fn::instance_destroy, double(b->id));
            }
        }
        if (!(Buff(c, o, me, GameObject::Buff_Stun) > 0.5) && Buff(c, o, attacker, GameObject::Buff_OneTwo) > 0.5)
            NewBuff(c, o, me, attacker, GameObject::Buff_Stun, 30, 1, 1);
        if (Buff(c, o, attacker, GameObject::Buff_Shove) > 0.5) {
            const double oneTwo = Passive(c, o, attacker, PASSIVE_ONE_TWO_PUNCH);
            if (!Below(oneTwo, 2)) NewBuff(c, o, attacker, attacker, GameObject::Buff_OneTwo, -1, 2, oneTwo);
            if (!Below(BuffRank(c, o, attacker, GameObject::Buff_Shove), 2))
                NewBuff(c, o, me, attacker, GameObject::Buff_Stun, 30, 1, 1);
        }
        if (!Below(BuffRank(c, o, attacker, GameObject::Buff_UpperCut), 2))
            NewBuff(c, o, me, attacker, GameObject::Buff_Stun, 30, 1, 1);
    }
    CInstance* a = Find(c, o, attacker);
    if (a && Get(a, MeleeStunChance) > RandomReal(c, o, 1)) NewBuff(c, o, me, attacker, GameObject::Buff_Stun, 60, 1, 1);
}

void Fire(CInstance* self, CInstance* other, const Swing& w) {
    CInstance* weapon = Find(self, other, w.item);
    if (!weapon) return;
    RValue* litField = Game_Element(Global(Item_Data), ITEM_LIT_FIELD, Value_ToInt32(&Slot(weapon, ItemID)));
    const bool litKind = litField && Value_ToReal(litField) > 0.5;
    auto itemLit = [&](CInstance* s, CInstance* o) { return CallScript(s, o, GameScript::IsItemLit, w.item).Real(); };
    if (!litKind && !(itemLit(self, other) > 0.5)) return;
    CInstance *f = self, *o = other;
    for (WithLoop with(f, o, GameObject::FlameLight); with.Next();) {
        const double d = Distance(f, o, w.x, w.y, f->x, f->y);
        if (Below(d, w.minReach) || !Below(d, w.reach)) continue;
        if (!(std::fabs(AngleDifference(f, o, DirectionTo(f, o, w.x, w.y, f->x, f->y), w.angle)) - w.arc / 2 <
              -2 * GAME_EPSILON))
            continue;
        if (Whole(f, Lit) && Below(itemLit(f, o), Get(f, Lit)))
            CallScript(f, o, GameScript::AddPrefix, CallScript(f, o, GameScript::LitToPrefix, Get(f, Lit)), w.item);
        if (Below(Get(f, Lit), itemLit(f, o))) Set(f, Lit, itemLit(f, o));
    }
}

void Parry(CInstance* self, CInstance* other, const Swing& w) {
    const double v = Passive(self, other, w.attacker, PASSIVE_PARRY);
    if (!Above(v, 0)) return;
    CInstance *j = self, *o = other;
    for (WithLoop with(j, o, GameObject::Projectile); with.Next();) {
        if (CallScript(j, o, GameScript::IsAlly, Slot(j, Caster), w.attacker).On()) continue;
        const double d = Distance(j, o, w.x, w.y, j->x, j->y);
        if (Below(d, 3 * w.minReach) || !Below(d, 3 * w.reach)) continue;
        if (!(std::fabs(AngleDifference(j, o, DirectionTo(j, o, w.x, w.y, j->x, j->y), w.angle)) - w.arc < -GAME_EPSILON))
            continue;
        if (Below(v, 3)) {
            CallBuiltin(j, o, Fn::instance_destroy, double(j->id));
        } else {
            Set(j, GameVar::Direction, w.angle);
            Set(j, Caster, w.attacker);
        }
        if (!Below(v, 2)) NewBuff(j, o, w.attacker, w.attacker, GameObject::Buff_SPDBoost, 60, 1, 1);
    }
}
}  // namespace

// (x, y, attacker, minReach, reach, arc, angle, swingId, item, damage, damageType, knockback)
RValue* tsl_Script_PerformSlash(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_PerformSlash", 1);
    ScriptResult_Begin(result);
    Swing w{Value_ToReal(args[0]), Value_ToReal(args[1]), Value_ToReal(args[2]), Value_ToReal(args[3]),
            Value_ToReal(args[4]), Value_ToReal(args[5]), Value_ToReal(args[6]), LocalValue(*args[7]),
            Value_ToReal(args[8]), Value_ToReal(args[9]), LocalValue(*args[10]), Value_ToReal(args[11])};
    double hit = NOONE;
    trace.SetLine(2);
    KeepMarker(self, other, w);
    const bool punch = self->objectIndex == GameObject::Punch;
    LocalValue hitId = CallBuiltin(self, other, Fn::string, w.swingId);
    trace.SetLine(3);
    CInstance *c = self, *o = other;
    for (WithLoop with(c, o, GameObject::Stats); with.Next();) {
        if (CallScript(c, o, GameScript::IsAlly, w.attacker, double(c->id)).On()) continue;
        if (!Sees(c, o, c->x, c->y, w.x, w.y) && !Whole(c, StaysInSolids)) continue;
        const double d = Distance(c, o, w.x, w.y, c->x, c->y);
        if (!Below(d, w.reach) || Below(d, w.minReach)) continue;
        const double dir = DirectionTo(c, o, w.x, w.y, c->x, c->y);
        if (std::fabs(AngleDifference(c, o, dir, w.angle)) - w.arc / 2 > 2 * GAME_EPSILON) continue;
        trace.SetLine(4);
        if (Random(c, o, std::trunc(8 / TimeFactor(c, o))) == 0)
            CallScript(c, o, GameScript::MakeParticleForCharacter, double(c->id), 1, dir, 1);
        CInstance* attacker = Find(c, o, w.attacker);
        double chance = attacker ? Get(attacker, MeleeCritChance) : 0;
        if (punch) {
            const double p = Passive(c, o, w.attacker, PASSIVE_PRESSURE_POINTS);
            chance = Above(p, 0) ? 50 * (Stat_Value(c, o, STAT_DEX, w.attacker) / (100 - p * 25)) : 0;
            if (Buff(c, o, w.attacker, GameObject::Buff_OneTwo) > 0.5)
                w.damage *= Buff(c, o, c->id, GameObject::Buff_Stun) > 0.5 ? 2 : 0.5;
        }
        int crits = Crits(c, o, chance);
        Set(c, critsNegated, 0);
        if (EquippedCount(c, o, c->id, ITEM_FACE_GUARD) > 0.5)
            for (; crits > 0; --crits) Set(c, critsNegated, Get(c, critsNegated) + 1);
        for (double def = Stat_Value(c, o, STAT_DEF, c->id); !Below(def, 50); def -= 50)
            if (crits > 0) {
                --crits;
                Set(c, critsNegated, Get(c, critsNegated) + 1);
            }
        std::string text(size_t(crits), '!');
        text.append(size_t(Get(c, critsNegated)), '.');
        SetSlotString(c, critText, text.c_str());
        const double scale = attacker ? Get(attacker, MeleeDamageScale) : 0;
        double bonus = crits * (punch ? 50 : 100) * scale;
        if (Find(c, o, w.item)) bonus *= ItemStat(c, o, w.item, 80) * ItemStat(c, o, w.item, 81);
        trace.SetLine(11);
        SetSlot(c, ResultDmg, CallScript(c, o, GameScript::Damage, w.attacker, double(c->id), w.damage + bonus,
                                         w.damageType, hitId, w.angle, Slot(c, critText)));
        if (Game_NumberIs(Slot(c, ResultDmg), 0)) continue;
        hit = c->id;
        OnHit(c, o, w, punch, dir);
    }
    trace.SetLine(20);
    if (Game_NumberIs(w.damageType, 4))
        CallScript(self, other, GameScript::MineArea, w.x + LenX(self, other, w.reach / 2, w.angle),
                   w.y + LenY(self, other, w.reach / 2, w.angle), w.reach / 2,
                   Passive(self, other, w.attacker, PASSIVE_PROSPECTOR));
    Fire(self, other, w);
    Parry(self, other, w);
    Value_SetReal(result, hit);
    return result;
}
