// Seeded runs of the collision tree and the collision pass, compared with
// committed references: the tree's exact shape (levels, branch order,
// filed and exact boxes) after every batch of operations, the order in which
// searches report entries, the candidate pairs of every pass and the events
// they raise, and the answers of the tree queries. The events' order follows
// the tree's shape, so any change to insertion, splitting, removal,
// condensing, re-filing or searching shows here as a difference.
//
// MARROWEN_UPDATE_REFERENCES=1 rewrites the references; a differing run is
// left beside the test binary as `<name>.actual`.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CollisionFixture.h"
#include "core/InstanceArray.h"
#include "vm/CollisionQuery.h"
#include "vm/CollisionTree.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "FakeEntries.h"
#include "vm/RTree.h"

namespace {

// xorshift64: the same numbers on every platform and library.
struct Seeded {
    uint64_t s;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s >> 32);
    }
    int32_t Range(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Next() % uint32_t(hi - lo + 1)); }
    float Real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 65536) / 65536.0f; }
    bool Chance(int32_t percent) { return Range(0, 99) < percent; }
};

// FNV-1a over 32-bit words.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Add(int64_t v) {
        for (int k = 0; k < 8; ++k) {
            h ^= static_cast<uint8_t>(v >> (8 * k));
            h *= 1099511628211ull;
        }
    }
    void Add(const MaskRect& r) {
        Add(r.left);
        Add(r.top);
        Add(r.right);
        Add(r.bottom);
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

using NameOf = int64_t (*)(const CInstance*);

// The tree's shape, depth first in branch order: a node's level and count,
// then each branch's filed box, and for a leaf entry its exact box and data.
void Shape(const RTreeNode* node, NameOf name, Digest* d, int32_t* nodes) {
    ++*nodes;
    d->Add(node->level);
    d->Add(node->count);
    for (int32_t i = 0; i < node->count; ++i) {
        d->Add(node->rects[i]);
        if (node->level == 0) {
            d->Add(node->exact[i]);
            d->Add(name(node->links[i].instance));
        } else {
            Shape(node->links[i].child, name, d, nodes);
        }
    }
}

std::string ShapeLine(const RTree& tree, NameOf name) {
    Digest d;
    int32_t nodes = 0;
    Shape(tree.Root(), name, &d, &nodes);
    return "height " + std::to_string(tree.Root()->level) + " nodes " + std::to_string(nodes) + " shape " + d.Hex();
}

// The whole tree as text, for a readable difference at the end of a run.
void Dump(const RTreeNode* node, NameOf name, int32_t depth, std::ostringstream& out) {
    for (int32_t i = 0; i < node->count; ++i) {
        const MaskRect& r = node->rects[i];
        out << std::string(size_t(depth) * 2, ' ') << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
        if (node->level == 0) {
            const MaskRect& e = node->exact[i];
            out << " = " << e.left << ' ' << e.top << ' ' << e.right << ' ' << e.bottom << " #"
                << name(node->links[i].instance) << '\n';
        } else {
            out << " L" << node->level - 1 << '\n';
            Dump(node->links[i].child, name, depth + 1, out);
        }
    }
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void CompareWithReference(const std::string& actual, const std::string& name) {
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string reference = std::string(source) + "/tests/vm/references/" + name;
    if (std::getenv("MARROWEN_UPDATE_REFERENCES")) std::ofstream(reference, std::ios::binary) << actual;
    const std::string expected = Bytes(reference);
    if (actual == expected) return;
    std::ofstream(name + ".actual", std::ios::binary) << actual;
    // Name the first line that differs.
    std::istringstream a(actual), e(expected);
    std::string la, le;
    int line = 1;
    while (std::getline(a, la) && std::getline(e, le) && la == le) ++line;
    ADD_FAILURE() << name << " differs from " << reference << " from line " << line << ":\n  expected: " << le
                  << "\n  actual:   " << la << "\n(the whole run is in " << name << ".actual)";
}

// ---------------------------------------------------------------- the tree alone

bool Record(CInstance* inst, void* context) {
    static_cast<Digest*>(context)->Add(FakeIndex(inst));
    return true;
}

// Inserts, moves by a pixel or two (rewritten in place), by some tens of
// pixels (re-filed within the leaf's branch or moved across the tree) and
// across the tree, removals by the right and by a stale rectangle, and
// searches by box and by segment, over entries from points to wide boxes.
TEST(RTreeReference, SeededOperationsKeepTheirShapeAndSearchOrder) {
    Seeded rng{0x9E3779B97F4A7C15ull};
    RTree tree(FakeHome, 16);
    constexpr int32_t ENTRIES = 2500;
    std::vector<MaskRect> rects(ENTRIES);
    std::vector<bool> present(ENTRIES, false);
    std::ostringstream out;
    // Half of them equal boxes on a coarse lattice: ties in every choice.
    auto randomRect = [&]() {
        if (rng.Chance(50)) {
            const int32_t x = rng.Range(0, 150) * 16, y = rng.Range(0, 150) * 16;
            return MaskRect{x, y, x + 15, y + 15};
        }
        const int32_t x = rng.Range(-200, 3000), y = rng.Range(-200, 3000);
        const int32_t w = rng.Chance(5) ? rng.Range(100, 600) : rng.Range(0, 40);
        const int32_t h = rng.Chance(5) ? rng.Range(100, 600) : rng.Range(0, 40);
        return MaskRect{x, y, x + w, y + h};
    };
    for (int32_t batch = 0; batch < 40; ++batch) {
        Digest searches;
        int32_t found = 0;
        for (int32_t op = 0; op < 1000; ++op) {
            const int32_t i = rng.Range(0, ENTRIES - 1);
            const int32_t kind = rng.Range(0, 99);
            if (!present[i]) {
                rects[i] = randomRect();
                tree.Insert(rects[i], FakeEntry(i));
                present[i] = true;
            } else if (kind < 55) {
                const int32_t reach = kind < 35 ? 2 : kind < 50 ? 30 : 1500;
                const int32_t grain = rng.Chance(30) ? 16 : 1;
                const int32_t dx = rng.Range(-reach, reach) / grain * grain, dy = rng.Range(-reach, reach) / grain * grain;
                const MaskRect old = rects[i];
                rects[i] = {old.left + dx, old.top + dy, old.right + dx, old.bottom + dy};
                if (rng.Chance(10)) rects[i].right += rng.Range(0, 20);  // resized
                tree.Update(old, rects[i], FakeEntry(i));
            } else if (kind < 70) {
                const MaskRect given = rng.Chance(20) ? MaskRect{-9000, -9000, -8990, -8990} : rects[i];
                if (tree.Remove(given, FakeEntry(i))) tree.Remove(tree.Cover(), FakeEntry(i));
                present[i] = false;
            } else if (kind < 90) {
                const MaskRect q = randomRect();
                searches.Add(-1);
                found += rng.Chance(50) ? tree.Search(q, Record, &searches) : tree.SearchAhead(q, Record, &searches);
            } else {
                const float x1 = rng.Real(-100, 3000), y1 = rng.Real(-100, 3000);
                const float x2 = rng.Real(-100, 3000), y2 = rng.Real(-100, 3000);
                searches.Add(-2);
                found += tree.SearchLine(x1, y1, x2, y2, Record, &searches);
            }
        }
        ASSERT_TRUE(tree.Validate()) << "batch " << batch;
        out << "batch " << batch << ' ' << ShapeLine(tree, FakeIndex) << " found " << found << " searches "
            << searches.Hex() << '\n';
    }
    Dump(tree.Root(), FakeIndex, 0, out);
    CompareWithReference(out.str(), "rtree-operations.txt");
}

// ---------------------------------------------------------------- the pass
int64_t InstanceName(const CInstance* inst) { return inst->id; }

class PassReference : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        SetTreeMode(true);
        Object_BuildEventLists();
    }

    std::vector<CInstance*> Live() {
        std::vector<CInstance*> all;
        for (CInstance* i = room.active.head; i; i = i->next)
            if (!i->marked) all.push_back(i);
        return all;
    }

    void DeleteMarked() {
        for (CInstance *i = room.active.head, *next; i; i = next) {
            next = i->next;
            if (!i->marked) continue;
            InstanceList_Remove(&room.active, i);
            delete i;
        }
    }
};

