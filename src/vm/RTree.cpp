#include "vm/RTree.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/Memory.h"

namespace {

constexpr uintptr_t CACHE_LINE = 64;

// At most one node is remembered per level of a removal's path.
constexpr int32_t REINSERT_MAX = 64;

// The sides are taken in 64 bits: a box spanning more than half the
// coordinates would overflow 32.
float Area(const MaskRect& r) {
    return static_cast<float>(int64_t{r.right} - r.left) * static_cast<float>(int64_t{r.bottom} - r.top);
}

MaskRect Combine(const MaskRect& a, const MaskRect& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

bool Inside(const MaskRect& inner, const MaskRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int32_t Clamp32(int64_t v) {
    constexpr int64_t LO = std::numeric_limits<int32_t>::min(), HI = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < LO ? LO : v > HI ? HI : v);
}

// The box a leaf entry is filed under.
MaskRect Grown(const MaskRect& r) {
    return {Clamp32(int64_t{r.left} - RTREE_MARGIN), Clamp32(int64_t{r.top} - RTREE_MARGIN),
            Clamp32(int64_t{r.right} + RTREE_MARGIN), Clamp32(int64_t{r.bottom} + RTREE_MARGIN)};
}

bool Overlap(const MaskRect& a, const MaskRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

MaskRect NodeCover(const RTreeNode* node) {
    MaskRect r = node->rects[0];
    for (int32_t i = 1; i < node->count; ++i) r = Combine(r, node->rects[i]);
    return r;
}

int32_t PickBranch(const MaskRect& rect, const RTreeNode* node) {
    int32_t best = 0;
    float bestIncrease = 0, bestArea = 0;
    for (int32_t i = 0; i < node->count; ++i) {
        const MaskRect& r = node->rects[i];
        const float area = Area(r);
        const float increase = Area(Combine(rect, r)) - area;
        if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
            best = i;
            bestIncrease = increase;
            bestArea = area;
        }
    }
    return best;
}

void Disconnect(RTreeNode* node, int32_t i) {
    RTree_Put(node, i, RTree_Get(node, node->count - 1));
    --node->count;
}

// The segment touches the rectangle [left, right + 1) x [top, bottom + 1)
// widened by a pixel on every side, so no rectangle the exact line test
// could accept is ever pruned (clipping of the segment to the slab).
bool SegmentMayTouch(const MaskRect& r, float x1, float y1, float x2, float y2) {
    const double lo[2] = {r.left - 1.0, r.top - 1.0}, hi[2] = {r.right + 2.0, r.bottom + 2.0};
    const double p[2] = {x1, y1}, d[2] = {double(x2) - x1, double(y2) - y1};
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
        if (a > b) std::swap(a, b);
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return false;
    }
    return true;
}

struct LineQuery {
    float x1, y1, x2, y2;
};

// Without `ahead` the tests branch; with it the branches to follow are
// gathered first, in order, without branching on the tests, and the children
// to visit are fetched before the first is searched: the better way through
// a tree that is mostly out of the cache.
template <bool ahead>
bool SearchNode(const RTreeNode* node, const MaskRect& rect, RTreeCallback callback, void* context, int32_t* found) {
    if constexpr (ahead) {
        int32_t hit[RTREE_MAX_BRANCHES];
        int32_t n = 0;
        const MaskRect* boxes = node->level > 0 ? node->rects : node->exact;
        for (int32_t i = 0; i < node->count; ++i) {
            const MaskRect& b = boxes[i];
            hit[n] = i;
            n += (rect.left <= b.right) & (b.left <= rect.right) & (rect.top <= b.bottom) & (b.top <= rect.bottom);
        }
        if (node->level > 0) {
            for (int32_t k = 0; k < n; ++k) {
                const char* child = reinterpret_cast<const char*>(node->links[hit[k]].child);
                for (size_t line = 0; line < sizeof(RTreeNode); line += CACHE_LINE) __builtin_prefetch(child + line);
            }
            for (int32_t k = 0; k < n; ++k)
                if (!SearchNode<ahead>(node->links[hit[k]].child, rect, callback, context, found)) return false;
            return true;
        }
        for (int32_t k = 0; k < n; ++k) {
            ++*found;
            if (callback && !callback(node->links[hit[k]].instance, context)) return false;
        }
        return true;
    }
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i)
            if (Overlap(rect, node->rects[i]) &&
                !SearchNode<ahead>(node->links[i].child, rect, callback, context, found))
                return false;
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        if (!Overlap(rect, node->exact[i])) continue;
        ++*found;
        if (callback && !callback(node->links[i].instance, context)) return false;
    }
    return true;
}

