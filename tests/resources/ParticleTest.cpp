// Particle types, systems and emitters: exact counts and positions from a
// seeded run, the colour, alpha and size ramps, deaths and steps that make
// more particles, emitter regions, damaged numbers, and particles drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrawTestEnv.h"
#include "resources/ParticleEffects.h"
#include "resources/Particles.h"
#include "runner/Random.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"

namespace {
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        Random_SetSeed(1234);
        Particle_SetRandomSource({Random_Real, Random_IntBelow});
    }
    void TearDown() override { Particle_FreeAll(); }
    static const Particle& P(int32_t system, int32_t i) { return Particle_GetSystem(system)->particles[i]; }
    ErrorCapture errors;
};
}  // namespace

TEST_F(Particles, TypesTheirDefaultsAndSlots) {
    const int32_t a = Particle_TypeCreate(), b = Particle_TypeCreate();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    const ParticleType* t = Particle_GetType(a);
    EXPECT_EQ(t->sprite, -1);
    EXPECT_EQ(t->lifeMin, 100);
    EXPECT_EQ(t->gravityDir, 270);
    EXPECT_EQ(t->colourValues[0], 0xFFFFFF);
    EXPECT_EQ(t->colourValues[3], 0);  // a new type is zero-filled first
    Particle_TypeColorRGB(a, 1, 2, 3, 4, 5, 6);
    Particle_TypeBlend(a, true);
    Particle_TypeClear(a);
    EXPECT_EQ(Particle_GetType(a)->colourValues[3], 4);  // clearing keeps the last three words
    EXPECT_EQ(Particle_GetType(a)->colourValues[0], 0xFFFFFF);
    EXPECT_EQ(Particle_GetType(a)->additive, 1);
    Particle_TypeAlpha2(a, 1, 0);
    EXPECT_FLOAT_EQ(Particle_GetType(a)->alpha2, 0.5f);
    Particle_TypeDestroy(a);
    EXPECT_FALSE(Particle_TypeExists(a));
    EXPECT_EQ(Particle_TypeCreate(), 0);  // the lowest free slot
    Particle_TypeShape(-4, 3);            // ignored
    Particle_TypeShape(9, 3);
}

TEST_F(Particles, ASeededRunMovesAgesAndRemovesExactly) {
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t t = Particle_TypeCreate();
    Particle_TypeSpeed(t, 2, 2, 0, 0);
    Particle_TypeDirection(t, 90, 90, 0, 0);  // up the screen
    Particle_TypeLife(t, 4, 4);
    Particle_TypeAlpha2(t, 1, 0);
    Particle_TypeColor2(t, 0x0000FF, 0xFF0000);
    Particle_TypeSize(t, 0.5f, 0.5f, 0.25f, 0);
    Particle_Create(s, 10, 20, t, 5);
    EXPECT_EQ(Particle_Count(s), 5);
    EXPECT_FLOAT_EQ(P(s, 0).alpha, 1);
    EXPECT_EQ(P(s, 0).colour, 0x0000FFu);
    Particle_SystemUpdate(s);
    Particle_SystemUpdate(s);
    EXPECT_EQ(Particle_Count(s), 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(P(s, i).x, 10, 1e-4);
        EXPECT_NEAR(P(s, i).y, 16, 1e-4);
        EXPECT_FLOAT_EQ(P(s, i).yprevious, 18);
    }
    // Mid-life (age 2 of 4): alpha half way, colour half way, size grown.
    EXPECT_FLOAT_EQ(P(s, 0).alpha, 0.5f);
    EXPECT_EQ(P(s, 0).colour, 0x800080u);
    EXPECT_FLOAT_EQ(P(s, 0).size, 1.0f);
    Particle_SystemUpdate(s);
    Particle_SystemUpdate(s);  // age 4: they die
    EXPECT_EQ(Particle_Count(s), 0);

    // The same seed draws the same particles.
    const int32_t r = Particle_TypeCreate();
    Particle_TypeSpeed(r, 0, 10, 0, 0);
    Particle_TypeDirection(r, 0, 360, 0, 0);
    Random_SetSeed(77);
    Particle_Create(s, 0, 0, r, 3);
    const Particle first = P(s, 2);
    Particle_Clear(s);
    Random_SetSeed(77);
    Particle_Create(s, 0, 0, r, 3);
    EXPECT_EQ(P(s, 2).speed, first.speed);
    EXPECT_EQ(P(s, 2).seed, first.seed);
}

