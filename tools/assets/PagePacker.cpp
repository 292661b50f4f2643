#include "assets/PagePacker.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>

#include "assets/AssetTables.h"

namespace {
constexpr int32_t GUTTER = 1;

// The filled height of a page, as runs of equal height from left to right.
struct Skyline {
    struct Run {
        int32_t x, width, height;
    };
    std::vector<Run> runs;
    int32_t used = 0;

    explicit Skyline(int32_t side) : runs{{0, side, 0}} {}

    // The lowest top for a w x h image, or false when it does not fit.
    bool Find(int32_t w, int32_t h, int32_t side, int32_t& bestX, int32_t& bestY) const {
        bestY = INT32_MAX;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].x + w > side) break;
            int32_t top = 0, covered = 0;
            for (size_t j = i; j < runs.size() && covered < w; ++j) {
                top = std::max(top, runs[j].height);
                covered += runs[j].width;
            }
            if (top + h <= side && top < bestY) {
                bestY = top;
                bestX = runs[i].x;
            }
        }
        return bestY != INT32_MAX;
    }

    void Place(int32_t x, int32_t w, int32_t top) {
        std::vector<Run> next;
        for (const Run& r : runs)
            if (r.x + r.width <= x) next.push_back(r);
            else if (r.x < x) next.push_back({r.x, x - r.x, r.height});
        next.push_back({x, w, top});
        for (const Run& r : runs)
            if (r.x >= x + w) next.push_back(r);
            else if (r.x + r.width > x + w) next.push_back({x + w, r.x + r.width - x - w, r.height});
        runs.clear();
        for (const Run& r : next)  // neighbours of equal height become one run
            if (!runs.empty() && runs.back().height == r.height) runs.back().width += r.width;
            else runs.push_back(r);
        used = std::max(used, top);
    }
};
}  // namespace

PackedPages Pages_Pack(const std::vector<const AssetImage*>& images, int32_t side) {
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (images[a]->height != images[b]->height) return images[a]->height > images[b]->height;
        return images[a]->width > images[b]->width;
    });

    PackedPages out;
    out.placements.resize(images.size());
    std::vector<Skyline> skylines;
    for (size_t i : order) {
        const int32_t w = images[i]->width + GUTTER, h = images[i]->height + GUTTER;
        if (w > side || h > side)
            throw AssetError("an image of " + std::to_string(images[i]->width) + " x " +
                             std::to_string(images[i]->height) + " does not fit a page of " + std::to_string(side));
        int32_t x = 0, y = 0;
        size_t page = 0;
        while (page < skylines.size() && !skylines[page].Find(w, h, side, x, y)) ++page;
        if (page == skylines.size()) {
            skylines.emplace_back(side);
            skylines.back().Find(w, h, side, x, y);
        }
        skylines[page].Place(x, w, y + h);
        out.placements[i] = {static_cast<int32_t>(page), x, y};
    }
    for (const Skyline& s : skylines) out.pages.emplace_back(side, (s.used + 3) / 4 * 4, 0u);
    for (size_t i = 0; i < images.size(); ++i)
        out.pages[out.placements[i].page].Blit(*images[i], out.placements[i].x, out.placements[i].y);
    return out;
}
