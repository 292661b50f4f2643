// The particle built-ins without a particle solver: their checks, reports
// and the group and settings bookkeeping they keep.
#include <box2d/box2d.h>
#include "PhysicsTest.h"

#include "buffers/BufferTable.h"
#include "physics/PhysicsWorld.h"

namespace {
class PhysicsParticles : public PhysicsTest {
protected:
    // Begins a group at (x, y) turned by `angle` degrees.
    void Begin(float x, float y, float angle) {
        Call("physics_particle_group_begin", {Held(0), Held(2), Held(x), Held(y), Held(angle), Held(0),
                                              Held(0), Held(10), Held(255), Held(1), Held(1), Held(3)});
    }
};
}  // namespace

TEST_F(PhysicsParticles, WithoutAWorldEachReportsUnderItsName) {
    struct Case {
        const char* name;
        const char* reported;
    };
    for (const Case& c : {Case{"physics_particle_count", "physics_particle_count"},
                          Case{"physics_particle_get_radius", "physics_particle_radius"},
                          Case{"physics_particle_set_density", "physics_particle_set_radius"},
                          Case{"physics_particle_draw", "physics_particles_draw"},
                          Case{"physics_particle_get_data", "physics_particle_data"},
                          Case{"physics_particle_group_end", "physics_particle_group_end"}}) {
        errors.Clear();
        const Held result = Call(c.name, {Held(1), Held(2), Held(3), Held(4)});
        EXPECT_EQ(errors.Only(), std::string(c.reported) +
                                     "() The current room does not have a physics world "
                                     "representation");
    }
    EXPECT_EQ(Real("physics_particle_count"), -1);
}

TEST_F(PhysicsParticles, NoParticleIsEverMade) {
    MakeWorld(0.1f);
    EXPECT_EQ(Real("physics_particle_create",
                   {Held(0), Held(10), Held(10), Held(0), Held(0), Held(255), Held(1), Held(0)}),
              -1);
    EXPECT_EQ(Real("physics_particle_count"), 0);
    errors.Clear();
    EXPECT_EQ(Real("physics_particle_get_data", {Held(999), Held(31)}), -1);
    EXPECT_EQ(errors.Only(), "Illegal Buffer Index");
    errors.Clear();
    Call("physics_particle_delete_region_poly", {Held(999)});
    EXPECT_EQ(errors.Only(), "Data structure with index does not exist.");
}

TEST_F(PhysicsParticles, GroupIdsTakeTheLowestFreeSlot) {
    CPhysicsWorld* w = MakeWorld(0.1f);
    Begin(100, 50, 30);
    Call("physics_particle_group_circle", {Held(10), Held(99)});
    std::vector<double> ids;
    std::vector<int32_t> sizes;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(Real("physics_particle_group_end"));
        sizes.push_back(w->particleGroupCount);
    }
    EXPECT_EQ(ids, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(sizes, (std::vector<int32_t>{1, 3, 3, 6}));
    Call("physics_particle_group_delete", {Held(0)});
    EXPECT_EQ(Real("physics_particle_group_end"), 0);
    Call("physics_particle_group_join", {Held(1), Held(2)});
    EXPECT_EQ(Real("physics_particle_group_get_x", {Held(2)}), 0);  // freed
    EXPECT_NEAR(Real("physics_particle_group_get_x", {Held(1)}), 100, 1e-3);
    EXPECT_NEAR(Real("physics_particle_group_get_y", {Held(1)}), 50, 1e-3);
    EXPECT_NEAR(Real("physics_particle_group_get_angle", {Held(1)}), -30, 1e-4);
    EXPECT_EQ(Real("physics_particle_get_group_flags", {Held(1)}), 2);
    Call("physics_particle_set_group_flags", {Held(1), Held(1)});
    EXPECT_EQ(Real("physics_particle_get_group_flags", {Held(1)}), 1);
    EXPECT_EQ(Real("physics_particle_group_count", {Held(1)}), 0);
    EXPECT_EQ(Real("physics_particle_group_get_mass", {Held(77)}), 0);
}

TEST_F(PhysicsParticles, GroupShapeTakesItsPoints) {
    CPhysicsWorld* w = MakeWorld(0.1f);
    Begin(0, 0, 0);
    Call("physics_particle_group_box", {Held(0), Held(5), Held(0)});
    const auto* box = static_cast<const b2PolygonShape*>(w->particleGroupDef.shape);
    EXPECT_FLOAT_EQ(box->m_vertices[2].x, 0.1f);  // half width 0 becomes 1 pixel
    Call("physics_particle_group_circle", {Held(-5), Held(0)});
    EXPECT_FLOAT_EQ(w->particleGroupDef.shape->m_radius, 0.5f);
    Call("physics_particle_group_add_point", {Held(1), Held(1), Held(0)});  // a circle takes none
    Call("physics_particle_group_polygon", {Held(0)});
    for (int i = 0; i < 9; ++i)
        Call("physics_particle_group_add_point", {Held(10 * (i % 3)), Held(10 * (i / 3)), Held(0)});
    EXPECT_EQ(static_cast<const b2PolygonShape*>(w->particleGroupDef.shape)->m_count, 8);
    EXPECT_GE(Real("physics_particle_group_end"), 0);
    // Two points make no polygon: the group is made all the same.
    Call("physics_particle_group_polygon", {Held(0)});
    Call("physics_particle_group_add_point", {Held(0), Held(0), Held(0)});
    Call("physics_particle_group_add_point", {Held(10), Held(0), Held(0)});
    EXPECT_GE(Real("physics_particle_group_end"), 0);
}

TEST_F(PhysicsParticles, SettingsKeepTheirValues) {
    MakeWorld(0.1f);
    EXPECT_NEAR(Real("physics_particle_get_radius"), 5, 1e-5);
    Call("physics_particle_set_radius", {Held(8)});
    EXPECT_FLOAT_EQ(room.physicsWorld->particleRadius, 0.8f);
    EXPECT_EQ(Real("physics_particle_get_max_count"), 0);
    Call("physics_particle_set_max_count", {Held(500)});
    EXPECT_EQ(Real("physics_particle_get_max_count"), 500);
    for (const char* name : {"physics_particle_get_density", "physics_particle_get_damping",
                             "physics_particle_get_gravity_scale"})
        EXPECT_EQ(Real(name), 1) << name;
}
