// The wall-type rules for the world's own C++ callers, as the scripts
// WallDataToSprite, IsNaturalWall, TileTogether and IsShadowWall answer them.
#pragma once

#include <cstdint>

#include "core/RValue.h"

int32_t WallCodes_Sprite(double code);
bool WallCodes_TileTogether(const RValue& a, const RValue& b);
bool WallCodes_IsShadow(const RValue& code);
bool WallCodes_IsNatural(const RValue& code);