// A crowd of instances of the test game's objects (Other has a collision
// event with Base, so with Base's children too; Wall has none), some solid
// and moving by their speeds, with boxes, discs (precise), rotated boxes and
// an animated precise mask, in a room dense enough that most steps raise
// many events. Each step moves most of them a little and a few far, scales,
// turns and changes sprites of some, destroys and creates some, deactivates
// and reactivates some, asks the tree queries, and runs the pass; every
// 50 steps the tree is rebuilt as after a mass deletion.
TEST_F(PassReference, SeededStepsKeepPairsEventsQueriesAndTree) {
    Seeded rng{0x2545F4914F6CDD1Dull};
    constexpr int32_t INSTANCES = 2500, STEPS = 120;
    constexpr float SIDE = 1600;
    const int32_t objects[] = {OBJ_BASE, OBJ_CHILD, OBJ_GRANDCHILD, OBJ_WALL, OBJ_OTHER, OBJ_OTHER};
    const int32_t sprites[] = {SPR_BLOCK16, SPR_BLOCK16, SPR_CENTRED32, SPR_DISC32, SPR_ROTATED16, SPR_ANIMATED};
    auto create = [&]() {
        CInstance* inst = Make(objects[rng.Range(0, 5)], rng.Real(0, SIDE), rng.Real(0, SIDE), sprites[rng.Range(0, 5)]);
        if (rng.Chance(10)) {
            inst->solid = 1;
            inst->SetHSpeed(rng.Real(-3, 3));
            inst->SetVSpeed(rng.Real(-3, 3));
        }
        return inst;
    };
    for (int32_t i = 0; i < INSTANCES; ++i) create();

    std::ostringstream out;
    InstanceArray list;
    InstanceArray_Init(&list, 16);
    for (int32_t step = 0; step < STEPS; ++step) {
        std::vector<CInstance*> all = Live();
        for (CInstance* i : all) {
            i->xprevious = i->x;
            i->yprevious = i->y;
        }
        for (CInstance* i : all) {
            const int32_t roll = rng.Range(0, 999);
            if (roll < 600) {
                i->SetPosition(i->x + rng.Real(-3, 3), i->y + rng.Real(-3, 3));
            } else if (roll < 620) {
                i->SetPosition(rng.Real(0, SIDE), rng.Real(0, SIDE));
            } else if (roll < 630) {
                i->SetImageXScale(rng.Real(0.5f, 3));
                i->SetImageYScale(rng.Chance(20) ? -1.0f : rng.Real(0.5f, 2));
            } else if (roll < 636) {
                i->SetImageAngle(rng.Real(0, 360));
            } else if (roll < 640) {
                i->SetSpriteIndex(sprites[rng.Range(0, 5)]);
            } else if (roll < 644) {
                i->SetDeactivated(!i->deactivated);
            } else if (roll < 648) {
                Instance_Destroy(i);
            }
        }
        for (int32_t k = rng.Range(0, 12); k > 0; --k) create();
        if (step % 3 == 0) DeleteMarked();  // destroyed ones leave the tree before the pass or after it

        // Queries: first hits and lists, each through the tree.
        Digest queries;
        all = Live();
        for (int32_t q = 0; q < 6; ++q) {
            CInstance* self = all[size_t(rng.Range(0, int32_t(all.size()) - 1))];
            const float x = rng.Real(0, SIDE), y = rng.Real(0, SIDE);
            CInstance* hit = Collision_InstancePlace(self, x, y, TARGET_ALL, nullptr);
            queries.Add(hit ? hit->id : -4);
            list.count = 0;
            Collision_InstancePlace(self, self->x + rng.Real(-8, 8), self->y + rng.Real(-8, 8), TARGET_ALL, &list);
            Collision_Rectangle(nullptr, x, y, x + rng.Real(0, 120), y + rng.Real(0, 120), TARGET_ALL, rng.Chance(50),
                                false, &list);
            Collision_Line(self, x, y, x + rng.Real(-200, 200), y + rng.Real(-200, 200), TARGET_ALL, false, true,
                           &list);
            for (int32_t k = 0; k < list.count; ++k) queries.Add(list.items[k]->id);
            queries.Add(list.count);
        }

        g_TestLog.clear();
        Collision_Pass();
        Digest pairs, events;
        for (int32_t k = 0; k < g_CollisionCandidates.count; ++k) {
            pairs.Add(g_CollisionCandidates.pairs[k].query->id);
            pairs.Add(g_CollisionCandidates.pairs[k].found->id);
        }
        for (const std::string& e : g_TestLog)
            for (char c : e) events.Add(c);
        ASSERT_TRUE(Collision_GetTree()->Validate()) << "step " << step;
        out << "step " << step << " candidates " << g_CollisionCandidates.count << ' ' << pairs.Hex() << " hits "
            << g_CollisionStats.treeHits << " collisions " << g_CollisionStats.collisions << " events "
            << g_TestLog.size() << ' ' << events.Hex() << " queries " << queries.Hex() << ' '
            << ShapeLine(*Collision_GetTree(), InstanceName) << '\n';
        DeleteMarked();
        if (step % 50 == 49) Collision_RebuildTree();
    }
    InstanceArray_Free(&list);
    Dump(Collision_GetTree()->Root(), InstanceName, 0, out);
    CompareWithReference(out.str(), "collision-pass.txt");
}

}  // namespace
