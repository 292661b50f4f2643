// The ready-made particle effects (effect_create_below, effect_create_above,
// effect_clear).
#pragma once

#include <cstdint>

// Kinds 0..11 (explosion, ring, ellipse, firework, smoke, smoke up, star,
// spark, flare, cloud, rain, snow); any other kind creates nothing. Sizes:
// 0 small, 2 large, anything else medium.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);
void Effect_Clear();
// Makes the two effect systems and the effect types when they are missing.
void Effect_EnsureSystems();
void Effect_CreateTypes();
// The types went with all the others; the next effect makes them again.
void Effect_TypesFreed();
// 30 / the game speed (or / the measured rate when that is lower) above 30
// frames a second; 1 otherwise.
float Effect_SpeedFactor();
// The system below or above the instances (-1 before the first effect).
int32_t Effect_System(bool below);
