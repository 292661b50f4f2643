#include <cmath>

#include "BuiltinTest.h"
#include "runner/Random.h"
#include "vm/DirectCalls.h"

namespace {

class RandomTest : public BuiltinTest {};

// Golden sequences from an independent implementation of the generator and
// of the draws, so the words consumed per call are pinned down too.
TEST_F(RandomTest, SeededSequencesAreExact) {
    Call("random_set_seed", {Held(12345)});
    const double expected[] = {40, 82, 57, 74, 37, 2};
    for (double e : expected) EXPECT_EQ(Real("irandom", {Held(100)}), e);

    Call("random_set_seed", {Held(12345)});
    EXPECT_DOUBLE_EQ(Real("random", {Held(10)}), 3.9950493490323424);
    EXPECT_DOUBLE_EQ(Math_Random(10), 1.2580747343599796);
    EXPECT_DOUBLE_EQ(Real("random", {Held(10)}), 5.07937133545056);

    Call("random_set_seed", {Held(777)});
    const double negative[] = {0, -5, -2, -2, 0, 0};
    for (double e : negative) EXPECT_EQ(Real("irandom", {Held(-5)}), e);

    // The seed is read as an unsigned 32-bit number.
    Call("random_set_seed", {Held(4000000000.0)});
    EXPECT_EQ(Real("random_get_seed"), 4000000000.0);
    const double sevens[] = {3, 4, 0, 2, 4, 4};
    for (double e : sevens) {
        Held a(0), b(1), c(2), d(3), e4(4), f(5), g(6);
        EXPECT_EQ(Real("choose", {a, b, c, d, e4, f, g}), e);
    }
}

TEST_F(RandomTest, DirectAndScriptFormsConsumeTheSameWords) {
    Random_SetSeed(99);
    const int32_t direct[4] = {Math_IRandom(6), Math_IRandom(-3), Math_IRandom(0), Math_IRandom(1000)};
    Random_SetSeed(99);
    EXPECT_EQ(Real("irandom", {Held(6)}), direct[0]);
    EXPECT_EQ(Real("irandom", {Held(-3)}), direct[1]);
    EXPECT_EQ(Real("irandom", {Held(0)}), direct[2]);
    EXPECT_EQ(Real("irandom", {Held(1000)}), direct[3]);
    EXPECT_EQ(direct[2], 0);

    // irandom(0) still takes two words; random and choose take one.
    Random_SetSeed(5);
    Math_IRandom(0);
    const uint32_t third = Random_Well512();
    Random_SetSeed(5);
    Random_Well512();
    Random_Well512();
    EXPECT_EQ(Random_Well512(), third);

    Random_SetSeed(5);
    Held a(1), b(2);
    RValue* argv[] = {&a.v, &b.v};
    Held r;
    Math_Choose(&r.v, 2, argv);
    Call("random", {Held(1)});
    const uint32_t after = Random_Well512();
    Random_SetSeed(5);
    Random_Well512();
    Random_Well512();
    EXPECT_EQ(Random_Well512(), after);
}

TEST_F(RandomTest, RangesAndBounds) {
    Random_SetSeed(1);
    for (int i = 0; i < 200; ++i) {
        const double r = Real("irandom_range", {Held(5), Held(2)});
        EXPECT_GE(r, 2);
        EXPECT_LE(r, 5);
        EXPECT_EQ(r, std::floor(r));
        const double m = Real("irandom", {Held(-1)});
        EXPECT_TRUE(m == 0 || m == -1);
        const double f = Real("random", {Held(-4)});
        EXPECT_LE(f, 0);
        EXPECT_GT(f, -4);
    }
    EXPECT_EQ(Real("random_range", {Held(10), Held(10)}), 10);
    // The extremes of the 64-bit range draw without overflow.
    Real("irandom_range", {Held(-9.2e18), Held(9.2e18)});
    Real("irandom", {Held(-9.3e18)});
    EXPECT_EQ(Real("choose"), 0);
    EXPECT_TRUE(errors.Messages().empty());
}

// The two masks differ only in bit 2, below the five-bit shift they are
// applied to, so switching versions leaves the sequence and the state as
// they were.
TEST_F(RandomTest, OldVersionLeavesTheSequence) {
    auto sum = [] {
        uint64_t s = 0;
        for (int i = 0; i < 64; ++i) s = s * 31 + Random_Well512();
        return s;
    };
    Random_SetSeed(3);
    const uint64_t fresh = sum();
    Random_SetSeed(3);
    Call("random_use_old_version", {Held(1)});
    const uint64_t old = sum();
    Call("random_use_old_version", {Held(0)});
    EXPECT_EQ(fresh, old);
    Random_SetSeed(3);
    EXPECT_EQ(sum(), fresh);
    const double seed = Real("randomize");
    EXPECT_EQ(Real("random_get_seed"), seed);
}

}  // namespace
