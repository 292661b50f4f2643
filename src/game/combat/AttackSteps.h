// What the swinging attacks (the slash and the punch) do alike: take their
// owner's time, ride on it and end with it, wind back, and stop the action
// when they strike.
#pragma once

#include "game/combat/CombatCalls.h"

// The attack's time factor becomes its owner's.
void Attack_TakeOwnersTime(CInstance* self, CInstance* other);
// Moves the attack onto its owner when `follow`; destroys it and answers
// false when the owner is dead or may not act in this step.
bool Attack_RideOwner(CInstance* self, CInstance* other, bool follow);
// One step of the wind-back: the weapon turns out and grows.
void Attack_WindBack(CInstance* self, CInstance* other);
// A struck mover: a living one starts the hit-stop (`strength` x 3), a
// corpse is shoved by `strength` x 5 away from the owner.
void Attack_StrikeStop(CInstance* self, CInstance* other, double hit, double strength);
// One step of a running hit-stop: time stutters, the screen shakes by
// `shake`, a strong stop shoves this step's struck creature by `shove`.
void Attack_HitStop(CInstance* self, CInstance* other, double hit, double shake, double shove);
