#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

#include "core/Thread.h"

namespace {

int NiceOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

TEST(Thread, EntryRunsWithItsDataAndEndingClearsRunning) {
    Thread t;
    Thread_Init(&t);
    EXPECT_EQ(Thread_Join(&t), 0u) << "a thread never started";
    int value = 41;
    ASSERT_TRUE(Thread_Start(&t, [](Thread* self) { return ++*static_cast<int*>(self->userData); }, &value, 1));
    EXPECT_EQ(Thread_Join(&t), 42u);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(t.running.load(), 0);
    EXPECT_EQ(Thread_Join(&t), 42u) << "joining again returns at once";
    Thread_Destroy(&t);
    EXPECT_EQ(t.termMutex, nullptr);
}

TEST(Thread, StopRequestEndsAPollingThread) {
    Thread t;
    Thread_Init(&t);
    std::atomic<int> passes{0};
    ASSERT_TRUE(Thread_Start(
        &t,
        [](Thread* self) {
            auto* n = static_cast<std::atomic<int>*>(self->userData);
            while (!Thread_StopRequested(self)) {
                ++*n;
                Thread_Sleep(1);
            }
            return 7;
        },
        &passes, 3));
    while (passes.load() < 3) Thread_Sleep(1);
    EXPECT_EQ(t.running.load(), 1);
    Thread_RequestStop(&t);
    EXPECT_EQ(Thread_Join(&t), 7u);
    EXPECT_EQ(t.running.load(), 0);
    Thread_Destroy(&t);
}

TEST(Thread, BelowNormalRaisesNiceAndOtherValuesLeaveIt) {
    struct Result {
        int base, seen;
    };
    const auto entry = [](Thread* self) {
        static_cast<Result*>(self->userData)->seen = NiceOfThisThread();
        return 0;
    };
    for (int32_t priority : {0, 1, 3}) {
        Result r = {NiceOfThisThread(), 0};
        Thread t;
        Thread_Init(&t);
        ASSERT_TRUE(Thread_Start(&t, entry, &r, priority));
        Thread_Join(&t);
        Thread_Destroy(&t);
        EXPECT_EQ(r.seen, priority == 0 ? r.base + 5 : r.base) << priority;
    }
}

TEST(Mutex, IsRecursiveAndExcludesOtherThreads) {
    Mutex m;
    Mutex_Init(&m, "TestMutex");
    EXPECT_TRUE(Mutex_Lock(&m));
    EXPECT_TRUE(Mutex_Lock(&m));
    EXPECT_EQ(Mutex_Unlock(&m), 0);
    EXPECT_EQ(Mutex_Unlock(&m), 0);

    constexpr int THREADS = 6, ROUNDS = 20000;
    struct Shared {
        Mutex* m;
        int64_t counter;
    } shared = {&m, 0};
    Thread threads[THREADS];
    for (Thread& t : threads) {
        Thread_Init(&t);
        ASSERT_TRUE(Thread_Start(
            &t,
            [](Thread* self) {
                auto* s = static_cast<Shared*>(self->userData);
                for (int i = 0; i < ROUNDS; ++i) {
                    MutexGuard outer(s->m);
                    MutexGuard inner(s->m);
                    const int64_t v = s->counter;
                    s->counter = v + 1;
                }
                return 0;
            },
            &shared, 1));
    }
    for (Thread& t : threads) {
        Thread_Join(&t);
        Thread_Destroy(&t);
    }
    EXPECT_EQ(shared.counter, int64_t(THREADS) * ROUNDS);
    Mutex_Destroy(&m);
}

}  // namespace
