// The steps the slash and the punch share.
#include "game/combat/AttackSteps.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr double STRONG_STOP = 9;

double AwayFromOwner(CInstance* self, CInstance* other, CInstance* owner, CInstance* struck) {
    return DirectionTo(self, other, owner->x, owner->y, struck->x, struck->y);
}
}  // namespace

void Attack_TakeOwnersTime(CInstance* self, CInstance* other) {
    CInstance* attack = self;
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(&Slot(attack, Follow))); with.Next();)
        SetSlot(attack, PersonalTimeFactor, Slot(s, PersonalTimeFactor));
}

bool Attack_RideOwner(CInstance* self, CInstance* other, bool follow) {
    CInstance* owner = FindSlot(self, other, self, Follow);
    if (!owner) return true;
    if (follow) self->SetPosition(owner->x, owner->y);
    if ((!On(owner, Alive) && !On(owner, Animated)) || Below(Get(owner, MentalState), 1)) {
        CallBuiltin(self, other, Fn::instance_destroy);
        return false;
    }
    return true;
}

void Attack_WindBack(CInstance* self, CInstance* other) {
    Set(self, FacingSpin, 90 - 45 * (1 - Get(self, ChargeScale)));
    Set(self, ChargeUpTime, Get(self, ChargeUpTime) + TimeFactor(self, other));
    Set(self, ChargeScale, Get(self, ChargeUpTime) / (180 / (Get(self, SpinSpeed) * 2)));
}

void Attack_StrikeStop(CInstance* self, CInstance* other, double hit, double strength) {
    CInstance* owner = FindSlot(self, other, self, Follow);
    CInstance* struck = Find(self, other, hit);
    if (!owner || !struck || !Descends(struck, GameObject::Movement)) return;
    if (On(struck, Alive) || On(struck, Animated)) Set(self, TimeFreezer, strength * 3);
    else Knock(self, other, hit, strength * 5, AwayFromOwner(self, other, owner, struck));
}

void Attack_HitStop(CInstance* self, CInstance* other, double hit, double shake, double shove) {
    CallScript(self, other, GameScript::AddTimeStutter, Get(self, TimeFreezer) / 10);
    CallScript(self, other, GameScript::ScreenShake, shake, 2);
    CInstance* owner = FindSlot(self, other, self, Follow);
    CInstance* struck = Find(self, other, hit);
    if (owner && struck && !Below(Get(self, TimeFreezer), STRONG_STOP))
        Knock(self, other, hit, shove, AwayFromOwner(self, other, owner, struck));
    Set(self, TimeFreezer, Get(self, TimeFreezer) - 0.5);
}
