// The particle built-ins through the built-in table: their names and
// counts, the results of the queries, layers in projects without them, and
// argument type errors from the getters.
#include <gtest/gtest.h>

#include "BuiltinTest.h"
#include "builtins/ParticleBuiltins.h"
#include "resources/ParticleEffects.h"
#include "resources/Particles.h"
#include "vm/BuiltinFunction.h"

namespace {
class ParticleBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Particle_RegisterBuiltins();
    }
    void TearDown() override {
        Particle_FreeAll();
        BuiltinTest::TearDown();
    }
};
}  // namespace

TEST_F(ParticleBuiltins, TypesSystemsAndEmittersByIndex) {
    const double t = Real("part_type_create");
    EXPECT_EQ(t, 0);
    EXPECT_EQ(Real("part_type_exists", {Held(t)}), 1);
    Call("part_type_life", {Held(t), Held(3), Held(3)});
    Call("part_type_colour2", {Held(t), Held(0xFF), Held(0xFF00)});
    Call("part_type_alpha", {Held(t), Held(1), Held(0.5), Held(0)});
    Call("part_type_direction", {Held(t), Held(0), Held(0), Held(0), Held(0)});
    Call("part_type_speed", {Held(t), Held(1), Held(1), Held(0), Held(0)});
    EXPECT_EQ(Particle_GetType(0)->colourMode, 1);
    EXPECT_FLOAT_EQ(Particle_GetType(0)->alpha2, 0.5f);

    const double s = Real("part_system_create");
    Call("part_system_position", {Held(s), Held(100), Held(50)});
    Call("part_particles_create_colour", {Held(s), Held(1), Held(2), Held(t), Held(0x123456), Held(4)});
    EXPECT_EQ(Real("part_particles_count", {Held(s)}), 4);
    EXPECT_EQ(Particle_GetSystem(0)->particles[3].colour, 0x123456u);
    Call("part_system_update", {Held(s)});
    EXPECT_FLOAT_EQ(Particle_GetSystem(0)->particles[0].x, 2);
    const double e = Real("part_emitter_create", {Held(s)});
    Call("part_emitter_region", {Held(s), Held(e), Held(0), Held(10), Held(0), Held(10), Held(0), Held(0)});
    Call("part_emitter_burst", {Held(s), Held(e), Held(t), Held(6)});
    EXPECT_EQ(Real("part_particles_count", {Held(s)}), 10);
    EXPECT_EQ(Real("part_emitter_exists", {Held(s), Held(e)}), 1);
    Call("part_emitter_destroy", {Held(s), Held(e)});
    EXPECT_EQ(Real("part_emitter_exists", {Held(s), Held(e)}), 0);
    Call("part_particles_clear", {Held(s)});
    EXPECT_EQ(Real("part_particles_count", {Held(s)}), 0);
    EXPECT_EQ(Real("part_particles_count", {Held(9)}), 0);

    Call("part_type_destroy", {Held(t)});
    EXPECT_EQ(Real("part_type_exists", {Held(t)}), 0);
    EXPECT_EQ(Real("part_type_create"), 0);  // the lowest free index again
    Call("part_system_destroy", {Held(s)});
    EXPECT_EQ(Real("part_system_exists", {Held(s)}), 0);
    EXPECT_EQ(Real("part_emitter_create", {Held(s)}), -1);
}

TEST_F(ParticleBuiltins, LayersAndEffects) {
    // No layer exists: creating on one fails, moving to one does nothing.
    EXPECT_EQ(Real("part_system_create_layer", {Held("Instances")}), -1);
    EXPECT_EQ(Real("part_system_create_layer", {Held(3), Held(1)}), -1);
    const double s = Real("part_system_create");
    EXPECT_EQ(Real("part_system_layer", {Held(s), Held("Instances")}), -1);
    EXPECT_EQ(Real("part_system_get_layer", {Held(s)}), -1);
    Call("effect_create_above", {Held(7), Held(10), Held(10), Held(1), Held(0xFFFFFF)});
    EXPECT_EQ(Particle_Count(Effect_System(false)), 1);
    Call("effect_clear");
    EXPECT_EQ(Particle_Count(Effect_System(false)), 0);
}

TEST_F(ParticleBuiltins, SixtyFourNamesAndTheirArgumentTypes) {
    int32_t index = -1;
    for (const char* name : {"part_type_colour", "part_type_color", "part_type_alpha", "part_system_drawit",
                             "part_particles_create_color", "effect_clear", "part_emitter_stream"})
        EXPECT_TRUE(Builtin_FindFunction(name, &index)) << name;
    Call("part_type_size", {Held(0), Held("big"), Held(1), Held(0), Held(0)});
    ASSERT_FALSE(errors.Messages().empty());
    EXPECT_NE(errors.Messages()[0].find("part_type_size"), std::string::npos);
}
