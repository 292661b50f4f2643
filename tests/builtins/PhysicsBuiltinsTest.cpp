// The physics built-ins of the world, fixture descriptions and bodies: their
// table, their reports and what they do to descriptions and bodies.
#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "PhysicsTest.h"
#include "builtins/PhysicsFamily.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Instance.h"
#include "vm/Object.h"

namespace {
constexpr const char* NO_WORLD = "The current room does not have a physics world representation";
constexpr const char* NO_BODY = "The instance does not have an associated physics representation";
constexpr const char* BAD_POINT =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";

b2Body* BodyOf(const CInstance* inst) {
    return inst->physics ? inst->physics->body : nullptr;
}
}  // namespace

TEST_F(PhysicsTest, TableHoldsTheNinetyEightBuiltInsWithTheirCounts) {
    Builtin_Clear();
    const int32_t before = Builtin_FunctionCount();
    Physics_RegisterBuiltins();
    EXPECT_EQ(Builtin_FunctionCount() - before, 98);
    struct Row {
        const char* name;
        int32_t count;
        uint8_t flag;
    };
    for (const Row& r :
         {Row{"physics_world_create", 1, 1}, Row{"physics_fixture_set_edge_shape", 5, 1},
          Row{"physics_draw_debug", 0, 1}, Row{"physics_joint_prismatic_create", 13, 1},
          Row{"physics_joint_friction_create", 7, 0}, Row{"physics_particle_group_begin", 12, 1},
          Row{"physics_particle_draw_ext", 9, 1}, Row{"physics_particle_set_gravity_scale", 1, 0}}) {
        int32_t id = -1;
        ASSERT_TRUE(Builtin_FindFunction(r.name, &id)) << r.name;
        const BuiltinFunction* f = Builtin_GetRecord(id);
        EXPECT_EQ(f->argumentCount, r.count) << r.name;
        EXPECT_EQ(f->flag, r.flag) << r.name;
    }
    int32_t first = -1, last = -1;
    Builtin_FindFunction("physics_world_create", &first);
    Builtin_FindFunction("physics_particle_set_gravity_scale", &last);
    EXPECT_EQ(last - first, 97);
}

