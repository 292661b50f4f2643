// The rules a room template obeys so that the room readers build a room the
// player can use from it. Templates are 27 x 13 frames: layer 0 (columns 0
// to 12: walls, markers, objects), a magenta separator in column 13, layer 1
// (columns 14 to 26: floor and wall tiling); every colour means something to
// the readers, and a transparent pixel would read black, a wall.
#pragma once

#include <vector>

#include "spritemaps/SpriteSource.h"

// Checks one template sprite: its size and frame count, every pixel against
// the readers' colours and layers, its entrance markers against its
// openings, its free cells, and that the player can reach what it holds.
void RoomTemplate_Check(const SpriteSource& s);

// What the readers make of frame `frame`, one RGBA pixel a cell (13 x 13),
// for people reviewing a template: rock, walls by kind, floors in their
// tiling colour, and what stands in a cell in its layer-0 colour.
std::vector<uint8_t> RoomTemplate_Picture(const SpriteSource& s, size_t frame);

// Checks templates that are laid together: each zone's start room under
// every overlay the start room may get, and the castle foyer's twelve blocks
// as one hall. Sprites missing from `templates` are left out of the checks
// that need them.
void RoomTemplate_CheckSet(const std::vector<const SpriteSource*>& templates);
