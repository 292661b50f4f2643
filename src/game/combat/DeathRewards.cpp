// What a death is worth, once per creature: the killer's count of the race,
// its on-kill passives, items and buffs, fear among the killer's enemies,
// and for a kill by the player's side the run's count, experience orbs and
// the green experience of the first kill of each kind. Kill counts per race
// are kept by every killer with classes.
#include <string>

#include "game/combat/CombatCalls.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t ITEM_SCYTHE = 139, ITEM_BLOOD_MASK = 83, ITEM_BARDS_CAP = 73, ITEM_GOLDEN_REWARD = 90,
                  ITEM_SKULL_TOKEN = 96, ITEM_GOLD_COIN = 3;
constexpr int32_t PASSIVE_PERFECT_AIM = 122, PASSIVE_DEATH_TOLL = 160, PASSIVE_SKULL_COLLECTION = 161,
                  PASSIVE_TASTE_THEIR_FEAR = 163;
constexpr int32_t TOOTH_PASSIVES[] = {71, 72, 73};
constexpr int32_t KILL_LIST_SIZE = 101;
constexpr int32_t DS_TYPE_MAP = 1;
constexpr double WORTH_BLUE = 0, WORTH_GREEN = 1;

void EnsureKillList(CInstance* c) {
    if (On(c, HasKillList)) return;
    for (int32_t i = 0; i < KILL_LIST_SIZE; ++i) SetElement(Slot(c, KillList), 0, i, 0.0);
    Set(c, HasKillList, 1);
}

// The killer's on-kill effects; the killer is self.
void OnKill(CInstance* k, CInstance* other, CInstance* victim) {
    const double me = k->id, victimId = victim->id;
    double m = 1;
    for (double n = EquippedCount(k, other, me, ITEM_SCYTHE); n > GAME_EPSILON; n -= 1) m *= 2;
    if (Buff(k, other, me, GameObject::Buff_Undying) > 0.5) {
        Set(k, Health, std::max(Get(k, HealthMax) / 10, Get(k, Health)));
        Set(k, CON, Get(k, CON) - 2);
        Set(k, STR, Get(k, STR) + m);
        ClearBuff(k, other, me, GameObject::Buff_Undying);
    }
    if (Buff(k, other, victimId, GameObject::Buff_Stardust) > 0.5)
        for (double r = 0; r < m; ++r) {
            const double dir = Random(k, other, 360), dist = Random(k, other, 8);
            CallBuiltin(k, other, Fn::instance_create, victim->x + LenX(k, other, dist, dir),
                        victim->y + LenY(k, other, dist, dir), GameObject::Stardust_Pile);
        }
    if (!Below(Passive(k, other, me, PASSIVE_PERFECT_AIM), 2))
        NewBuff(k, other, me, me, GameObject::Buff_PerfectAim, -1, m, 1);
    if (const double toll = Passive(k, other, me, PASSIVE_DEATH_TOLL); toll > 0.5)
        NewBuff(k, other, me, me, GameObject::Buff_DeathToll, 300, 1, toll);
    if (CallScript(k, other, GameScript::IsMonster, me, victimId).On()) {
        if (Passive(k, other, me, PASSIVE_SKULL_COLLECTION) > 0.5) {
            NewBuff(k, other, me, me, GameObject::Buff_SkullCollection, -1, m, 1);
            CallScript(k, other, GameScript::CreateItemPickup, GameSprite::monster_slayer_abilities_spr, 0,
                       double(k->x), double(k->y), 0, 0.5);
        }
        if (Descends(victim, GameObject::Classes)) SetSlot(k, LastKilledMonster, Element(Slot(victim, Class), 0, 0));
    }
    for (int32_t tooth : TOOTH_PASSIVES)
        if (Passive(k, other, me, tooth) > 0.5) {
            NewBuff(k, other, me, me, GameObject::Buff_Tooth, -1, m, 1);
            break;
        }
    if (EquippedCount(k, other, me, ITEM_BLOOD_MASK) > 0.5) NewBuff(k, other, me, me, GameObject::Buff_Beserk, 300, 1, 1);
    for (double n = EquippedCount(k, other, me, ITEM_BARDS_CAP); n > GAME_EPSILON; n -= 1)
        NewBuff(k, other, me, me, GameObject::Buff_Inspired, 600, 1, 1);
    for (double n = EquippedCount(k, other, me, ITEM_GOLDEN_REWARD); n > GAME_EPSILON; n -= 1)
        for (double r = 0; r < m; ++r)
            if (Random(k, other, 9) == 0) CallScript(k, other, GameScript::AddItemIDToInventory, me, ITEM_GOLD_COIN, 1);
    if (EquippedCount(k, other, me, ITEM_SKULL_TOKEN) > 0.5)
        NewBuff(k, other, me, me, GameObject::Buff_Intimidation, -1, m, 1);
}

// "Taste their fear": enemies of the killer who see the place of death may
// be stunned.
void Fear(CInstance* dead, CInstance* other) {
    const double killer = Get(dead, Killer);
    if (!CallScript(dead, other, GameScript::IsMonster, killer, double(dead->id)).On()) return;
    const double f = Passive(dead, other, killer, PASSIVE_TASTE_THEIR_FEAR);
    if (!Above(f, 0)) return;
    const double dx = dead->x, dy = dead->y;
    CInstance *s = dead, *o = other;
    for (WithLoop with(s, o, GameObject::Soul); with.Next();) {
        if (!On(s, Spirit) || !CallScript(s, o, GameScript::IsEnemy, killer, double(s->id)).On()) continue;
        if (!Sees(s, o, s->x, s->y, dx, dy)) continue;
        if (Same(f, 1) && RandomReal(s, o, 1) > 0.75) NewBuff(s, o, s->id, killer, GameObject::Buff_Stun, 120, 1, 1);
        if (Same(f, 2) && RandomReal(s, o, 1) > 0.5) NewBuff(s, o, s->id, killer, GameObject::Buff_Stun, 120, 1, 1);
        if (!Below(f, 3) && RandomReal(s, o, 1) > 0.5) NewBuff(s, o, s->id, killer, GameObject::Buff_Stun, 240, 1, 1);
    }
}

