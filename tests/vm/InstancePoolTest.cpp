// Instance records come from blocks of their own: made one after another
// they sit one after another, making and deleting in any order never hands
// out a live record, and emptied blocks go back to the system.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "TestGame.h"
#include "vm/Instance.h"
#include "vm/Limits.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define POOL_TEST_SANITIZED 1
#endif
#endif

using InstancePoolTest = VmTest;

namespace {

constexpr int32_t RECORDS_PER_BLOCK = INSTANCE_BLOCK_BYTES / int32_t(sizeof(CInstance)) - 1;

std::ptrdiff_t Gap(const CInstance* a, const CInstance* b) {
    return reinterpret_cast<const char*>(b) - reinterpret_cast<const char*>(a);
}

}  // namespace

TEST_F(InstancePoolTest, InstancesMadeInTurnSitInTurnAndEmptiedBlocksAreGivenBack) {
    const int32_t blocksBefore = g_VmCounters.instanceBlocks;
    std::vector<CInstance*> made;
    for (int32_t i = 0; i < 2 * RECORDS_PER_BLOCK + 10; ++i)
        made.push_back(new CInstance(float(i), 0, nextId++, OBJ_WALL, true));
    EXPECT_GE(g_VmCounters.instanceBlocks, blocksBefore + 2);
    // Records given back by earlier tests may be handed out first, and a
    // block's edge breaks the run; every block after the first is new.
    int32_t inTurn = 0;
    for (size_t i = 1; i < made.size(); ++i) inTurn += Gap(made[i - 1], made[i]) == std::ptrdiff_t(sizeof(CInstance));
    EXPECT_GE(inTurn, RECORDS_PER_BLOCK);
    for (CInstance* inst : made) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(inst) % 64, 0u);
        delete inst;
    }
    // At most one emptied block is kept, as the spare.
    EXPECT_LE(g_VmCounters.instanceBlocks, blocksBefore + 1);
}

TEST_F(InstancePoolTest, MakingAndDeletingInAnyOrderNeverSharesARecord) {
    std::mt19937 random(30);
    std::vector<CInstance*> live;
    int32_t most = 0;
    // Grow past two blocks, shrink to nothing, grow again: full blocks get
    // records back, blocks empty into the spare and back to the system.
    for (int32_t phase = 0; phase < 3; ++phase) {
        for (int32_t step = 0; step < 12000; ++step) {
            if (live.empty() || random() % 4 < (phase == 1 ? 1u : 3u)) {  // of every four steps
                auto* inst = new CInstance(0, 0, nextId++, OBJ_WALL, true);
                inst->x = float(inst->id);  // the record's own mark
                live.push_back(inst);
            } else {
                const size_t k = random() % live.size();
                delete live[k];
                live[k] = live.back();
                live.pop_back();
            }
            most = std::max(most, int32_t(live.size()));
        }
        for (CInstance* inst : live) ASSERT_EQ(inst->x, float(inst->id)) << "phase " << phase;
        std::vector<CInstance*> sorted = live;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i)
            ASSERT_GE(Gap(sorted[i - 1], sorted[i]), std::ptrdiff_t(sizeof(CInstance))) << "phase " << phase;
    }
    EXPECT_GT(most, 2 * RECORDS_PER_BLOCK);
    for (CInstance* inst : live) delete inst;
}

#ifdef POOL_TEST_SANITIZED
TEST_F(InstancePoolTest, ADeletedInstancesRecordIsPoisoned) {
    auto* inst = new CInstance(0, 0, nextId++, OBJ_WALL, true);
    char* record = reinterpret_cast<char*>(inst);
    EXPECT_FALSE(__asan_region_is_poisoned(record, sizeof(CInstance)));
    delete inst;
    EXPECT_TRUE(__asan_address_is_poisoned(record));
    EXPECT_TRUE(__asan_address_is_poisoned(record + sizeof(CInstance) - 1));
}
#endif
