#include "runner/Random.h"

#include <gtest/gtest.h>

#include "runner/GameTimer.h"

namespace {
// WELL512a written out independently from the published algorithm.
struct Well {
    uint32_t s[16];
    uint32_t i = 0;
    uint32_t m = 0xDA442D24u;
    uint32_t Next() {
        uint32_t a = s[i], c = s[(i + 13) & 15];
        uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
        c = s[(i + 9) & 15];
        c ^= c >> 11;
        a = s[i] = b ^ c;
        uint32_t d = a ^ ((a << 5) & m);
        i = (i + 15) & 15;
        a = s[i];
        s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
        return s[i];
    }
};
}  // namespace

TEST(Random, SeedOneGivesTheSameSequence) {
    Random_SetSeed(1);
    EXPECT_EQ(Random_StateWord(0), 41u);
    Well w;
    for (int k = 0; k < 16; ++k) w.s[k] = Random_StateWord(k);
    uint32_t first[64];
    for (uint32_t& x : first) {
        x = Random_Well512();
        EXPECT_EQ(x, w.Next());
    }
    Random_SetSeed(1);
    for (uint32_t x : first) EXPECT_EQ(Random_Well512(), x);
}

TEST(Random, StartsSeededWithZeroAndOldVersionKeepsTheSequence) {
    // The process starts seeded with 0: the state words of seed 0.
    const uint32_t seed0 = [] {
        int32_t t = static_cast<int32_t>(2531011u);
        return static_cast<uint32_t>(t >> 16) & 0x7FFFFFFF;
    }();
    Random_SetSeed(0);
    EXPECT_EQ(Random_StateWord(0), seed0);
    Random_SetSeed(7);
    uint32_t a = Random_Well512();
    Random_SetOldVersion(true);
    Random_SetSeed(7);
    uint32_t b = Random_Well512();
    Random_SetOldVersion(false);
    Random_SetSeed(7);
    EXPECT_EQ(Random_Well512(), a);
    // The two tempering constants differ only in bit 2, which (a << 5)
    // never has: the old version draws the same numbers.
    EXPECT_EQ(a, b);
}

TEST(Random, RangesAndRandomize) {
    Random_SetSeed(123);
    for (int k = 0; k < 10000; ++k) {
        double r = Random_Real(1);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_LT(Random_IntBelow(-7), 7u);
    }
    EXPECT_EQ(Random_IntBelow(0), 0u);
    // t = 0x0000000100020003: lo 0x00020003, hi 1.
    const int64_t t = 0x0000000100020003LL;
    const uint32_t lo = 0x00020003u;
    uint32_t expect = (1 + lo) ^ 0x0002u ^ (lo << 16);
    EXPECT_EQ(static_cast<uint32_t>(Random_Randomize(t - 5, 5)), expect);
    EXPECT_EQ(static_cast<uint32_t>(Random_GetSeed()), expect);
}

TEST(GameTimer, RateAndMeasuredSpeed) {
    GameTimer t;
    EXPECT_EQ(Time_GetGameSpeed(&t), 30.0);
    Time_SetGameSpeed(&t, 0, 1000);
    EXPECT_EQ(t.last, 0);
    GameTimer_Tick(&t, 20000);
    GameTimer_Tick(&t, 40000);
    EXPECT_EQ(t.elapsed, 20000);
    EXPECT_DOUBLE_EQ(Time_GetGameSpeed(&t), 50.0);

    Time_SetGameSpeed(&t, 60, 5000);
    GameTimer_Tick(&t, 999999);  // a paced timer ignores the clock
    EXPECT_EQ(t.last, 5000 + 16666);
    EXPECT_EQ(t.total, 16666);
    t.paused = true;
    GameTimer_Tick(&t, 0);
    EXPECT_EQ(t.total, 16666);
    EXPECT_EQ(Time_GetGameSpeed(&t), 60.0);
    GameTimer_Reset(&t, 7);
    EXPECT_FALSE(t.paused);
    EXPECT_EQ(t.last, 7);
}
