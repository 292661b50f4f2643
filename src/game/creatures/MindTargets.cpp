// The computer mind's decisions in a tick: a shared target from its leader,
// a search for a hostile creature in sight nearby, keeping or dropping the
// target it has and following it by sight, the "!" and "?" marks; then a
// creature without a target walks back to its leader or strolls about; the
// aim glides towards the goal and the target.
#include "game/combat/CombatCalls.h"
#include "game/combat/Factions.h"
#include "game/creatures/Mind.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr double SEARCH_AFTER = 15, NOTICE_RANGE = 80, LOSS_LIMIT = 120, MARK_RISE = 8, MARK_YELLOW = 65535;
constexpr double FOLLOW_RADIUS = 32, STROLL_RADIUS = 32, STROLL_REACH = 64;
constexpr int32_t PASSIVE_THUMB_SIZED = 81;

bool Blind(CInstance* self, CInstance* other) {
    return Buff(self, other, self->id, GameObject::Buff_Blinded) > 0.5 ||
           Buff(self, other, self->id, GameObject::Buff_Flash_Blinded) > 0.5;
}

void Search(CInstance* self, CInstance* other) {
    if (!Above(Get(self, EnemySearchTimer), SEARCH_AFTER)) {
        Set(self, EnemySearchTimer, Get(self, EnemySearchTimer) + TimeFactor(self, other));
        return;
    }
    Set(self, EnemySearchTimer, 0);
    CInstance* mind = self;
    const double mx = self->x, my = self->y;
    CInstance *c = self, *o = other;
    for (WithLoop with(c, o, GameObject::Soul); with.Next();) {
        if (!Faction_IsEnemy(mind, c)) continue;
        if (!Below(Distance(c, o, c->x, c->y, mx, my), NOTICE_RANGE)) continue;
        if (!Sees(c, o, c->x, c->y, mx, my)) continue;
        if (Passive(c, o, c->id, PASSIVE_THUMB_SIZED) > 0.5) continue;
        Set(mind, TargetX, c->x);
        Set(mind, TargetY, c->y);
        Set(mind, Target, c->id);
    }
}

void Validate(CInstance* self, CInstance* other, CInstance* target) {
    if (!Descends(target, GameObject::Soul)) return;
    if (Living(target) && Faction_IsEnemy(self, target)) return;
    if (CInstance* leader = FindSlot(self, other, self, Leader); leader && Same(Get(leader, LeaderTarget), target->id))
        Set(leader, LeaderTarget, NOONE);
    Set(self, Target, NOONE);
}

void Track(CInstance* self, CInstance* other, CInstance* target) {
    Set(self, TargetX, target->x);
    Set(self, TargetY, target->y);
    const double jx = Random(self, other, 16) - 8, jy = Random(self, other, 16) - 8;
    if (Sees(self, other, target->x + jx, target->y + jy, self->x, self->y)) {
        Set(self, LosingTarget, 0);
        return;
    }
    Set(self, LosingTarget, Get(self, LosingTarget) + 1);
    if (Above(Get(self, LosingTarget), LOSS_LIMIT)) Set(self, Target, NOONE);
}

void Mark(CInstance* self, CInstance* other, const char* mark) {
    CallScript(self, other, GameScript::CreateDamageNumber, 0, double(self->x), self->y - MARK_RISE, mark, MARK_YELLOW, 0);
}

void Targets(CInstance* self, CInstance* other, bool& hadNone) {
    Set(self, FollowingTheLeader, 0);
    if (CInstance* leader = FindSlot(self, other, self, Leader)) {
        if (CInstance* shared = FindSlot(self, other, leader, LeaderTarget)) {
            Set(self, Target, shared->id);
            Set(self, LosingTarget, 0);
        }
    }
    hadNone = !FindSlot(self, other, self, Target);
    if (Blind(self, other)) return;
    if (!On(self, TargetsEnemies)) {
        Set(self, Target, NOONE);
        return;
    }
    if (hadNone) {
        Search(self, other);
    } else {
        if (CInstance* target = FindSlot(self, other, self, Target)) Validate(self, other, target);
        if (CInstance* target = FindSlot(self, other, self, Target)) Track(self, other, target);
    }
    const bool hasNow = FindSlot(self, other, self, Target) != nullptr;
    if (hasNow && hadNone) Mark(self, other, "!");
    if (!hasNow && !hadNone) Mark(self, other, "?");
}

void Idle(CInstance* self, CInstance* other, bool hadNone) {
    if (FindSlot(self, other, self, Target) || !hadNone) {
        Set(self, Idling, 0);
        return;
    }
    if (CInstance* leader = FindSlot(self, other, self, Leader)) {
        if (Above(Distance(self, other, leader->x, leader->y, self->x, self->y), FOLLOW_RADIUS)) {
            Set(self, TargetX, leader->x);
            Set(self, TargetY, leader->y);
            Set(self, Idling, 0);
            Set(self, FollowingTheLeader, 1);
        }
        return;
    }
    if (!Below(Distance(self, other, self->x, self->y, Get(self, TargetX), Get(self, TargetY)), STROLL_RADIUS) ||
        On(self, HoldPosition))
        return;
    const double chance = std::trunc(100 / TimeFactor(self, other));
    if (Random(self, other, chance) != 0) return;
    Set(self, TargetX, self->x + Random(self, other, 2 * STROLL_REACH) - STROLL_REACH);
    Set(self, TargetY, self->y + Random(self, other, 2 * STROLL_REACH) - STROLL_REACH);
    Set(self, Idling, 1);
}

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

void EaseAim(CInstance* self, CInstance* other) {
    const double gx = Get(self, TargetX) - Get(self, AimX), gy = Get(self, TargetY) - Get(self, AimY);
    Set(self, AimX, Get(self, AimX) + gx * 0.04 + Sign(gx) * 0.01);
    Set(self, AimY, Get(self, AimY) + gy * 0.04 + Sign(gy) * 0.01);
    if (CInstance* target = FindSlot(self, other, self, Target)) {
        Set(self, AimX, Get(self, AimX) + (target->x - Get(self, AimX)) * 0.05);
        Set(self, AimY, Get(self, AimY) + (target->y - Get(self, AimY)) * 0.05);
    }
}
}  // namespace

void Mind_Decide(CInstance* self, CInstance* other) {
    bool hadNone = true;
    Targets(self, other, hadNone);
    Idle(self, other, hadNone);
    EaseAim(self, other);
}