TEST_F(PhysicsTest, WorldBuiltInsReportAMissingRoomOrWorld) {
    struct Case {
        const char* name;
        bool room;
        const char* message;
    };
    const Case cases[] = {
        {"physics_world_gravity", false, "No room is available to create a physics world for"},
        {"physics_world_update_speed", false, "No room is available to create a physics world for"},
        {"physics_world_update_speed", true, NO_WORLD},
        {"physics_world_update_iterations", true, NO_WORLD},
        {"physics_world_draw_debug", false, NO_WORLD},
        {"physics_draw_debug", true, NO_WORLD},
        {"physics_pause_enable", false,
         "physics_pause_enable() The current room does not have a physics world representation"},
        {"physics_world_create", false, "No room is available to create a physics world for"},
    };
    for (const Case& c : cases) {
        g_CurrentRoom = c.room ? &room : nullptr;
        errors.Clear();
        Call(c.name, {Held(1), Held(2)});
        EXPECT_EQ(errors.Only(), c.message) << c.name;
    }
    g_CurrentRoom = &room;
    errors.Clear();
    Call("physics_world_create", {Held(0.25)});
    ASSERT_NE(room.physicsWorld, nullptr);
    EXPECT_FLOAT_EQ(room.physicsWorld->pixelToMetreScale, 0.25f);
    EXPECT_EQ(room.physicsWorld->updateSpeed, 60);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(PhysicsTest, FixtureIdsCountUpAndAreNeverReused) {
    const double first = Real("physics_fixture_create");
    EXPECT_EQ(Real("physics_fixture_create"), first + 1);
    Call("physics_fixture_delete", {Held(first)});
    EXPECT_EQ(Real("physics_fixture_create"), first + 2);
    errors.Clear();
    Call("physics_fixture_delete", {Held(first)});  // gone already: silent
    Call("physics_fixture_set_density", {Held(first), Held(1)});
    EXPECT_EQ(errors.Only(), "The physics fixture does not exist");
}

TEST_F(PhysicsTest, DescriptionSettersWriteTheDescription) {
    CPhysicsWorld* w = MakeWorld(0.1f);
    const Held id(Real("physics_fixture_create"));
    CPhysicsFixture* f = PhysicsFixture_Find(static_cast<int32_t>(id.Real()));
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->def->friction, 0.2f);
    Call("physics_fixture_set_collision_group", {id, Held(65536 + 5)});
    EXPECT_EQ(f->def->filter.groupIndex, 5);
    Call("physics_fixture_set_collision_group", {id, Held(-1)});
    EXPECT_EQ(f->def->filter.groupIndex, -1);
    Call("physics_fixture_set_circle_shape", {id, Held(16)});
    ASSERT_NE(f->def->shape, nullptr);
    EXPECT_FLOAT_EQ(f->def->shape->m_radius, 1.6f);
    Call("physics_fixture_set_linear_damping", {id, Held(0.5)});
    Call("physics_fixture_set_awake", {id, Held(0)});
    EXPECT_FLOAT_EQ(f->linearDamping, 0.5f);
    EXPECT_EQ(f->awake, 0);
    // Without a world the shapes that need its scale report and change
    // nothing; the polygon needs no scale.
    room.physicsWorld = nullptr;
    errors.Clear();
    Call("physics_fixture_set_box_shape", {id, Held(4), Held(4)});
    EXPECT_EQ(errors.Only(), NO_WORLD);
    EXPECT_EQ(f->def->shape->GetType(), b2Shape::e_circle);
    Call("physics_fixture_set_polygon_shape", {id});
    EXPECT_EQ(f->def->shape->GetType(), b2Shape::e_polygon);
    room.physicsWorld = w;
}

TEST_F(PhysicsTest, PolygonPointsAreCheckedAsTheyAreAdded) {
    MakeWorld(1.0f);
    const Held id(Real("physics_fixture_create"));
    CPhysicsFixture* f = PhysicsFixture_Find(static_cast<int32_t>(id.Real()));
    Call("physics_fixture_set_polygon_shape", {id});
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}})
        Call("physics_fixture_add_point", {id, Held(x), Held(y)});
    EXPECT_TRUE(errors.Messages().empty());  // clockwise on the screen
    Call("physics_fixture_set_polygon_shape", {id});
    EXPECT_EQ(f->pointCount, 0);
    for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {10, 0}})
        Call("physics_fixture_add_point", {id, Held(x), Held(y)});
    EXPECT_TRUE(errors.Messages().empty());  // collinear: every cross product 0
    Call("physics_fixture_set_polygon_shape", {id});
    for (auto [x, y] : {std::pair{0, 0}, {10, 10}, {10, 0}})
        Call("physics_fixture_add_point", {id, Held(x), Held(y)});
    ASSERT_EQ(errors.Messages().size(), 2u);
    EXPECT_EQ(errors.Messages()[0], "ERROR: The polygon shape for fixture " + std::to_string(f->id) +
                                        " is concave or ordered anti-clockwise");
    EXPECT_EQ(errors.Messages()[1], BAD_POINT);
    EXPECT_EQ(f->pointCount, 3);  // the failing point stays
    // Eight points at most, and none for a circle.
    errors.Clear();
    Call("physics_fixture_set_polygon_shape", {id});
    for (int i = 0; i < 9; ++i) {
        const double a = 2 * M_PI * i / 9;  // clockwise on the screen
        Call("physics_fixture_add_point", {id, Held(10 * std::cos(a)), Held(10 * std::sin(a))});
    }
    EXPECT_EQ(f->pointCount, 8);
    EXPECT_EQ(errors.Only(), BAD_POINT);
    errors.Clear();
    Call("physics_fixture_set_circle_shape", {id, Held(3)});
    Call("physics_fixture_add_point", {id, Held(1), Held(1)});
    EXPECT_EQ(errors.Only(), BAD_POINT);
}

