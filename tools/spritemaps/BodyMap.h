// The rules of the creature body sprites: 16 x 16 frames with the origin at
// the middle of the bottom row; frames 0 to 11 are drawn (living poses,
// walking corpse, skeleton), frames 12 to 15 are the body-maps, one per
// pose, whose pixels are the colour keys that say which frame of a worn
// item's sprite paints them (black or transparent: not painted).
#pragma once

#include "spritemaps/SpriteSource.h"

// Checks size, origin, frame count and, unless `drawnArmour` (a creature
// that shows frames 12 to 15 as its own armour picture), that every pixel of
// frames 12 to 15 is a colour key, black or transparent and that each of
// them keys something.
void BodyMap_Check(const SpriteSource& s, bool drawnArmour);

// True for the colour keys of the worn-armour picture.
bool BodyMap_IsKey(uint32_t colour);
