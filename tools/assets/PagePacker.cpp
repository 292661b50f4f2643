#include "assets/PagePacker.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "assets/AssetTables.h"

namespace {
constexpr int32_t GUTTER = 1;
}

PackedPages Pages_Pack(const std::vector<const AssetImage*>& images, int32_t side) {
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (images[a]->height != images[b]->height) return images[a]->height > images[b]->height;
        return images[a]->width > images[b]->width;
    });

    PackedPages out;
    out.placements.resize(images.size());
    std::vector<int32_t> used;  // used height of each page
    int32_t page = -1, x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int32_t w = images[i]->width + GUTTER, h = images[i]->height + GUTTER;
        if (w > side || h > side)
            throw AssetError("an image of " + std::to_string(images[i]->width) + " x " +
                             std::to_string(images[i]->height) + " does not fit a page of " + std::to_string(side));
        if (page >= 0 && x + w > side) {  // next shelf
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (page < 0 || y + h > side) {  // next page
            ++page;
            used.push_back(0);
            x = y = shelf = 0;
        }
        out.placements[i] = {page, x, y};
        x += w;
        shelf = std::max(shelf, h);
        used[page] = std::max(used[page], y + h);
    }
    for (int32_t p = 0; p <= page; ++p) {
        // Full-width pages; the height is cut to what is used, rounded up to 4.
        out.pages.emplace_back(side, (used[p] + 3) / 4 * 4, 0u);
    }
    for (size_t i = 0; i < images.size(); ++i)
        out.pages[out.placements[i].page].Blit(*images[i], out.placements[i].x, out.placements[i].y);
    return out;
}