TEST_F(PhysicsTest, ChainCapacityGrowsByHalves) {
    CPhysicsFixture* f = PhysicsFixture_Create();
    f->SetChainShape(false);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(f->AddPoint(static_cast<float>(i), 0));
        if (capacities.empty() || capacities.back() != f->pointCapacity)
            capacities.push_back(f->pointCapacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{8, 12, 18, 27}));
    f->SetEdgeShape(0, 0, 1, 1);
    EXPECT_EQ(f->pointCount, 2);
    EXPECT_FALSE(f->AddPoint(2, 2));
    PhysicsFixture_Delete(f->id);
}

TEST_F(PhysicsTest, BadShapesAreReportedAndMakeNoBody) {
    MakeWorld(0.1f);
    struct Case {
        const char* what;
        std::function<void(const Held&)> shape;
        const char* message;
    };
    const Case cases[] = {
        {"no shape", [](const Held&) {}, "No fixture shape data present for Loner\n"},
        {"zero box",
         [this](const Held& id) {
             Call("physics_fixture_set_box_shape", {id, Held(0), Held(4)});
         },
         "No fixture shape data present for Loner\n"},
        {"negative circle",
         [this](const Held& id) {
             Call("physics_fixture_set_circle_shape", {id, Held(-3)});
         },
         "No fixture shape data present for Loner\n"},
        {"two points",
         [this](const Held& id) {
             Call("physics_fixture_set_polygon_shape", {id});
             Call("physics_fixture_add_point", {id, Held(0), Held(0)});
             Call("physics_fixture_add_point", {id, Held(10), Held(0)});
         },
         "Too few vertices in polygon shape fixture for Loner"},
        {"welded points",
         [this](const Held& id) {
             Call("physics_fixture_set_polygon_shape", {id});
             for (int i = 0; i < 3; ++i) Call("physics_fixture_add_point", {id, Held(0.01 * i), Held(0)});
         },
         "Too few vertices in polygon shape fixture for Loner"},
    };
    for (const Case& c : cases) {
        CInstance* inst = Make(PHY_LONER, 10, 10);
        const Held id(Real("physics_fixture_create"));
        c.shape(id);
        errors.Clear();
        EXPECT_EQ(Real("physics_fixture_bind", {id, Id(inst)}), -1) << c.what;
        EXPECT_EQ(errors.Only(), c.message) << c.what;
        EXPECT_EQ(inst->physics, nullptr) << c.what;
    }
}

