// The game's shared sense of time: the time scale an instance multiplies
// every per-step change by.
#pragma once

class CInstance;

// GetSpeed for native callers: `target` is the optional argument (an
// instance id or object index), or none when `hasTarget` is false.
double GameSpeed_Get(CInstance* self, CInstance* other, bool hasTarget = false, double target = -4);
