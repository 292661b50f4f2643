// The R-tree of instance bounding boxes: a two-dimensional R-tree over
// inclusive integer rectangles with instances as data, at most 6 branches a
// node and at least 2, built by insertion with the quadratic split.
//
// Invariants: every leaf sits at level 0 and all leaves at the same depth;
// a branch's rectangle covers every rectangle below it (it may be larger
// after removals below it, never smaller); every node but the root holds 2
// to 6 branches. Nodes come from a pool of 1024-node blocks with a free list,
// so inserts and removals never touch the general allocator in the steady
// state. Rectangles overlap when they touch.
//
// A leaf entry keeps the instance's exact box and files it under that box
// grown by a margin on every side: a box that stays inside its filed box is
// moved by rewriting the exact box alone, so an instance moving a pixel or
// two a step is re-filed only every few steps. Searches test the exact
// boxes, so they report the same entries as a tree of exact boxes would.
//
// Every node knows its parent and each entry's data keeps its leaf (its
// home, found through the function the tree is made with), so a removal
// goes straight to the entry and condenses the path above it: the same
// result as Guttman's search from the root along the branches that overlap
// the stored rectangle, without the search. The stored rectangle is only
// the fallback for an instance whose leaf is unknown.
#pragma once

#include <cstdint>

#include "vm/CollisionMask.h"
#include "vm/RTreeHome.h"

class CInstance;

constexpr int32_t RTREE_MAX_BRANCHES = 6;
constexpr int32_t RTREE_MIN_BRANCHES = 2;
constexpr int32_t RTREE_NODES_PER_BLOCK = 1024;
// Pixels a leaf entry's filed box exceeds its box by on every side.
constexpr int32_t RTREE_MARGIN = 8;

struct RTreeNode;

union RTreeLink {
    RTreeNode* child;     // inner nodes
    CInstance* instance;  // leaves
};

// One branch as a value, for the code that moves branches between nodes.
struct RTreeBranch {
    MaskRect rect;   // the filed box: the cover below, or a leaf entry's grown box
    MaskRect exact;  // leaves: the entry's own box (inside rect)
    union {
        RTreeNode* child;
        CInstance* instance;
    };
};

// A node keeps its branches by field, so that a search reads the header and
// the boxes it tests from as few cache lines as it can: the filed boxes of
// an inner node, the exact boxes of a leaf. The pool places nodes on whole
// lines (256 bytes, four), so no node shares a line with another.
struct RTreeNode {
    int32_t count;
    int32_t level;  // 0 a leaf; -1 fresh from the pool
    RTreeNode* parent;  // null for the root
    MaskRect rects[RTREE_MAX_BRANCHES];  // filed boxes
    MaskRect exact[RTREE_MAX_BRANCHES];  // leaves: the entries' own boxes
    RTreeLink links[RTREE_MAX_BRANCHES];
};
static_assert(sizeof(RTreeNode) == 256);

inline RTreeBranch RTree_Get(const RTreeNode* node, int32_t i) {
    RTreeBranch b;
    b.rect = node->rects[i];
    b.exact = node->exact[i];
    b.child = node->links[i].child;
    return b;
}

inline void RTree_Put(RTreeNode* node, int32_t i, const RTreeBranch& b) {
    node->rects[i] = b.rect;
    node->exact[i] = b.exact;
    node->links[i].child = b.child;
}

// Called for each leaf entry that a search reports; false ends the search.
using RTreeCallback = bool (*)(CInstance* instance, void* context);
// The home of an entry's data.
using RTreeHomeOf = RTreeHome* (*)(CInstance* instance);

class RTree {
public:
    explicit RTree(RTreeHomeOf homeOf, int32_t nodesPerBlock = RTREE_NODES_PER_BLOCK);
    virtual ~RTree();
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const MaskRect& rect, CInstance* instance);
    // True when the entry was NOT found (the tree is then unchanged).
    bool Remove(const MaskRect& rect, CInstance* instance);
    // Moves an entry to a new rectangle: in place when the rectangle stays
    // inside the entry's filed box (the common small move) or its new filed
    // box stays inside its leaf's branch, else by removal and insertion; an
    // instance not in the tree is inserted.
    void Update(const MaskRect& oldRect, const MaskRect& newRect, CInstance* instance);
    bool Contains(const CInstance* instance) const { return FindLeaf(instance) != nullptr; }
    // Starts loading the leaf that holds the instance's entry, if any.
    void PrefetchEntry(const CInstance* instance) const;
    // Reports every leaf entry overlapping the rectangle; the number found.
    int32_t Search(const MaskRect& rect, RTreeCallback callback, void* context) const;
    // The same search, faster when the tree is mostly out of the cache (a
    // pass searching from many instances) and slower when it is in it.
    int32_t SearchAhead(const MaskRect& rect, RTreeCallback callback, void* context) const;
    // Reports every leaf entry whose rectangle the segment may touch.
    int32_t SearchLine(float x1, float y1, float x2, float y2, RTreeCallback callback, void* context) const;

    const RTreeNode* Root() const { return root_; }
    MaskRect Cover() const;
    int32_t Count() const;  // leaf entries (walks the tree)
    int32_t Size() const { return size_; }  // the same, kept
    // Checks the invariants above; false on the first broken one (tests).
    bool Validate() const;

private:
    RTreeNode* FindLeaf(const CInstance* instance) const;
    void SetLeaf(CInstance* instance, RTreeNode* leaf);
    void EraseLeaf(const CInstance* instance);

    struct Pool {
        int32_t nodesPerBlock;
        void** blocks;  // as allocated; the nodes start at the first line boundary
        int32_t blockCount;
        int32_t usedInNewest;
        RTreeNode* freeList;
    };

    RTreeNode* AllocNode();
    void FreeNode(RTreeNode* node);
    bool InsertRec(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode, int32_t level);
    void InsertEntry(const MaskRect& rect, const MaskRect& filed, CInstance* instance);
    void InsertAtLevel(const RTreeBranch& branch, int32_t level);
    bool AddBranch(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode);
    void Place(RTreeNode* node, int32_t i);
    void CondenseFrom(RTreeNode* leaf, RTreeNode** reinsert, int32_t* count);
    void SplitNode(RTreeNode* node, const RTreeBranch& branch, RTreeNode** newNode);
    bool RemoveRec(const MaskRect& rect, CInstance* instance, RTreeNode* node, RTreeNode** reinsert, int32_t* count);

    Pool pool_;
    RTreeHomeOf homeOf_;
    uint32_t serial_;
    int32_t size_ = 0;
    RTreeNode* root_;
};