TEST_F(PhysicsTest, BindingReportsAndTargets) {
    const Held id(BoxFixture(4, 4, 1));  // no world yet: the box is refused
    errors.Clear();
    CInstance* a = Make(PHY_LONER, 10, 10);
    EXPECT_EQ(Real("physics_fixture_bind", {id, Id(a)}), -1);
    EXPECT_EQ(errors.Only(), "Cannot bind a fixture if no physics world exists for the current room");
    MakeWorld(0.1f);
    const Held box(BoxFixture(4, 4, 1));
    CInstance* b = Make(PHY_LONER, 50, 10);
    CInstance* ball = Make(PHY_BALL, 90, 10);
    errors.Clear();
    EXPECT_EQ(Real("physics_fixture_bind", {box, Held(100999)}), -1);  // no such instance
    EXPECT_EQ(Real("physics_fixture_bind", {box, Held(PHY_LONER)}), 0);
    EXPECT_NE(a->physics, nullptr);
    EXPECT_NE(b->physics, nullptr);
    EXPECT_EQ(ball->physics, nullptr);
    EXPECT_EQ(Real("physics_fixture_bind", {box, Held(-2)}, a, ball), 0);  // other
    EXPECT_NE(ball->physics, nullptr);
    EXPECT_EQ(Real("physics_fixture_bind", {box, Held(-3)}), 1);  // all: each a second fixture
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(PhysicsTest, BodyBuiltInsReportAndPush) {
    CInstance* inst = Make(PHY_LONER, 100, 100);
    Call("physics_apply_force", {Held(0), Held(0), Held(1), Held(1)}, inst);
    EXPECT_EQ(errors.Only(), NO_BODY);
    MakeWorld(0.1f);
    BindBox(inst, 5, 5, 1);
    CPhysicsWorld* w = room.physicsWorld;
    room.physicsWorld = nullptr;
    errors.Clear();
    Call("physics_apply_torque", {Held(10)}, inst);  // needs no world
    EXPECT_TRUE(errors.Messages().empty());
    Call("physics_apply_angular_impulse", {Held(10)}, inst);
    EXPECT_EQ(errors.Only(), NO_WORLD);
    room.physicsWorld = w;
    errors.Clear();
    Call("physics_apply_impulse", {Held(100), Held(100), Held(0), Held(-5)}, inst);
    EXPECT_LT(BodyOf(inst)->GetLinearVelocity().y, 0);
    // Not a number goes nowhere near the library.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const b2Vec2 before = BodyOf(inst)->GetLinearVelocity();
    Call("physics_apply_force", {Held(100), Held(100), Held(nan), Held(1)}, inst);
    Call("physics_apply_local_impulse", {Held(nan), Held(0), Held(1), Held(1)}, inst);
    Call("physics_apply_torque", {Held(std::numeric_limits<double>::infinity())}, inst);
    Step(2);
    EXPECT_TRUE(BodyOf(inst)->GetPosition().IsValid());
    EXPECT_TRUE(std::isfinite(before.y));
    Call("physics_mass_properties", {Held(2), Held(0), Held(0), Held(5)}, inst);
    EXPECT_FLOAT_EQ(BodyOf(inst)->GetMass(), 2);
    EXPECT_FLOAT_EQ(Variable(inst, "phy_mass").Real(), 2);
}

TEST_F(PhysicsTest, BoundFixturesByIndex) {
    MakeWorld(0.1f);
    CInstance* inst = Make(PHY_LONER, 100, 100);
    CInstance* bare = Make(PHY_LONER, 10, 10);
    EXPECT_EQ(Real("physics_get_friction", {Held(0)}, bare), -1);
    EXPECT_EQ(errors.Only(), NO_BODY);
    errors.Clear();
    EXPECT_EQ(Real("physics_set_density", {Held(0), Held(1)}, bare), 0);
    EXPECT_EQ(errors.Only(), NO_BODY);
    BindBox(inst, 5, 5, 1);
    Call("physics_set_friction", {Held(0), Held(0.75)}, inst);
    EXPECT_FLOAT_EQ(Real("physics_get_friction", {Held(0)}, inst), 0.75f);
    const float mass = BodyOf(inst)->GetMass();
    Call("physics_set_density", {Held(0), Held(2)}, inst);
    EXPECT_NEAR(BodyOf(inst)->GetMass(), 2 * mass, 1e-5);
    EXPECT_EQ(Real("physics_get_friction", {Held(7)}, inst), 0);
    errors.Clear();
    EXPECT_EQ(Real("physics_remove_fixture", {Held(PHY_LONER), Held(0)}), 1);  // bare is passed over
    EXPECT_EQ(Real("physics_remove_fixture", {Id(inst), Held(0)}), 0);
    EXPECT_EQ(Real("physics_remove_fixture", {Id(bare), Held(0)}), -1);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Real("physics_get_friction", {Held(0)}, inst), 0);
    // Indices are not reused; a body without fixtures takes its type anew.
    EXPECT_EQ(BindBox(inst, 5, 5, 0), 1);
    EXPECT_EQ(BodyOf(inst)->GetType(), b2_staticBody);
}

