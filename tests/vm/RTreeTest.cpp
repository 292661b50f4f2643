#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "FakeEntries.h"
#include "vm/RTree.h"

namespace {

bool Collect(CInstance* inst, void* context) {
    static_cast<std::set<CInstance*>*>(context)->insert(inst);
    return true;
}

bool CollectInOrder(CInstance* inst, void* context) {
    static_cast<std::vector<CInstance*>*>(context)->push_back(inst);
    return true;
}

bool Overlaps(const MaskRect& a, const MaskRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

TEST(RTree, SeventhEntrySplitsTheLeaf) {
    RTree tree(FakeHome);
    for (uintptr_t i = 0; i < 6; ++i) tree.Insert({int32_t(i) * 10, 0, int32_t(i) * 10 + 5, 5}, FakeEntry(i));
    EXPECT_EQ(tree.Root()->level, 0);
    tree.Insert({100, 100, 105, 105}, FakeEntry(6));
    ASSERT_EQ(tree.Root()->level, 1);
    ASSERT_EQ(tree.Root()->count, 2);
    for (int i = 0; i < 2; ++i) EXPECT_GE(tree.Root()->links[i].child->count, RTREE_MIN_BRANCHES);
    EXPECT_EQ(tree.Count(), 7);
    EXPECT_TRUE(tree.Validate());
}

TEST(RTree, RandomInsertsMovesRemovesAndSearchesMatchBruteForce) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int32_t> pos(-500, 2000), size(0, 60);
    RTree tree(FakeHome, 8);  // small blocks: the pool grows many times
    std::vector<MaskRect> rects(3000);
    std::vector<bool> present(rects.size(), false);
    for (int round = 0; round < 6000; ++round) {
        const size_t i = rng() % rects.size();
        if (present[i] && round % 3 != 0) {
            // Moves: most a few pixels (rewritten in place), some far.
            const int32_t reach = round % 3 == 1 ? 3 : 400;
            std::uniform_int_distribution<int32_t> step(-reach, reach);
            const MaskRect old = rects[i];
            const int32_t dx = step(rng), dy = step(rng);
            rects[i] = {old.left + dx, old.top + dy, old.right + dx, old.bottom + dy};
            tree.Update(old, rects[i], FakeEntry(i));
        } else if (present[i]) {
            EXPECT_FALSE(tree.Remove(rects[i], FakeEntry(i)));
            present[i] = false;
        } else {
            const int32_t x = pos(rng), y = pos(rng);
            rects[i] = {x, y, x + size(rng), y + size(rng)};
            tree.Insert(rects[i], FakeEntry(i));
            present[i] = true;
        }
        if (round % 500 == 0) ASSERT_TRUE(tree.Validate());
    }
    EXPECT_TRUE(tree.Validate());
    // The tree knows each entry's leaf: a stale rectangle still finds it,
    // and a second removal finds nothing.
    size_t victim = 0;
    while (!present[victim]) ++victim;
    EXPECT_FALSE(tree.Remove({-9000, -9000, -8999, -8999}, FakeEntry(victim)));
    EXPECT_TRUE(tree.Remove(tree.Cover(), FakeEntry(victim)));
    present[victim] = false;
    for (int q = 0; q < 300; ++q) {
        const int32_t x = pos(rng), y = pos(rng);
        const MaskRect query = {x, y, x + size(rng) * 4, y + size(rng) * 4};
        std::set<CInstance*> found, expected;
        const int32_t n = tree.Search(query, Collect, &found);
        for (size_t i = 0; i < rects.size(); ++i)
            if (present[i] && Overlaps(query, rects[i])) expected.insert(FakeEntry(i));
        EXPECT_EQ(found, expected);
        EXPECT_EQ(n, int32_t(expected.size()));
        // Both ways through the tree report the same entries in the same order.
        std::vector<CInstance*> inOrder, ahead;
        tree.Search(query, CollectInOrder, &inOrder);
        EXPECT_EQ(tree.SearchAhead(query, CollectInOrder, &ahead), n);
        EXPECT_EQ(ahead, inOrder);
    }
    // Every entry goes; the tree is empty and still valid.
    for (size_t i = 0; i < rects.size(); ++i)
        if (present[i]) EXPECT_FALSE(tree.Remove(rects[i], FakeEntry(i)));
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_TRUE(tree.Validate());
}

// Entries keep their leaf in their own data; a tree made after another
// was deleted never takes what the old one left there for its own.
TEST(RTree, HomesLeftByADeletedTreeAreNotEntries) {
    auto* old = new RTree(FakeHome);
    for (int64_t i = 0; i < 40; ++i) old->Insert({int32_t(i), 0, int32_t(i) + 4, 4}, FakeEntry(i));
    delete old;
    RTree tree(FakeHome);
    EXPECT_FALSE(tree.Contains(FakeEntry(3)));
    EXPECT_TRUE(tree.Remove({3, 0, 7, 4}, FakeEntry(3)));
    tree.Update({3, 0, 7, 4}, {4, 0, 8, 4}, FakeEntry(3));  // not in the tree: inserted
    EXPECT_TRUE(tree.Contains(FakeEntry(3)));
    EXPECT_EQ(tree.Size(), 1);
    EXPECT_TRUE(tree.Validate());
}

TEST(RTree, SearchStopsWhenTheCallbackSaysSo) {
    RTree tree(FakeHome);
    for (uintptr_t i = 0; i < 50; ++i) tree.Insert({0, 0, 10, 10}, FakeEntry(i));
    int calls = 0;
    tree.Search({5, 5, 5, 5}, [](CInstance*, void* c) { return ++*static_cast<int*>(c) < 3; }, &calls);
    EXPECT_EQ(calls, 3);
    calls = 0;
    tree.SearchAhead({5, 5, 5, 5}, [](CInstance*, void* c) { return ++*static_cast<int*>(c) < 3; }, &calls);
    EXPECT_EQ(calls, 3);
}

}  // namespace
