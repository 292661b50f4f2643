#include "vm/RTreeGrid.h"

#include <algorithm>

namespace {

// A search spanning more cells than this goes to the tree.
constexpr int64_t GRID_MAX_CELLS = 64;
constexpr int32_t GRID_LEVELS = 64;

// The level whose cells (2^level pixels a side) hold a box of this extent.
int32_t CeilLog2(int64_t v) { return v <= 1 ? 0 : 64 - __builtin_clzll(static_cast<uint64_t>(v - 1)); }

int64_t Extent(const MaskRect& r) {
    return std::max(int64_t{r.right} - r.left, int64_t{r.bottom} - r.top) + 1;
}

bool Overlap(const MaskRect& a, const MaskRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

template <typename Visit>
void Walk(const RTreeNode* node, Visit& visit) {
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i) visit(node->exact[i], node->links[i].instance);
        return;
    }
    for (int32_t i = 0; i < node->count; ++i) Walk(node->links[i].child, visit);
}

}  // namespace

// Row and column of the torus; each level's rows are shifted apart.
uint32_t RTreeGrid::Bucket(int32_t level, int64_t cx, int64_t cy) const {
    const uint64_t row = static_cast<uint64_t>(cy) + static_cast<uint64_t>(level) * 0x9E3779B9ull;
    return static_cast<uint32_t>((row << columnBits_) + (static_cast<uint64_t>(cx) & ((1ull << columnBits_) - 1))) &
           bucketMask_;
}

void RTreeGrid::Build(const RTree& tree) {
    tree_ = &tree;
    byRank_.clear();
    int32_t sizes[GRID_LEVELS + 1] = {};
    auto take = [&](const MaskRect& box, CInstance* instance) {
        byRank_.push_back(Filed{box, instance, static_cast<uint32_t>(byRank_.size())});
        ++sizes[CeilLog2(Extent(box))];
    };
    Walk(tree.Root(), take);
    const uint32_t n = static_cast<uint32_t>(byRank_.size());

    // The smallest cells are twice the median extent: a box then reaches
    // into two cells a side, and most searches from a box of that size
    // visit four.
    int32_t smallest = 0;
    for (uint32_t seen = 0; smallest < GRID_LEVELS && (seen += sizes[smallest]) * 2 < n;) ++smallest;
    smallest = std::min(smallest + 1, GRID_LEVELS - 1);
    auto levelOf = [smallest](const MaskRect& box) { return std::max(smallest, CeilLog2(Extent(box))); };

    // About two buckets an entry; as many columns as the smallest cells
    // across the tree's cover, when that leaves rows enough.
    uint32_t buckets = 16;
    while (buckets < 2 * n) buckets *= 2;
    bucketMask_ = buckets - 1;
    const MaskRect cover = tree.Cover();
    const int64_t across = ((int64_t{cover.right} - cover.left) >> smallest) + 2;
    columnBits_ = std::min(CeilLog2(across), CeilLog2(buckets) / 2 + 2);

    levels_ = 0;
    start_.assign(size_t(buckets) + 1, 0);
    auto bucketOf = [&](const MaskRect& box) {
        const int32_t level = levelOf(box);
        return Bucket(level, int64_t{box.left} >> level, int64_t{box.top} >> level);
    };
    for (const Filed& e : byRank_) {
        levels_ |= uint64_t{1} << levelOf(e.box);
        ++start_[bucketOf(e.box)];
    }
    for (uint32_t b = 1; b < buckets; ++b) start_[b] += start_[b - 1];
    start_[buckets] = n;
    // Filled from the last rank back, so each bucket ends up ascending and
    // start_[b] its first place.
    filed_.resize(n);
    for (uint32_t r = n; r-- > 0;) filed_[--start_[bucketOf(byRank_[r].box)]] = byRank_[r];
}

int32_t RTreeGrid::Search(const MaskRect& rect, RTreeCallback callback, void* context) {
    int64_t cells = 0;
    for (uint64_t ls = levels_; ls; ls &= ls - 1) {
        const int32_t level = __builtin_ctzll(ls);
        const int64_t side = int64_t{1} << level;
        cells += (((int64_t{rect.right} >> level) - ((rect.left - side + 1) >> level)) + 1) *
                 (((int64_t{rect.bottom} >> level) - ((rect.top - side + 1) >> level)) + 1);
    }
    if (cells > GRID_MAX_CELLS) return tree_->Search(rect, callback, context);

    found_.clear();
    for (uint64_t ls = levels_; ls; ls &= ls - 1) {
        const int32_t level = __builtin_ctzll(ls);
        const int64_t side = int64_t{1} << level;
        const int64_t x0 = (rect.left - side + 1) >> level, x1 = int64_t{rect.right} >> level;
        const int64_t y0 = (rect.top - side + 1) >> level, y1 = int64_t{rect.bottom} >> level;
        auto gather = [&](uint32_t from, uint32_t to) {
            for (uint32_t at = from; at < to; ++at)
                if (Overlap(rect, filed_[at].box)) found_.push_back(uint64_t{filed_[at].rank} << 32 | at);
        };
        for (int64_t cy = y0; cy <= y1; ++cy) {
            // A row's cells are neighbouring buckets unless the torus wraps
            // between them.
            const uint32_t first = Bucket(level, x0, cy), last = Bucket(level, x1, cy);
            if (last >= first && last - first == x1 - x0) {
                gather(start_[first], start_[last + 1]);
                continue;
            }
            for (int64_t cx = x0; cx <= x1; ++cx) {
                const uint32_t b = Bucket(level, cx, cy);
                gather(start_[b], start_[b + 1]);
            }
        }
    }
    // Cells may share a bucket: an entry can be gathered twice.
    if (found_.size() > 1) std::sort(found_.begin(), found_.end());
    int32_t count = 0;
    for (size_t k = 0; k < found_.size(); ++k) {
        if (k > 0 && found_[k] >> 32 == found_[k - 1] >> 32) continue;
        ++count;
        if (callback && !callback(filed_[static_cast<uint32_t>(found_[k])].instance, context)) break;
    }
    return count;
}