bool SearchLineNode(const RTreeNode* node, const LineQuery& q, RTreeCallback callback, void* context,
                    int32_t* found) {
    for (int32_t i = 0; i < node->count; ++i) {
        if (!SegmentMayTouch(node->level > 0 ? node->rects[i] : node->exact[i], q.x1, q.y1, q.x2, q.y2)) continue;
        if (node->level > 0) {
            if (!SearchLineNode(node->links[i].child, q, callback, context, found)) return false;
        } else {
            ++*found;
            if (callback && !callback(node->links[i].instance, context)) return false;
        }
    }
    return true;
}

int32_t CountNode(const RTreeNode* node) {
    if (node->level == 0) return node->count;
    int32_t n = 0;
    for (int32_t i = 0; i < node->count; ++i) n += CountNode(node->links[i].child);
    return n;
}

bool ValidateNode(const RTreeNode* node, bool isRoot) {
    if (node->count > RTREE_MAX_BRANCHES) return false;
    if (!isRoot && node->count < RTREE_MIN_BRANCHES) return false;
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i)
            if (!Inside(node->exact[i], node->rects[i])) return false;
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        const RTreeNode* child = node->links[i].child;
        if (child->level != node->level - 1) return false;
        if (child->count > 0) {
            const MaskRect c = NodeCover(child);
            const MaskRect& r = node->rects[i];
            if (c.left < r.left || c.top < r.top || c.right > r.right || c.bottom > r.bottom) return false;
        }
        if (!ValidateNode(child, false)) return false;
    }
    return true;
}

}  // namespace

namespace {

// A block of nodes on whole cache lines: room for one node more than asked,
// the first node at the first line boundary.
void* NewBlock(int32_t nodes) { return MEMORY_ALLOC(sizeof(RTreeNode) * (size_t(nodes) + 1), false); }

RTreeNode* FirstNode(void* block) {
    return reinterpret_cast<RTreeNode*>((reinterpret_cast<uintptr_t>(block) + CACHE_LINE - 1) & ~(CACHE_LINE - 1));
}

// Serial numbers of trees, 0 never (a home that names no tree).
uint32_t NextSerial() {
    static uint32_t last = 0;
    if (++last == 0) ++last;
    return last;
}

}  // namespace

RTree::RTree(RTreeHomeOf homeOf, int32_t nodesPerBlock) : homeOf_(homeOf), serial_(NextSerial()) {
    pool_ = Pool{nodesPerBlock > 0 ? nodesPerBlock : RTREE_NODES_PER_BLOCK, nullptr, 0, 0, nullptr};
    pool_.blocks = static_cast<void**>(MEMORY_ALLOC(sizeof(void*), false));
    pool_.blocks[0] = NewBlock(pool_.nodesPerBlock);
    pool_.blockCount = 1;
    root_ = AllocNode();
    root_->level = 0;
}

RTree::~RTree() {
    for (int32_t i = 0; i < pool_.blockCount; ++i) Memory_Free(pool_.blocks[i]);
    Memory_Free(pool_.blocks);
}

RTreeNode* RTree::AllocNode() {
    RTreeNode* node;
    if (pool_.freeList) {
        node = pool_.freeList;
        pool_.freeList = *reinterpret_cast<RTreeNode**>(node);
    } else {
        if (pool_.usedInNewest == pool_.nodesPerBlock) {
            pool_.blocks = static_cast<void**>(MEMORY_REALLOC(pool_.blocks, sizeof(void*) * (pool_.blockCount + 1)));
            pool_.blocks[pool_.blockCount++] = NewBlock(pool_.nodesPerBlock);
            pool_.usedInNewest = 0;
        }
        node = &FirstNode(pool_.blocks[pool_.blockCount - 1])[pool_.usedInNewest++];
    }
    node->count = 0;
    node->level = -1;
    node->parent = nullptr;
    return node;
}

