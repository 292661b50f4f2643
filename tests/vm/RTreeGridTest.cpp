#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "FakeEntries.h"
#include "vm/RTree.h"
#include "vm/RTreeGrid.h"

namespace {

struct Found {
    std::vector<CInstance*> order;
    size_t stopAfter = SIZE_MAX;
};

bool Take(CInstance* inst, void* context) {
    auto* f = static_cast<Found*>(context);
    f->order.push_back(inst);
    return f->order.size() < f->stopAfter;
}

// The grid reports what the tree reports, in the tree's order, and counts
// alike, also when the callback stops the search.
void ExpectSameAsTree(RTree& tree, RTreeGrid& grid, const MaskRect& q, size_t stopAfter = SIZE_MAX) {
    Found fromTree{{}, stopAfter}, fromGrid{{}, stopAfter};
    const int32_t n = tree.Search(q, Take, &fromTree);
    EXPECT_EQ(grid.Search(q, Take, &fromGrid), n) << q.left << ' ' << q.top << ' ' << q.right << ' ' << q.bottom;
    EXPECT_EQ(fromGrid.order, fromTree.order) << q.left << ' ' << q.top << ' ' << q.right << ' ' << q.bottom;
}

TEST(RTreeGrid, AnswersEverySearchAsTheTreeDoes) {
    std::mt19937 rng(77);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    RTree tree(FakeHome);
    RTreeGrid grid;
    std::vector<MaskRect> rects;
    // Mostly small boxes, equal boxes on a lattice, points, some wide boxes
    // and a few of any size out to the ends of the coordinates.
    auto add = [&](const MaskRect& r) {
        tree.Insert(r, FakeEntry(rects.size()));
        rects.push_back(r);
    };
    for (int i = 0; i < 3000; ++i) {
        const int32_t x = pick(-1500, 3000), y = pick(-1500, 3000), kind = pick(0, 99);
        if (kind < 50) add({x, y, x + 15, y + 15});
        else if (kind < 70) add({x / 16 * 16, y / 16 * 16, x / 16 * 16 + 15, y / 16 * 16 + 15});
        else if (kind < 80) add({x, y, x, y});
        else if (kind < 97) add({x, y, x + pick(0, 400), y + pick(0, 90)});
        else add({pick(INT_MIN, 0), pick(INT_MIN, 0), pick(0, INT_MAX), pick(0, INT_MAX)});
    }
    add({INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX});
    add({INT_MIN, INT_MIN, INT_MIN + 2, INT_MIN + 2});
    grid.Build(tree);
    for (const MaskRect& r : rects) ExpectSameAsTree(tree, grid, r);  // each entry's own box, as the pass searches
    for (int q = 0; q < 2000; ++q) {
        const int32_t x = pick(-2000, 3500), y = pick(-2000, 3500), reach = q % 10 == 0 ? 2000 : 60;
        ExpectSameAsTree(tree, grid, {x, y, x + pick(0, reach), y + pick(0, reach)});
    }
    ExpectSameAsTree(tree, grid, {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    ExpectSameAsTree(tree, grid, {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX});
    ExpectSameAsTree(tree, grid, {INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    ExpectSameAsTree(tree, grid, {0, 0, 15, 15}, 1);
    ExpectSameAsTree(tree, grid, {0, 0, 15, 15}, 3);

    // A grid built again follows the tree as it is now.
    for (size_t i = 0; i < rects.size(); i += 2) EXPECT_FALSE(tree.Remove(rects[i], FakeEntry(i)));
    grid.Build(tree);
    for (size_t i = 1; i < rects.size(); i += 7) ExpectSameAsTree(tree, grid, rects[i]);
}

TEST(RTreeGrid, EmptyTreeAndOneSizeOfBox) {
    RTree tree(FakeHome);
    RTreeGrid grid;
    grid.Build(tree);
    ExpectSameAsTree(tree, grid, {0, 0, 100, 100});
    // Every box alike and stacked at one place: one cell holds them all.
    for (uintptr_t i = 0; i < 200; ++i) tree.Insert({5, 5, 20, 20}, FakeEntry(i));
    grid.Build(tree);
    ExpectSameAsTree(tree, grid, {0, 0, 5, 5});
    ExpectSameAsTree(tree, grid, {21, 21, 40, 40});
}

}  // namespace
