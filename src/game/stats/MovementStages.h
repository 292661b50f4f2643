// What the stages of a mover's step share: the script language's number
// comparisons, position writes that keep the collision box in step, the
// instance's own time scale, and the stages themselves in the order the step
// runs them.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/ValueOps.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/ScriptCompare.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace Mover {
// Comparisons of reals as the script language makes them.
using ScriptCompare::Ge;
using ScriptCompare::Gt;
using ScriptCompare::Le;
using ScriptCompare::Lt;
// A flag is set above one half.
inline bool On(CInstance* self, int32_t slot) { return SlotReal(self, slot) > 0.5; }

inline double PosX(CInstance* self) { return self->x; }
inline double PosY(CInstance* self) { return self->y; }
inline void SetX(CInstance* self, double x) { self->SetPosition(float(x), self->y); }
inline void SetY(CInstance* self, double y) { self->SetPosition(self->x, float(y)); }

inline double TimeScale(CInstance* self, CInstance* other) { return GameSpeed_Get(self, other); }

// The built-ins' single-precision direction arithmetic.
inline double LengthX(CInstance* self, CInstance* other, double length, double dir) {
    return CallBuiltin(self, other, Fn::lengthdir_x, length, dir).Real();
}
inline double LengthY(CInstance* self, CInstance* other, double length, double dir) {
    return CallBuiltin(self, other, Fn::lengthdir_y, length, dir).Real();
}

// The probe radius of the walking footprint.
inline double Radius(CInstance* self) { return SlotReal(self, GameVar::MovementHitBoxSize) / 2; }

// Sand near the instance changes its Slow for this step.
void Sand(CInstance* self, CInstance* other);
// Speed, sub-step and grid cell of this step, slowed on low floor cells.
void WalkingSpeed(CInstance* self, CInstance* other);
// The sub-stepped walk by the Go flags, or the escape from a wall.
void WalkOrEscape(CInstance* self, CInstance* other);
// The same with the walk scaled by `timeScale` (a mind's tick walks by 1).
void WalkOrEscapeBy(CInstance* self, CInstance* other, double timeScale);
// Knock-back, then push-back.
void SpendKnockback(CInstance* self, CInstance* other);
// Down out of a wall row when the footprint is not free.
void PushOutOfWallRow(CInstance* self, CInstance* other);
}  // namespace Mover
