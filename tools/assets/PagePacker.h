// Packs images onto texture pages: shelves filled left to right, images
// taken tallest first (ties by width, then by their order given, so the
// layout never depends on anything but the input). Every image keeps a
// one-pixel transparent gutter so that linear filtering never samples a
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

// Pages are `side` pixels square at most; the last page is cut to its used
// height. Throws AssetError for an image larger than a page.
PackedPages Pages_Pack(const std::vector<const AssetImage*>& images, int32_t side = 2048);