void RTree::FreeNode(RTreeNode* node) {
    *reinterpret_cast<RTreeNode**>(node) = pool_.freeList;
    pool_.freeList = node;
}

RTreeNode* RTree::FindLeaf(const CInstance* instance) const {
    const RTreeHome* home = homeOf_(const_cast<CInstance*>(instance));
    return home->tree == serial_ ? home->leaf : nullptr;
}

void RTree::PrefetchEntry(const CInstance* instance) const {
    if (const RTreeNode* leaf = FindLeaf(instance))
        for (size_t line = 0; line < sizeof(RTreeNode); line += CACHE_LINE)
            __builtin_prefetch(reinterpret_cast<const char*>(leaf) + line);
}

void RTree::SetLeaf(CInstance* instance, RTreeNode* leaf) {
    RTreeHome* home = homeOf_(instance);
    home->leaf = leaf;
    home->tree = serial_;
}

void RTree::EraseLeaf(const CInstance* instance) {
    RTreeHome* home = homeOf_(const_cast<CInstance*>(instance));
    if (home->tree != serial_) return;
    home->leaf = nullptr;
    home->tree = 0;
}

// Records where branch i of the node lives: its child's parent, or its
// instance's leaf.
void RTree::Place(RTreeNode* node, int32_t i) {
    if (node->level > 0)
        node->links[i].child->parent = node;
    else
        SetLeaf(node->links[i].instance, node);
}

void RTree::Insert(const MaskRect& rect, CInstance* instance) { InsertEntry(rect, Grown(rect), instance); }

void RTree::InsertEntry(const MaskRect& rect, const MaskRect& filed, CInstance* instance) {
    ++size_;
    RTreeBranch branch;
    branch.rect = filed;
    branch.exact = rect;
    branch.instance = instance;
    InsertAtLevel(branch, 0);
}

void RTree::InsertAtLevel(const RTreeBranch& branch, int32_t level) {
    RTreeNode* newNode = nullptr;
    if (!InsertRec(branch, root_, &newNode, level)) return;
    RTreeNode* newRoot = AllocNode();
    newRoot->level = root_->level + 1;
    RTreeBranch b;
    b.rect = b.exact = NodeCover(root_);
    b.child = root_;
    AddBranch(b, newRoot, nullptr);
    b.rect = b.exact = NodeCover(newNode);
    b.child = newNode;
    AddBranch(b, newRoot, nullptr);
    newRoot->parent = nullptr;
    root_ = newRoot;
}

// True when the node split; *newNode is then the new sibling.
bool RTree::InsertRec(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode, int32_t level) {
    if (node->level > level) {
        const int32_t i = PickBranch(branch.rect, node);
        RTreeNode* other = nullptr;
        if (!InsertRec(branch, node->links[i].child, &other, level)) {
            node->rects[i] = Combine(branch.rect, node->rects[i]);
            return false;
        }
        node->rects[i] = NodeCover(node->links[i].child);
        RTreeBranch b;
        b.rect = b.exact = NodeCover(other);
        b.child = other;
        return AddBranch(b, node, newNode);
    }
    return AddBranch(branch, node, newNode);
}

bool RTree::AddBranch(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode) {
    if (node->count < RTREE_MAX_BRANCHES) {
        RTree_Put(node, node->count, branch);
        Place(node, node->count++);
        return false;
    }
    SplitNode(node, branch, newNode);
    return true;
}

