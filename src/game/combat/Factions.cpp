// Who may hurt whom: the enemy, ally and monster questions every attack,
// mind and reward asks of a pair (the judge first, the judged second). They
// read teams, life, the Sandin race and the kin races of the race table,
// and change nothing.
#include "game/combat/CombatCalls.h"
#include "game/combat/Factions.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr double TEAM_HOSTILE_TO_ALL = -1, TEAM_NEVER_STRUCK = -2, TEAM_NOBODYS_ENEMY = 4;
constexpr double TEAM_PLAYER = 0, TEAM_CASTLE = 6;
constexpr double RACE_SANDIN = 27;
constexpr int32_t CLASS_KIN_RACE = 5;

bool TeamIs(CInstance* c, double team) { return Game_NumberIs(Slot(c, Team), team); }
bool IsCorpse(CInstance* c) { return !On(c, Alive) && !On(c, Animated); }
bool SameValue(RValue& a, RValue& b) {
    return Value_Compare(&a, &b, g_MathEpsilon) == 0;
}
bool IsSandin(CInstance* c) {
    RValue* race = Game_Element(Slot(c, Class), 0, 0);
    return race && Game_NumberIs(*race, RACE_SANDIN);
}
LocalValue KinRace(CInstance* c) {
    RValue race = Slot(c, RaceID);
    RValue* kin = Game_Element(Global(Class_Data), CLASS_KIN_RACE, Value_ToInt32(&race));
    return kin ? LocalValue(*kin) : LocalValue(-1.0);
}

bool Enemy(CInstance* a, CInstance* b) {
    if (!a || !b) return false;
    if (!Descends(a, GameObject::Stats) || !Descends(b, GameObject::Stats)) return false;
    if (TeamIs(b, TEAM_NEVER_STRUCK)) return false;
    if (IsCorpse(b)) return false;
    if (a == b) return false;
    if (TeamIs(a, TEAM_HOSTILE_TO_ALL) || TeamIs(b, TEAM_HOSTILE_TO_ALL)) return true;
    if (TeamIs(a, TEAM_NOBODYS_ENEMY) || TeamIs(b, TEAM_NOBODYS_ENEMY)) return false;
    if (GlobalReal(AlliedWithCastle) > 0.5 && ((TeamIs(a, TEAM_PLAYER) && TeamIs(b, TEAM_CASTLE)) ||
                                                (TeamIs(a, TEAM_CASTLE) && TeamIs(b, TEAM_PLAYER))))
        return false;
    if (Descends(a, GameObject::Classes) && Descends(b, GameObject::Classes) && IsSandin(a) && IsSandin(b))
        return false;
    return !SameValue(Slot(a, Team), Slot(b, Team));
}

struct Pair {
    CInstance* a;
    CInstance* b;
};
Pair Judged(CInstance* self, CInstance* other, RValue** args) {
    return {Find(self, other, *args[0]), Find(self, other, *args[1])};
}
}  // namespace

bool Faction_IsEnemy(CInstance* a, CInstance* b) { return Enemy(a, b); }

// (a, b)
RValue* tsl_Script_IsEnemy(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsEnemy", 1);
    ScriptResult_Begin(result);
    const Pair p = Judged(self, other, args);
    Value_SetReal(result, Enemy(p.a, p.b) ? 1 : 0);
    return result;
}

// (a, b)
RValue* tsl_Script_IsAlly(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsAlly", 1);
    ScriptResult_Begin(result);
    const Pair p = Judged(self, other, args);
    bool ally;
    if (!p.a || !p.b || p.a == p.b) ally = true;
    else if (!Descends(p.a, GameObject::Stats) || !Descends(p.b, GameObject::Stats)) ally = false;
    else if (TeamIs(p.b, TEAM_NEVER_STRUCK) || TeamIs(p.a, TEAM_NOBODYS_ENEMY)) ally = true;
    else if (IsCorpse(p.b)) ally = false;
    else ally = !Enemy(p.a, p.b);
    Value_SetReal(result, ally ? 1 : 0);
    return result;
}

// (a, b)
RValue* tsl_Script_IsMonster(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsMonster", 1);
    ScriptResult_Begin(result);
    const Pair p = Judged(self, other, args);
    if (!p.a || !p.b || !Descends(p.a, GameObject::Stats) || !Descends(p.b, GameObject::Stats)) return result;
    if (!On(p.b, Alive) && On(p.b, Animated) && On(p.a, Alive)) {
        Value_SetReal(result, 1);
        return result;
    }
    LocalValue kinA = KinRace(p.a), kinB = KinRace(p.b);
    const bool kin = SameValue(Slot(p.a, RaceID), Slot(p.b, RaceID)) || SameValue(kinA, Slot(p.b, RaceID)) ||
                     SameValue(Slot(p.a, RaceID), kinB) || SameValue(kinA, kinB);
    Value_SetReal(result, kin ? 0 : 1);
    return result;
}
