#include <gtest/gtest.h>

#include "core/DsCommon.h"
#include "core/LockOrder.h"

TEST(LockOrder, DsMutexNestsInsideHttpMutexAndRecursively) {
    LockOrder_Enter(LOCK_RANK_HTTP, "HttpMutex");
    DS_Lock();
    DS_Lock();
    DS_Unlock();
    DS_Unlock();
    LockOrder_Leave(LOCK_RANK_HTTP);
}

#ifdef MARROWEN_SANITIZE
TEST(LockOrderDeathTest, HttpMutexInsideDsMutexAborts) {
    EXPECT_DEATH(
        {
            DS_Lock();
            LockOrder_Enter(LOCK_RANK_HTTP, "HttpMutex");
        },
        "lock order: \"HttpMutex\" taken while holding \"DsMutex\"");
}
#endif