// Quadratic split of a full node and one more branch into the node (group
// 0) and a new node of the same level (group 1).
void RTree::SplitNode(RTreeNode* node, const RTreeBranch& branch, RTreeNode** newNode) {
    constexpr int32_t TOTAL = RTREE_MAX_BRANCHES + 1;
    constexpr int32_t LIMIT = TOTAL - RTREE_MIN_BRANCHES;
    RTreeBranch all[TOTAL];
    for (int32_t i = 0; i < RTREE_MAX_BRANCHES; ++i) all[i] = RTree_Get(node, i);
    all[RTREE_MAX_BRANCHES] = branch;
    float area[TOTAL];
    for (int32_t i = 0; i < TOTAL; ++i) area[i] = Area(all[i].rect);

    int32_t group[TOTAL];
    for (int32_t& g : group) g = -1;
    int32_t count[2] = {0, 0};
    MaskRect cover[2];
    float coverArea[2];
    auto classify = [&](int32_t i, int32_t g) {
        group[i] = g;
        cover[g] = count[g] == 0 ? all[i].rect : Combine(all[i].rect, cover[g]);
        coverArea[g] = Area(cover[g]);
        ++count[g];
    };

    int32_t seed0 = 0, seed1 = 1;
    float worst = 0;
    bool first = true;
    for (int32_t i = 0; i < TOTAL - 1; ++i)
        for (int32_t j = i + 1; j < TOTAL; ++j) {
            const float waste = Area(Combine(all[i].rect, all[j].rect)) - area[i] - area[j];
            if (first || waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
                first = false;
            }
        }
    classify(seed0, 0);
    classify(seed1, 1);

    while (count[0] + count[1] < TOTAL && count[0] < LIMIT && count[1] < LIMIT) {
        float biggest = -1;
        int32_t chosen = -1, better = 0;
        for (int32_t i = 0; i < TOTAL; ++i) {
            if (group[i] >= 0) continue;
            const float growth0 = Area(Combine(all[i].rect, cover[0])) - coverArea[0];
            const float growth1 = Area(Combine(all[i].rect, cover[1])) - coverArea[1];
            float diff = growth1 - growth0;
            int32_t g = 0;
            if (diff < 0) {
                g = 1;
                diff = -diff;
            }
            if (diff > biggest) {
                biggest = diff;
                chosen = i;
                better = g;
            } else if (diff == biggest && count[g] < count[better]) {
                chosen = i;
                better = g;
            }
        }
        classify(chosen, better);
    }
    if (count[0] + count[1] < TOTAL) {
        const int32_t g = count[0] >= LIMIT ? 1 : 0;
        for (int32_t i = 0; i < TOTAL; ++i)
            if (group[i] < 0) classify(i, g);
    }

    RTreeNode* sibling = AllocNode();
    sibling->level = node->level;
    sibling->parent = node->parent;
    node->count = 0;
    for (int32_t i = 0; i < TOTAL; ++i) {
        RTreeNode* target = group[i] == 0 ? node : sibling;
        RTree_Put(target, target->count, all[i]);
        Place(target, target->count++);
    }
    *newNode = sibling;
}

bool RTree::Remove(const MaskRect& rect, CInstance* instance) {
    RTreeNode* reinsert[REINSERT_MAX];
    int32_t count = 0;
    RTreeNode* leaf = FindLeaf(instance);
    if (leaf) {
        int32_t i = 0;
        while (i < leaf->count && leaf->links[i].instance != instance) ++i;
        if (i == leaf->count) return true;
        Disconnect(leaf, i);
        EraseLeaf(instance);
        CondenseFrom(leaf, reinsert, &count);
    } else if (RemoveRec(rect, instance, root_, reinsert, &count)) {
        return true;
    }
    --size_;
    // Nearest the root first: the reverse of the order of remembering.
    for (int32_t k = count - 1; k >= 0; --k) {
        RTreeNode* node = reinsert[k];
        for (int32_t i = 0; i < node->count; ++i) InsertAtLevel(RTree_Get(node, i), node->level);
        FreeNode(node);
    }
    if (root_->level > 0 && root_->count == 1) {
        RTreeNode* child = root_->links[0].child;
        FreeNode(root_);
        root_ = child;
        root_->parent = nullptr;
    }
    return false;
}

