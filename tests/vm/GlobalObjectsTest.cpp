// The execution core's global objects in a fresh process: built at start-up
// in their row order, torn down at exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "vm/Instance.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"

TEST(VmGlobalObjectsDeathTest, TablesExistFromStartUpAndFiledInstancesDieAtExit) {
    // A re-run of this test alone: the state is the one start-up left.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "buckets %d, entries %d, instances %d\n", g_InstanceIdTable.mask + 1,
                         ZVObject_TableCapacity(), g_InstanceIdTable.count);
            g_RunnerServices.forgetActivation = [](CInstance* inst) {
                std::fprintf(stderr, "deleted %d\n", inst->id);
            };
            Instance_AddToIdTable(new CInstance(0, 0, 100042, -1, false));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^buckets 512, entries 128, instances 0\ndeleted 100042\n$");
}
