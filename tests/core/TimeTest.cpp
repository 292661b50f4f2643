#include <gtest/gtest.h>

#include <vector>

#include "core/Time.h"

namespace {

// A clock that moves only when the code under test sleeps or pumps: each
// pump takes 1000 microseconds.
struct FakeClock {
    static inline int64_t now = 0;
    static inline std::vector<int64_t> sleeps;
    static inline int pumps = 0;
    static inline int64_t pumpStep = 1000;

    static int64_t Now() { return now; }
    static void Sleep(int64_t ms) {
        sleeps.push_back(ms);
        now += ms * 1000;
    }
    static void Pump() {
        ++pumps;
        now += pumpStep;
    }
};

class TimeTest : public testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 5000000;
        FakeClock::sleeps.clear();
        FakeClock::pumps = 0;
        FakeClock::pumpStep = 1000;
        Time_SetSource(&source_);
        Time_SetMessagePump(FakeClock::Pump);
        Time_Init();
    }
    void TearDown() override {
        Time_SetSource(nullptr);
        Time_SetMessagePump(nullptr);
        Time_SetSleepMargin(10);
        Time_Init();
    }
    // Sleeps and returns how long the fake clock moved.
    static int64_t Slept(int64_t n) {
        const int64_t before = FakeClock::now;
        Time_SleepMicroseconds(n);
        return FakeClock::now - before;
    }
    TimeSource source_ = {FakeClock::Now, FakeClock::Sleep};
};

TEST_F(TimeTest, ClockCountsFromInit) {
    EXPECT_EQ(Time_GetMicroseconds(), 0);
    FakeClock::now += 1234;
    EXPECT_EQ(Time_GetMicroseconds(), 1234);
}

TEST_F(TimeTest, NothingForZeroOrNegative) {
    EXPECT_EQ(Slept(0), 0);
    EXPECT_EQ(Slept(-500), 0);
    EXPECT_EQ(FakeClock::pumps, 0);
}

TEST_F(TimeTest, CoarseSleepLeavesTheMarginToThePumpingWait) {
    struct Case {
        int64_t request;
        std::vector<int64_t> sleeps;  // coarse sleeps, milliseconds
        int64_t slept;
    };
    const Case cases[] = {
        {8000, {}, 8000},                // 8 - 10 ms is negative: all spent pumping
        {25000, {15}, 25000},            // 15 ms asleep, 10 pumps
        {10999, {}, 11000},              // (10999 - 10000) / 1000 truncates to 0
        {5000000, {2990}, 3000000},      // cut to three seconds
        {2999999, {2989}, 3000000},      // the cut starts just below three seconds
    };
    for (const Case& c : cases) {
        FakeClock::sleeps.clear();
        EXPECT_EQ(Slept(c.request), c.slept) << c.request;
        EXPECT_EQ(FakeClock::sleeps, c.sleeps) << c.request;
    }
}

TEST_F(TimeTest, MarginIsAdjustable) {
    Time_SetSleepMargin(0);
    Slept(25000);
    EXPECT_EQ(FakeClock::sleeps, std::vector<int64_t>{25});
    EXPECT_EQ(FakeClock::pumps, 1);
}

TEST_F(TimeTest, FineWaitStopsWhenTheClockGoesBack) {
    FakeClock::pumpStep = -1;
    EXPECT_EQ(Slept(8000), -1);
    EXPECT_EQ(FakeClock::pumps, 1);
}

TEST(Time, SystemClockIsMonotonic) {
    Time_Init();
    int64_t last = Time_GetMicroseconds();
    EXPECT_GE(last, 0);
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = Time_GetMicroseconds();
        ASSERT_GE(now, last);
        last = now;
    }
}

}  // namespace