TEST_F(PhysicsTest, OverlapTestsShapesAtAPose) {
    MakeWorld(0.1f);
    CInstance* a = Make(PHY_LONER, 100, 100);
    CInstance* b = Make(PHY_BALL, 200, 100);
    BindBox(a, 40, 5, 0);
    BindBox(b, 5, 5, 0);
    EXPECT_EQ(Real("physics_test_overlap", {Held(100), Held(100), Held(0), Id(b)}, a), 0);
    EXPECT_EQ(Real("physics_test_overlap", {Held(170), Held(100), Held(0), Id(b)}, a), 1);
    // Turned a quarter, the long box no longer reaches sideways.
    EXPECT_EQ(Real("physics_test_overlap", {Held(170), Held(100), Held(90), Id(b)}, a), 0);
    EXPECT_EQ(Real("physics_test_overlap", {Held(100), Held(100), Held(0), Held(-1)}, a), 1);  // itself
    errors.Clear();
    EXPECT_EQ(Real("physics_test_overlap", {Held(100), Held(100), Held(0), Id(a)}, Make(PHY_LONER, 0, 0)), 0);
    EXPECT_EQ(errors.Only(), NO_BODY);
}

TEST_F(PhysicsTest, PhysicsVariablesWithoutABodyOrWorld) {
    CInstance* inst = Make(PHY_LONER, 100, 100);
    EXPECT_EQ(Variable(inst, "phy_rotation").Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
    const BuiltinVariable* v = Builtin_GetVariable(Builtin_FindVariable("phy_rotation"));
    Held ninety(90);
    v->setter(inst, -2147483647 - 1, &ninety.v);
    EXPECT_EQ(
        errors.Only(),
        "Can not set the physics property for object \"Loner\", as physics have not been enabled for this "
        "object.");
    MakeWorld(0.1f);
    BindBox(inst, 4, 4, 1);
    v->setter(inst, -2147483647 - 1, &ninety.v);
    EXPECT_NEAR(Variable(inst, "phy_rotation").Real(), 90, 1e-4);
    EXPECT_EQ(Variable(inst, "phy_dynamic").Real(), 1);
}

TEST_F(PhysicsTest, ObjectSettingsMakeTheInstanceBody) {
    MakeWorld(0.1f);
    CObject* loner = Object_FindByIndex(PHY_LONER);
    loner->usesPhysics = true;
    loner->physicsShape = 0;
    static float circle[] = {8, 8, 8, 0};  // centre (8, 8), radius 8
    loner->physicsPoints = circle;
    loner->physicsPointCount = 2;
    loner->physicsDensity = 0.5f;
    loner->physicsFriction = 0.3f;
    loner->physicsAwake = true;
    const double before = Real("physics_fixture_create");
    CInstance* inst = Make(PHY_LONER, 100, 100);
    inst->CreatePhysicsBody(&room);
    loner->physicsPoints = nullptr;
    loner->physicsPointCount = 0;
    ASSERT_NE(BodyOf(inst), nullptr);
    EXPECT_EQ(BodyOf(inst)->GetType(), b2_dynamicBody);
    const b2Fixture* f = BodyOf(inst)->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.8f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
    // The body sits on the circle's centre.
    EXPECT_NEAR(BodyOf(inst)->GetPosition().x, 10.8f, 1e-5);
    // The description made for it took an id and is gone.
    EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(before) + 1), nullptr);
    EXPECT_EQ(Real("physics_fixture_create"), before + 2);
}

TEST_F(PhysicsTest, DebugDrawingNeedsAWorld) {
    CInstance* inst = Make(PHY_LONER, 100, 100);
    errors.Clear();
    Call("physics_draw_debug", {}, inst);
    EXPECT_EQ(errors.Only(), NO_WORLD);
    MakeWorld(0.1f);
    errors.Clear();
    Call("physics_draw_debug", {}, inst);  // no body: nothing, silently
    EXPECT_TRUE(errors.Messages().empty());
}