TEST_F(Particles, GravityAddsToTheMotion) {
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t t = Particle_TypeCreate();
    Particle_TypeSpeed(t, 1, 1, 0, 0);
    Particle_TypeDirection(t, 0, 0, 0, 0);
    Particle_TypeGravity(t, 1, 270);
    Particle_Create(s, 0, 0, t, 1);
    Particle_SystemUpdate(s);
    EXPECT_NEAR(P(s, 0).direction, 315, 1e-3);
    EXPECT_NEAR(P(s, 0).speed, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(P(s, 0).x, 1, 1e-5);
    EXPECT_NEAR(P(s, 0).y, 1, 1e-5);
    // Gravity cancelling the motion: speed 0, the direction kept.
    Particle_TypeDirection(t, 270, 270, 0, 0);
    Particle_TypeGravity(t, -1, 270);
    Particle_Clear(s);
    Particle_Create(s, 0, 0, t, 1);
    Particle_SystemUpdate(s);
    EXPECT_NEAR(P(s, 0).speed, 0, 1e-6);
    EXPECT_EQ(P(s, 0).direction, 270);
}

TEST_F(Particles, DeathsAndStepsMakeMoreParticles) {
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t spark = Particle_TypeCreate(), ember = Particle_TypeCreate();
    Particle_TypeLife(spark, 2, 2);
    Particle_TypeStep(spark, 1, ember);
    Particle_TypeDeath(spark, 3, ember);
    Particle_TypeLife(ember, 100, 100);
    Particle_Create(s, 5, 5, spark, 2);
    Particle_SystemUpdate(s);  // each spark makes an ember
    EXPECT_EQ(Particle_Count(s), 4);
    Particle_SystemUpdate(s);  // the sparks die with three embers each
    EXPECT_EQ(Particle_Count(s), 2 + 6);
    EXPECT_EQ(P(s, 0).type, ember);
    EXPECT_FLOAT_EQ(P(s, 7).x, 5);

    // A life of 0: the particle dies in the next update, its deaths made then.
    Particle_Clear(s);
    Particle_TypeLife(spark, 0, 0);
    Particle_TypeStep(spark, 0, 0);
    Particle_TypeDeath(spark, 1, ember);
    Particle_Create(s, 0, 0, spark, 3);
    Particle_SystemUpdate(s);
    EXPECT_EQ(Particle_Count(s), 3);
    EXPECT_EQ(P(s, 0).type, ember);

    // Stepping into one's own type reports once per particle and step and
    // makes nothing.
    Particle_Clear(s);
    Particle_TypeStep(ember, 2, ember);
    Particle_Create(s, 0, 0, ember, 3);
    Particle_SystemUpdate(s);
    EXPECT_EQ(Particle_Count(s), 3);
    ASSERT_EQ(errors.Messages().size(), 3u);
    EXPECT_EQ(errors.Messages()[0], "Error: a particle cannot spawn another of the same type");
}

TEST_F(Particles, TypesThatMakeEachOtherForEverStopAtTheLimit) {
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t a = Particle_TypeCreate(), b = Particle_TypeCreate();
    Particle_TypeLife(a, 0, 0);
    Particle_TypeDeath(a, 2, b);
    Particle_TypeLife(b, 0, 0);
    Particle_TypeDeath(b, 2, a);
    Particle_Create(s, 0, 0, a, 1);
    Particle_SystemUpdate(s);  // every particle made is visited in the same pass
    EXPECT_LE(Particle_Count(s), PARTICLE_SYSTEM_LIMIT);
    Particle_Create(s, 0, 0, a, 2147483647);
    EXPECT_EQ(Particle_Count(s), PARTICLE_SYSTEM_LIMIT);
    Particle_Clear(s);
    Particle_Create(s, 0, 0, a, -5);
    EXPECT_EQ(Particle_Count(s), 0);
}

TEST_F(Particles, DamagedNumbersAndMissingIndices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t t = Particle_TypeCreate();
    Particle_TypeSpeed(t, nan, 3e38f, nan, 1e30f);
    Particle_TypeLife(t, -5, 2147483647);
    Particle_TypeSize(t, nan, nan, nan, nan);
    Particle_TypeStep(t, -2147483647 - 1, 0);
    Particle_TypeDeath(t, -2147483647 - 1, 0);
    Particle_Create(s, nan, 1e38f, t, 20);
    for (int i = 0; i < 3; ++i) Particle_SystemUpdate(s);
    ConsoleCapture console;
    Particle_Create(s + 7, 0, 0, t, 1);
    Particle_Create(s, 0, 0, t + 7, 1);
    EXPECT_EQ(console.Debug(),
              "part_particles_create :: particle system does not exist!\n"
              "part_particles_create :: particle type does not exist!\n");
    console.Clear();
    Particle_EmitterStream(s + 7, 0, t, 1);
    Particle_EmitterStream(s, 3, t, 1);
    EXPECT_EQ(console.Debug(),
              "part_emitter_stream :: particle system does not exist!\n"
              "part_emitter_stream :: specified emitter does not exist\n");
    // Emitters of a destroyed system: nothing happens.
    const int32_t e = Particle_EmitterCreate(s);
    Particle_SystemDestroy(s);
    Particle_EmitterBurst(s, e, t, 10);
    Particle_EmitterRegion(s, e, 0, 1, 0, 1, 0, 0);
    EXPECT_FALSE(Particle_EmitterExists(s, e));
    EXPECT_EQ(Particle_Count(s), 0);
    EXPECT_EQ(Particle_SystemCreate(-1, true), s);  // the slot is taken again
}

TEST_F(Particles, EmittersFillTheirRegions) {
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t t = Particle_TypeCreate();
    const int32_t e = Particle_EmitterCreate(s), f = Particle_EmitterCreate(s);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(f, 1);
    Particle_EmitterDestroy(s, e);
    EXPECT_EQ(Particle_EmitterCreate(s), 0);  // reused

    // A line region: the diagonal from (xmin, ymin) to (xmax, ymax).
    Particle_EmitterRegion(s, e, 0, 100, 50, 250, 3, 0);
    Particle_EmitterBurst(s, e, t, 200);
    ASSERT_EQ(Particle_Count(s), 200);
    for (int32_t i = 0; i < 200; ++i) EXPECT_NEAR(P(s, i).y, 50 + 2 * P(s, i).x, 1e-3);
    // An ellipse with a gaussian distribution: inside, and crowded in the
    // middle.
    Particle_Clear(s);
    Particle_EmitterRegion(s, e, 0, 100, 0, 100, 1, 1);
    Particle_EmitterBurst(s, e, t, 1000);
    int middle = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        const float dx = P(s, i).x - 50, dy = P(s, i).y - 50;
        EXPECT_LE(dx * dx + dy * dy, 2500.01f);
        if (dx * dx + dy * dy < 625) ++middle;
    }
    EXPECT_GT(middle, 500);  // a quarter of the area holds most of them
    // A stream of -5 makes one particle in about one step of five.
    Particle_Clear(s);
    Particle_TypeLife(t, 100000, 100000);
    Particle_EmitterRegion(s, f, 0, 0, 0, 0, 0, 0);
    Particle_EmitterStream(s, f, t, -5);
    for (int i = 0; i < 1000; ++i) Particle_SystemUpdate(s);
    EXPECT_GT(Particle_Count(s), 150);
    EXPECT_LT(Particle_Count(s), 250);
    Particle_EmitterClear(s, f);
    EXPECT_EQ(Particle_GetSystem(s)->emitters[f]->streamNumber, 0);
    Particle_EmitterDestroyAll(s);
    EXPECT_FALSE(Particle_EmitterExists(s, 0));
}

