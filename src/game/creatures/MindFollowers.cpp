// The player's creature leads the creatures of its team that have a mind,
// up to its capacity (more with "Command Mastery" and the crown; a critter
// takes half a place), rebuilt every step in instance order; a creature
// ordered to hold leaves the group. The followers buff marks a leader.
#include "game/combat/CombatCalls.h"
#include "game/creatures/Mind.h"
#include "game/stats/StatFormulas.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t PASSIVE_COMMAND_MASTERY = 136, ITEM_ROYAL_CROWN = 76;
constexpr double CROWN_PLACES = 5, CRITTER_COST = 0.5;
}  // namespace

void Mind_Recruit(CInstance* self, CInstance* other) {
    const double me = self->id;
    Set(self, MaxFollowers, 1);
    if (Passive(self, other, me, PASSIVE_COMMAND_MASTERY) > 0.5)
        Set(self, MaxFollowers, 1 + std::floor(std::max(Stat_Value(self, other, STAT_CHM, me), 0.0) / 10));
    if (EquippedCount(self, other, me, ITEM_ROYAL_CROWN) > 0.5) Set(self, MaxFollowers, Get(self, MaxFollowers) + CROWN_PLACES);
    Set(self, CurrentFollowers, 0);
    CInstance* leader = self;
    CInstance *c = self, *o = other;
    for (WithLoop with(c, o, GameObject::Soul); with.Next();) {
        if (c == leader || Value_Compare(&Slot(c, Team), &Slot(leader, Team), g_MathEpsilon) != 0) continue;
        if (!On(c, Spirit) || Game_NumberIs(Slot(c, AI), 0)) continue;
        if (On(c, HoldPosition)) {
            Set(c, Leader, NOONE);
            continue;
        }
        const double cost = Descends(c, GameObject::Critter) ? CRITTER_COST : 1;
        if (!Above(Get(leader, CurrentFollowers) + cost, Get(leader, MaxFollowers))) {
            Set(c, Leader, me);
            Set(leader, CurrentFollowers, Get(leader, CurrentFollowers) + cost);
        } else {
            Set(c, Leader, NOONE);
        }
    }
    if (Above(Get(self, CurrentFollowers), 0)) {
        if (!(Buff(self, other, me, GameObject::Buff_Followers) > 0.5))
            NewBuff(self, other, me, me, GameObject::Buff_Followers, -1, 1, 1);
    } else {
        ClearBuff(self, other, me, GameObject::Buff_Followers);
    }
}
