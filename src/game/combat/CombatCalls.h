// What the fighting code shares: the instance a value names, ancestry by
// object, the passive, buff, item and time questions it asks of creatures,
// the built-ins' single-precision geometry, and the game's comparisons.
#pragma once

#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace Combat {
constexpr double NOONE = -4;

inline double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
inline void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
inline bool On(CInstance* self, int32_t slot) { return SlotReal(self, slot) > 0.5; }
// A counter flag (Alive, Animated, Spirit) cut to its whole part.
inline bool Whole(CInstance* self, int32_t slot) { return std::trunc(SlotReal(self, slot)) >= 1; }
inline bool Living(CInstance* c) { return On(c, GameVar::Alive) || On(c, GameVar::Animated); }

// The instance a value names (an id or an object), or null.
inline CInstance* Find(CInstance* self, CInstance* other, const RValue& v) { return Game_First(self, other, v); }
inline CInstance* Find(CInstance* self, CInstance* other, double id) {
    if (!std::isfinite(id)) return nullptr;
    return Game_First(self, other, static_cast<int32_t>(id));
}
// The instance a value names when it is an instance id: for the answers of
// routines that may not be written yet (0 then names no instance).
inline CInstance* FindMade(CInstance* self, CInstance* other, RValue& v) {
    const double id = Value_ToReal(&v);
    return id >= INSTANCE_ID_FIRST ? Find(self, other, id) : nullptr;
}
inline CInstance* FindSlot(CInstance* self, CInstance* other, CInstance* owner, int32_t slot) {
    return Find(self, other, Slot(owner, slot));
}
// `object_is_ancestor` of the instance's object: strict descent.
inline bool Descends(const CInstance* inst, int32_t object) { return Object_IsAncestor(inst->objectIndex, object); }

inline double Passive(CInstance* self, CInstance* other, double who, int32_t passive) {
    return CallScript(self, other, GameScript::HasPassive, who, passive).Real();
}
inline double Buff(CInstance* self, CInstance* other, double who, int32_t buff) {
    return CallScript(self, other, GameScript::HasBuff, who, buff).Real();
}
inline double BuffRank(CInstance* self, CInstance* other, double who, int32_t buff) {
    return CallScript(self, other, GameScript::HasBuffRank, who, buff).Real();
}
inline void NewBuff(CInstance* self, CInstance* other, double target, double owner, int32_t buff, double time,
                    double stacks, double rank) {
    CallScript(self, other, GameScript::CreateBuff, target, owner, buff, time, stacks, rank);
}
inline void ClearBuff(CInstance* self, CInstance* other, double who, int32_t buff) {
    CallScript(self, other, GameScript::ClearBuff, who, buff);
}
inline double EquippedCount(CInstance* self, CInstance* other, double who, int32_t item) {
    return CallScript(self, other, GameScript::HasEquipped, who, item).Real();
}
inline double ItemStat(CInstance* self, CInstance* other, double item, int32_t stat) {
    return CallScript(self, other, GameScript::GetItemStat, item, stat).Real();
}
inline double TimeFactor(CInstance* self, CInstance* other) { return GameSpeed_Get(self, other); }
inline double Random(CInstance* self, CInstance* other, double n) {
    return CallBuiltin(self, other, Fn::irandom, n).Real();
}
inline double RandomReal(CInstance* self, CInstance* other, double n) {
    return CallBuiltin(self, other, Fn::random, n).Real();
}
inline bool Sees(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    return CallScript(self, other, GameScript::RaycastVision, x1, y1, x2, y2).Real() > 0.5;
}
inline void Knock(CInstance* self, CInstance* other, double who, double strength, double direction) {
    CallScript(self, other, GameScript::ApplyKnockback, who, strength, direction);
}
inline void PlaySoundAt(CInstance* self, CInstance* other, const char* sound, double x, double y) {
    CallScript(self, other, GameScript::PlaySoundAt, sound, x, y);
}

// The built-ins' geometry, in their single precision.
inline double LenX(CInstance*, CInstance*, double l, double d) { return Math_LengthDirX(float(l), float(d)); }
inline double LenY(CInstance*, CInstance*, double l, double d) { return Math_LengthDirY(float(l), float(d)); }
inline double Distance(double x1, double y1, double x2, double y2) {
    const float dx = float(double(float(x2)) - double(float(x1))), dy = float(double(float(y2)) - double(float(y1)));
    return float(std::sqrt(double(float(double(dx) * dx + double(dy) * dy))));
}
inline double Distance(CInstance*, CInstance*, double x1, double y1, double x2, double y2) {
    return Distance(x1, y1, x2, y2);
}
inline double DirectionTo(CInstance*, CInstance*, double x1, double y1, double x2, double y2) {
    return Math_PointDirection(float(x1), float(y1), float(x2), float(y2));
}
inline double AngleDifference(CInstance* self, CInstance* other, double a, double b) {
    return CallBuiltin(self, other, Fn::angle_difference, a, b).Real();
}
inline double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace Combat
