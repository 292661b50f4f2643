// A grid of an R-tree's leaf entries taken at one moment, answering
// searches with the same entries, in the same order, as a search of the tree.
//
// A search of the tree reports exactly the entries whose own boxes overlap
// the rectangle (every branch above an entry covers it, so no branch on its
// way is pruned), in the order of a depth-first walk in branch order. The
// grid numbers the entries in that walk (their rank) and files each under
// the cell of its box's top-left corner, in a level whose cells are at
// least as wide and high as the box; a search visits the cells of each level
// from which a box of that level can reach the rectangle, keeps the entries
// that overlap it and reports them by rank. Cells map onto buckets as a
// torus of rows and columns, so that neighbouring cells are neighbours in
// memory; cells that share a bucket only cost the test of the other's
// entries.
//
// Building reads every node of the tree once, so a grid pays off for a
// batch of many searches between two changes of the tree (the collision
// pass searching from every moved instance), not for one query. A search
// whose rectangle spans many cells goes to the tree itself. The grid must
// not outlive a change of the tree it was built from.
#pragma once

#include <cstdint>
#include <vector>

#include "vm/RTree.h"

class RTreeGrid {
public:
    // Reads the tree's entries; the tree must stay unchanged while the grid
    // answers searches.
    void Build(const RTree& tree);
    // RTree::Search of the tree built from: the same callbacks in the same
    // order, the same count.
    int32_t Search(const MaskRect& rect, RTreeCallback callback, void* context);

private:
    // One filed entry (32 bytes).
    struct Filed {
        MaskRect box;
        CInstance* instance;
        uint32_t rank;
    };
    uint32_t Bucket(int32_t level, int64_t cx, int64_t cy) const;

    const RTree* tree_ = nullptr;
    std::vector<Filed> byRank_;          // the walk's entries, by rank
    std::vector<uint32_t> start_;        // bucket -> its first place in filed_
    std::vector<Filed> filed_;           // by bucket, ascending rank within one
    std::vector<uint64_t> found_;        // a search's finds: rank, then place in filed_
    uint64_t levels_ = 0;                // bit k: some entry filed at level k
    int32_t columnBits_ = 0;
    uint32_t bucketMask_ = 0;
};
