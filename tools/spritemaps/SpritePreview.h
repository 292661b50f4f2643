// A picture of a sprite source's frames for a person to look at (what
// "marrowen-build preview" writes): the frames in rows, enlarged, over a
// checkerboard that shows which pixels are transparent; a room template's
// frames each with the room the readers make of it beside them.
#pragma once

#include <cstdint>
#include <vector>

#include "spritemaps/SpriteSource.h"

// PNG bytes: up to `perRow` frames a row, each pixel `scale` x `scale`,
// frames `scale` pixels apart.
std::vector<uint8_t> SpritePreview_Png(const SpriteSource& s, int scale, int perRow);
