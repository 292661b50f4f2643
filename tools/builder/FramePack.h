// Texture pages for the frames the builder makes itself (sprites taken
// from sprite sources): the frames are packed in shelves onto pages of
// their own, encoded as PNG, and each sprite's `frames` is pointed at the
// page items made for it. Given pages and items keep their indices.
#pragma once

#include "builder/GameDescription.h"

// Places the `images` of every sprite; leaves descriptions without any
// untouched. Raises BuildError for a frame of the wrong size or one larger
// than a page.
void FramePack_Place(GameDescription& d);

// The edge of a texture page made for placed frames.
inline constexpr int FRAME_PAGE_SIZE = 2048;