std::string Words(const RValue& v) {
    const char* text = Value_Kind(&v) == VALUE_STRING ? Value_GetStringText(&v) : nullptr;
    return text ? text : "";
}

void Orb(CInstance* self, CInstance* other, CInstance* victim, double worth) {
    LocalValue made = CallBuiltin(self, other, Fn::instance_create, double(victim->x), double(victim->y),
                                  GameObject::EXPOrb);
    if (CInstance* orb = Find(self, other, made)) Set(orb, Worth, worth);
}

// Experience for a kill by the player's side; the data initialiser keeps
// the run's kinds killed.
void Experience(CInstance* victim, CInstance* other) {
    SetGlobal(LivesTaken, GlobalReal(LivesTaken) + 1);
    CInstance *s = victim, *o = other;
    for (WithLoop with(s, o, GameObject::DataInitialiser); with.Next();) {
        if (!CallBuiltin(s, o, Fn::ds_exists, Slot(s, KillList), DS_TYPE_MAP).On())
            SetSlot(s, KillList, CallBuiltin(s, o, Fn::ds_map_create));
        if (!CallBuiltin(s, o, Fn::ds_exists, Slot(s, KillList), DS_TYPE_MAP).On()) continue;
        bool wanting = false;
        {
            CInstance *c = s, *co = o;
            for (WithLoop each(c, co, GameObject::Classes); each.Next();)
                if (Game_IsAI(c, 1) && Below(Get(c, GreenExperience), Get(c, GreenExperienceNeeded))) wanting = true;
        }
        if (Descends(victim, GameObject::Critter)) {
            Orb(s, o, victim, WORTH_BLUE);
            continue;
        }
        const std::string race = Words(Slot(victim, ExpRaceName)), role = Words(Slot(victim, ExpClassName));
        const LocalValue key((race + role).c_str());
        RValue& list = Slot(s, KillList);
        if (!CallBuiltin(s, o, Fn::ds_map_exists, list, key).On()) {
            Orb(s, o, victim, WORTH_GREEN);
            CallBuiltin(s, o, Fn::ds_map_add, list, key, 1);
            const std::string text = role.empty()
                                         ? "Green EXP gained for killing " + race + " for the first time."
                                         : "Green EXP gained for killing " + race + " " + role + " for the first time.";
            CallScript(s, o, GameScript::CreateAnouncement, text.c_str());
        } else if (!On(victim, Summoned) &&
                   Above(CallBuiltin(s, o, Fn::ds_map_size, list).Real(), GlobalReal(RaceAmount) - 2) && wanting &&
                   Random(s, o, 2) == 0) {
            Orb(s, o, victim, WORTH_GREEN);
            CallScript(s, o, GameScript::CreateAnouncement, "Green EXP gained due to most sources of green exp gotten already.");
        }
        LocalValue count = CallBuiltin(s, o, Fn::string, CallBuiltin(s, o, Fn::ds_map_size, Slot(s, KillList)));
        CallBuiltin(s, o, Fn::show_debug_message, (std::string("Kills: ") + Value_GetStringText(&count)).c_str());
        Orb(s, o, victim, WORTH_BLUE);
    }
}
}  // namespace

// (creature)
RValue* tsl_Script_RewardDeath(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_RewardDeath", 1);
    ScriptResult_Begin(result);
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(args[0])); with.Next();) {
        if (On(s, HandledDeath)) continue;
        trace.SetLine(2);
        if (s->objectIndex == GameObject::Soul || Descends(s, GameObject::Soul)) {
            CallScript(s, o, GameScript::AddKill, Slot(s, Killer), Slot(s, RaceID));
            CInstance* victim = s;
            CInstance *k = s, *ko = o;
            for (WithLoop killer(k, ko, Value_ToInt32(&Slot(victim, Killer))); killer.Next();) OnKill(k, ko, victim);
            Fear(s, o);
        }
        trace.SetLine(3);
        CInstance* killer = FindSlot(s, o, s, Killer);
        if (!Game_NumberIs(Slot(s, Team), 0) && killer && Game_NumberIs(Slot(killer, Team), 0)) Experience(s, o);
        Set(s, HandledDeath, 1);
    }
    return result;
}

// (killer, race)
RValue* tsl_Script_AddKill(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_AddKill", 1);
    ScriptResult_Begin(result);
    const int32_t race = static_cast<int32_t>(std::trunc(Value_ToReal(args[1])));
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(args[0])); with.Next();) {
        if (!Descends(s, GameObject::Classes)) continue;
        EnsureKillList(s);
        SetElement(Slot(s, KillList), 0, race, ElementReal(Slot(s, KillList), 0, race) + 1);
    }
    return result;
}

// (creature, race)
RValue* tsl_Script_GetKillCount(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetKillCount", 1);
    ScriptResult_Begin(result);
    const int32_t race = static_cast<int32_t>(std::trunc(Value_ToReal(args[1])));
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(args[0])); with.Next();) {
        EnsureKillList(s);
        Value_SetReal(result, ElementReal(Slot(s, KillList), 0, race));
        break;
    }
    return result;
}