TEST_F(Particles, TheDepthWalkAndAutomaticUpdates) {
    const int32_t a = Particle_SystemCreate(-1, true), b = Particle_SystemCreate(-1, true);
    Particle_SystemDepth(a, 10);
    Particle_SystemDepth(b, -5);
    EXPECT_EQ(Particle_SystemsMaxDepth(), 10);
    EXPECT_EQ(Particle_SystemsDepthBelow(10), -5);
    EXPECT_EQ(Particle_SystemsDepthBelow(-5), -1e9f);
    Particle_SystemAutoDraw(a, false);
    EXPECT_EQ(Particle_SystemsMaxDepth(), -5);
    const int32_t t = Particle_TypeCreate();
    Particle_TypeLife(t, 1, 1);
    Particle_Create(a, 0, 0, t, 1);
    Particle_Create(b, 0, 0, t, 1);
    Particle_SystemAutoUpdate(b, false);
    Particle_UpdateAll();
    EXPECT_EQ(Particle_Count(a), 0);
    EXPECT_EQ(Particle_Count(b), 1);
    // Not persistent: destroyed when its room ends.
    const int32_t c = Particle_SystemCreate(-1, false);
    Particle_RoomEnd();
    EXPECT_FALSE(Particle_SystemExists(c));
    EXPECT_TRUE(Particle_SystemExists(a));
}

