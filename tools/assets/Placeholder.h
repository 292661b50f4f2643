// Placeholder pictures for the sprites the game only draws: readable at a
// glance, at the sprite's stated size, and the same on every run.
//
// Each look (a family of sprites: panels, icons, items, world things,
// effects, bodies, tiles, lights) has its own flat colour, shifted a little
// by a hash of the sprite's name so that neighbours differ; a darker outline
// marks the frame's edge and a bar along the bottom grows with the frame
// number, so an animation visibly plays. Panels and buttons are framed
// rectangles. Room templates and race bodies, which the game reads pixel by
// pixel, get minimal pictures that already obey their readers' rules (see
// the .cpp); the authored maps replace them.
#pragma once

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"

// Frame `frame` of sprite `s`.
AssetImage Placeholder_Frame(const SpriteRow& s, int32_t frame);
