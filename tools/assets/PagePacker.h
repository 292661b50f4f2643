// Packs images onto texture pages with a skyline: each page keeps the
// height of its filled area across its width, and an image goes where its
// top would lie lowest (leftmost among equals), on the first page where it
// fits. Images are taken tallest first (then widest, then in their given
// order), so the layout depends on nothing but the input. Every image keeps
// a one-pixel transparent gutter so that linear filtering never samples a
// neighbour.
#pragma once

#include <vector>

#include "assets/AssetImage.h"

struct PagePlacement {
    int32_t page = 0, x = 0, y = 0;
};

struct PackedPages {
    std::vector<AssetImage> pages;
    std::vector<PagePlacement> placements;  // one per input image, in input order
};

// Pages are `side` pixels square at most, each cut to its used height.
// Throws AssetError for an image larger than a page.
PackedPages Pages_Pack(const std::vector<const AssetImage*>& images, int32_t side = 2048);