TEST_F(Particles, EffectsScaleWithTheGameSpeed) {
    EXPECT_EQ(Effect_SpeedFactor(), 1.0f);
    Effect_Create(true, 0, 50, 60, 0, 0xFF);  // a small explosion
    const int32_t below = Effect_System(true);
    ASSERT_TRUE(Particle_SystemExists(below));
    EXPECT_EQ(Particle_GetSystem(below)->depth, 100000);
    EXPECT_EQ(Particle_GetSystem(Effect_System(false))->depth, -100000);
    EXPECT_EQ(Particle_Count(below), 21);
    EXPECT_EQ(Particle_TypeCount(), 35);
    EXPECT_EQ(P(below, 0).colour, 0xFFu);
    EXPECT_EQ(P(below, 20).colour, 0u);
    EXPECT_GE(P(below, 0).lifetime, 10);
    EXPECT_LT(P(below, 0).lifetime, 15);
    EXPECT_FLOAT_EQ(P(below, 0).speed, 2);
    Effect_Create(false, 12, 0, 0, 1, 0);  // no such kind
    Effect_Create(false, -1, 0, 0, 1, 0);
    EXPECT_EQ(Particle_Count(Effect_System(false)), 0);
    Effect_Create(false, 3, 0, 0, 2, 0xFFFFFF);  // a large firework
    EXPECT_EQ(Particle_Count(Effect_System(false)), 250);
    Effect_Clear();
    EXPECT_EQ(Particle_Count(below), 0);
    Particle_TypesFreeAll();
    Effect_Create(true, 6, 0, 0, 1, 0);  // the types are made again
    EXPECT_EQ(Particle_TypeCount(), 35);
}

namespace {
class ParticleDraw : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        Random_SetSeed(5);
        Particle_SetRandomSource({Random_Real, Random_IntBelow});
    }
    void TearDown() override { Particle_Shutdown(); }
};
}  // namespace

TEST_F(ParticleDraw, SquaresInTheirColourWithAdditiveBlending) {
    const int32_t s = Particle_SystemCreate(-1, true);
    const int32_t t = Particle_TypeCreate();
    Particle_TypeShape(t, PT_SHAPE_SQUARE);
    Particle_TypeSize(t, 0.25f, 0.25f, 0, 0);  // 16 x 16
    Particle_TypeLife(t, 10, 10);
    Particle_TypeColor1(t, 0x000080);          // half red
    Particle_Create(s, 20.7f, 20.2f, t, 2);    // drawn at (20, 20)
    const int32_t u = Particle_TypeCreate();
    Particle_TypeShape(u, PT_SHAPE_SQUARE);
    Particle_TypeSize(u, 0.25f, 0.25f, 0, 0);
    Particle_TypeLife(u, 10, 10);
    Particle_TypeColor1(u, 0x000080);
    Particle_TypeBlend(u, true);
    Particle_Create(s, 44, 44, u, 2);
    Particle_Create(s, 44, 20, t, 1);
    Particle_TypeLife(t, 0, 0);
    Particle_Create(s, 44, 20, t, 1);  // a life of 0 is never drawn
    Particle_SystemDraw(s);
    EXPECT_EQ(Mismatches([](int x, int y) -> uint32_t {
                  const bool a = x >= 12 && x < 28 && y >= 12 && y < 28;
                  const bool b = x >= 36 && x < 52 && y >= 36 && y < 52;
                  const bool c = x >= 36 && x < 52 && y >= 12 && y < 28;
                  if (a || c) return 0xFF800000;
                  if (b) return 0xFFFF0000;  // two additive halves
                  return 0xFF000000;
              }),
              0);
    // Normal blending comes back after the last particle.
    EXPECT_EQ(GPUState_GetRenderState(6), 5);
    EXPECT_EQ(GPUState_GetRenderState(7), 6);
}
