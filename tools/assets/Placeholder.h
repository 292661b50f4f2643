// Placeholder pictures for the sprites the game only draws: readable at a
// glance, at the sprite's stated size, and the same on every run.
//
// Each look (a family of sprites: panels, icons, items, world things,
// effects, bodies, tiles, lights) has its own flat colour, shifted a little
// by a hash of the sprite's name so that neighbours differ; a darker outline
// marks the frame's edge and a bar along the bottom grows with the frame
// number, so an animation visibly plays. Panels and buttons are framed
// rectangles that carry their words in the game's font (the menu's buttons,
// the logo, the end-screen titles, the small buttons of the HUD); an item
// shows the outline of its kind (a blade, an axe, a flask, a boot ...) and
// an icon the first letters of its name. Room templates and race bodies,
// which the game reads pixel by pixel, get minimal pictures that already
// obey their readers' rules (see the .cpp); the authored maps replace them.
#pragma once

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"
#include "assets/Lettering.h"

// Frame `frame` of sprite `s`; without lettering no words or letters are
// drawn.
AssetImage Placeholder_Frame(const SpriteRow& s, int32_t frame, const Lettering* letters = nullptr);