// The way back up from a leaf that lost an entry: a node left with too few
// branches is unlinked and remembered, the others' branch rectangles shrink
// to their cover.
void RTree::CondenseFrom(RTreeNode* leaf, RTreeNode** reinsert, int32_t* count) {
    for (RTreeNode* node = leaf; node->parent;) {
        RTreeNode* parent = node->parent;
        int32_t i = 0;
        while (parent->links[i].child != node) ++i;
        if (node->count >= RTREE_MIN_BRANCHES) {
            parent->rects[i] = NodeCover(node);
        } else {
            if (*count < REINSERT_MAX) reinsert[(*count)++] = node;
            for (int32_t k = 0; k < node->count; ++k)
                if (node->level == 0) EraseLeaf(node->links[k].instance);
            Disconnect(parent, i);
        }
        node = parent;
    }
}

void RTree::Update(const MaskRect& oldRect, const MaskRect& newRect, CInstance* instance) {
    const MaskRect filed = Grown(newRect);
    if (RTreeNode* leaf = FindLeaf(instance)) {
        int32_t i = 0;
        while (i < leaf->count && leaf->links[i].instance != instance) ++i;
        if (i < leaf->count) {
            if (Inside(newRect, leaf->rects[i])) {
                leaf->exact[i] = newRect;
                return;
            }
            const RTreeNode* parent = leaf->parent;
            const MaskRect* bound = nullptr;
            for (int32_t k = 0; parent && k < parent->count && !bound; ++k)
                if (parent->links[k].child == leaf) bound = &parent->rects[k];
            if (!parent || (bound && Inside(filed, *bound))) {
                leaf->rects[i] = filed;
                leaf->exact[i] = newRect;
                return;
            }
        }
        Remove(oldRect, instance);
    }
    InsertEntry(newRect, filed, instance);
}

// True when the entry was not found below `node`.
bool RTree::RemoveRec(const MaskRect& rect, CInstance* instance, RTreeNode* node, RTreeNode** reinsert,
                      int32_t* count) {
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (!Overlap(rect, node->rects[i])) continue;
            RTreeNode* child = node->links[i].child;
            if (RemoveRec(rect, instance, child, reinsert, count)) continue;
            if (child->count >= RTREE_MIN_BRANCHES) {
                node->rects[i] = NodeCover(child);
            } else {
                if (*count < REINSERT_MAX) reinsert[(*count)++] = child;
                if (child->level == 0)
                    for (int32_t k = 0; k < child->count; ++k) EraseLeaf(child->links[k].instance);
                Disconnect(node, i);
            }
            return false;
        }
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        if (node->links[i].instance == instance) {
            Disconnect(node, i);
            EraseLeaf(instance);
            return false;
        }
    }
    return true;
}

int32_t RTree::Search(const MaskRect& rect, RTreeCallback callback, void* context) const {
    int32_t found = 0;
    SearchNode<false>(root_, rect, callback, context, &found);
    return found;
}

int32_t RTree::SearchAhead(const MaskRect& rect, RTreeCallback callback, void* context) const {
    int32_t found = 0;
    SearchNode<true>(root_, rect, callback, context, &found);
    return found;
}

int32_t RTree::SearchLine(float x1, float y1, float x2, float y2, RTreeCallback callback, void* context) const {
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int32_t found = 0;
    SearchLineNode(root_, LineQuery{x1, y1, x2, y2}, callback, context, &found);
    return found;
}

MaskRect RTree::Cover() const {
    return root_->count > 0 ? NodeCover(root_) : MaskRect{0, 0, 0, 0};
}

int32_t RTree::Count() const { return CountNode(root_); }

bool RTree::Validate() const {
    if (!ValidateNode(root_, true) || root_->parent) return false;
    // Parents and leaves as recorded.
    const RTreeNode* stack[256];
    int32_t top = 0, entries = 0;
    stack[top++] = root_;
    while (top > 0) {
        const RTreeNode* node = stack[--top];
        for (int32_t i = 0; i < node->count; ++i) {
            if (node->level == 0) {
                if (FindLeaf(node->links[i].instance) != node) return false;
                ++entries;
            } else {
                if (node->links[i].child->parent != node || top >= 256) return false;
                stack[top++] = node->links[i].child;
            }
        }
    }
    return entries == size_;
}
