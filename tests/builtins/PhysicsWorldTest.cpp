// The physics world: stepping, bodies and their instances, collision
// categories and the collision events of contacts.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTest.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsLimits.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "vm/BuiltinVariable.h"
#include "vm/Instance.h"

namespace {
constexpr float SCALE = 0.1f;

b2Body* BodyOf(const CInstance* inst) {
    return inst->physics ? inst->physics->body : nullptr;
}
}  // namespace

TEST_F(PhysicsTest, UpdatesPerGameStepFollowTheTwoSpeeds) {
    struct Case {
        int32_t updateSpeed, gameSpeed;
        uint64_t updates;
    };
    for (const Case& c : {Case{60, 30, 2}, Case{30, 60, 1}, Case{100, 60, 2}, Case{0, 60, 0}}) {
        MakeWorld(SCALE, c.updateSpeed);
        const uint64_t before = g_PhysicsCounters.worldUpdates;
        room.physicsWorld->Step(c.gameSpeed, false);
        EXPECT_EQ(g_PhysicsCounters.worldUpdates - before, c.updates) << c.updateSpeed << "/" << c.gameSpeed;
        delete room.physicsWorld;
        room.physicsWorld = nullptr;
    }
}

TEST_F(PhysicsTest, BodyFallsAndItsInstanceFollows) {
    MakeWorld(SCALE, 60);
    CInstance* ball = Make(PHY_BALL, 100, 50);
    ASSERT_EQ(BindBox(ball, 8, 8, 1), 0);
    EXPECT_NEAR(BodyOf(ball)->GetPosition().x, 10.0f, 1e-5);
    Step(60);
    // One second of gravity 10 m/s^2 at 0.1 m per pixel: about 5 m, 50 px.
    EXPECT_NEAR(ball->y, 50 + 50, 2);
    EXPECT_FLOAT_EQ(ball->x, 100);
    EXPECT_NEAR(Variable(ball, "phy_position_yprevious").Real(), ball->y - 100.0 / 60, 0.1);
    EXPECT_NEAR(Variable(ball, "phy_linear_velocity_y").Real(), 100, 2);
}

TEST_F(PhysicsTest, PausedWorldKeepsBodiesWhereTheyAre) {
    MakeWorld(SCALE, 60);
    CInstance* ball = Make(PHY_BALL, 100, 50);
    BindBox(ball, 8, 8, 1);
    Call("physics_pause_enable", {Held(1)});
    Step(10);
    EXPECT_FLOAT_EQ(ball->y, 50);
    Call("physics_pause_enable", {Held(0)});
    Step(10);
    EXPECT_GT(ball->y, 50);
}

TEST_F(PhysicsTest, SameRunTwiceGivesTheSamePlaces) {
    auto run = [&]() {
        MakeWorld(SCALE, 60);
        CInstance* ground = Make(PHY_GROUND, 320, 400);
        BindBox(ground, 300, 10, 0);
        std::vector<float> places;
        std::vector<CInstance*> balls;
        for (int i = 0; i < 12; ++i) {
            balls.push_back(Make(PHY_BALL, 200 + 13.0f * (i % 4), 100 - 20.0f * i));
            BindBox(balls.back(), 6, 6, 1);
        }
        Step(120);
        for (CInstance* b : balls) {
            places.push_back(b->x);
            places.push_back(b->y);
            places.push_back(b->imageAngle);
        }
        Instance_DeleteAll();
        room.active = InstanceList{};
        delete room.physicsWorld;
        room.physicsWorld = nullptr;
        return places;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, BodyTypeComesFromDensityAndKinematicFlag) {
    MakeWorld(SCALE, 60);
    struct Case {
        float density;
        bool kinematic;
        b2BodyType type;
    };
    for (const Case& c :
         {Case{0, false, b2_staticBody}, Case{0, true, b2_kinematicBody}, Case{0.5f, false, b2_dynamicBody},
          Case{0.5f, true, b2_dynamicBody}, Case{-2, false, b2_staticBody}}) {
        CInstance* inst = Make(PHY_LONER, 10, 10);
        const Held f(BoxFixture(4, 4, c.density));
        if (c.kinematic) Call("physics_fixture_set_kinematic", {f});
        EXPECT_EQ(Real("physics_fixture_bind", {f, Id(inst)}), 0);
        ASSERT_NE(BodyOf(inst), nullptr);
        EXPECT_EQ(BodyOf(inst)->GetType(), c.type) << c.density << " " << c.kinematic;
    }
}

TEST_F(PhysicsTest, SecondBindingAddsAFixtureToTheSameBody) {
    MakeWorld(SCALE, 60);
    CInstance* inst = Make(PHY_LONER, 100, 50);
    const Held f(BoxFixture(4, 4, 1));
    EXPECT_EQ(Real("physics_fixture_bind_ext", {f, Id(inst), Held(10), Held(0)}), 0);
    b2Body* body = BodyOf(inst);
    EXPECT_NEAR(body->GetPosition().x, 9.0f, 1e-5);  // (100 - 10) * 0.1
    EXPECT_NEAR(body->GetPosition().y, 5.0f, 1e-5);
    EXPECT_EQ(Real("physics_fixture_bind_ext", {f, Id(inst), Held(50), Held(50)}), 1);
    EXPECT_EQ(BodyOf(inst), body);
    EXPECT_NEAR(body->GetPosition().x, 9.0f, 1e-5);
    int fixtures = 0;
    for (b2Fixture* x = body->GetFixtureList(); x; x = x->GetNext()) ++fixtures;
    EXPECT_EQ(fixtures, 2);
}

TEST_F(PhysicsTest, ImageAngleAndOffsetTurnWithTheBody) {
    MakeWorld(SCALE, 60);
    CInstance* inst = Make(PHY_LONER, 100, 100);
    inst->SetImageAngle(90);
    const Held f(BoxFixture(4, 4, 0));
    Call("physics_fixture_bind_ext", {f, Id(inst), Held(16), Held(0)});
    EXPECT_NEAR(BodyOf(inst)->GetAngle(), -M_PI / 2, 1e-6);
    EXPECT_NEAR(Variable(inst, "phy_rotation").Real(), -90, 1e-4);
    Step(1);
    // The offset (16, 0) turned by -90 degrees is (0, -16).
    EXPECT_NEAR(inst->x, 100, 1e-3);
    EXPECT_NEAR(inst->y, 100, 1e-3);
    EXPECT_NEAR(inst->imageAngle, 90, 1e-4);
}

TEST_F(PhysicsTest, StaticBodyGivenAVelocityBecomesKinematic) {
    MakeWorld(SCALE, 60);
    CInstance* inst = Make(PHY_LONER, 100, 100);
    BindBox(inst, 4, 4, 0);
    const BuiltinVariable* v = Builtin_GetVariable(Builtin_FindVariable("phy_linear_velocity_x"));
    Held zero(0), five(5);
    v->setter(inst, -2147483647 - 1, &zero.v);
    EXPECT_EQ(BodyOf(inst)->GetType(), b2_staticBody);
    const BuiltinVariable* spin = Builtin_GetVariable(Builtin_FindVariable("phy_angular_velocity"));
    spin->setter(inst, -2147483647 - 1, &five.v);
    EXPECT_EQ(BodyOf(inst)->GetAngularVelocity(), 0);
    v->setter(inst, -2147483647 - 1, &five.v);
    EXPECT_EQ(BodyOf(inst)->GetType(), b2_kinematicBody);
    Step(60);
    EXPECT_NEAR(inst->x, 105, 1e-2);
}

TEST_F(PhysicsTest, CategoriesLinkCollisionPartnersOnly) {
    CPhysicsWorld* w = MakeWorld(SCALE, 60);
    BindBox(Make(PHY_BALL, 10, 10), 4, 4, 1);
    EXPECT_EQ(w->categories[0].objectIndex, PHY_BALL);
    EXPECT_EQ(w->categories[0].categoryBits, 1u);
    EXPECT_EQ(w->categories[0].maskBits, 0u);
    BindBox(Make(PHY_GROUND, 10, 100), 4, 4, 0);
    EXPECT_EQ(w->categories[1].objectIndex, PHY_GROUND);
    EXPECT_EQ(w->categories[0].maskBits, 2u);
    EXPECT_EQ(w->categories[1].maskBits, 1u);
    // A child with as many partners as its parent shares its category; an
    // object without partners gets none.
    CInstance* child = Make(PHY_CHILD, 50, 10);
    BindBox(child, 4, 4, 1);
    EXPECT_EQ(child->physics->categorySlot, 0);
    CInstance* loner = Make(PHY_LONER, 80, 10);
    BindBox(loner, 4, 4, 1);
    EXPECT_EQ(loner->physics->categorySlot, -1);
}

TEST_F(PhysicsTest, ThirtyThirdOwnerGetsTheCategoryReport) {
    CPhysicsWorld* w = MakeWorld(SCALE, 60);
    for (int32_t k = 0; k < PHYSICS_CATEGORY_SLOTS; ++k) w->categories[k] = {1000 + k, 1u << k, 0};
    errors.Clear();
    EXPECT_EQ(w->AssignCategorySlot(PHY_BALL), -1);
    EXPECT_EQ(errors.Only(),
              "Unable to assign a collision category for object Ball.\nConsider using parenting to reduce "
              "collision "
              "overheads where possible.");
}

TEST_F(PhysicsTest, RestingContactRaisesOnePairOfEventsPerStep) {
    MakeWorld(SCALE, 60);
    CInstance* ground = Make(PHY_GROUND, 320, 400);
    BindBox(ground, 300, 10, 0);
    CInstance* ball = Make(PHY_BALL, 320, 380);
    BindBox(ball, 10, 10, 1);
    int32_t points = -1;
    onHit = [&](CInstance* self, CInstance*) {
        if (self == ball) points = static_cast<int32_t>(Variable(ball, "phy_collision_points").Real());
    };
    Step(5);
    ASSERT_FALSE(log.empty());
    const std::string ballHit = "ball:" + std::to_string(ball->id) + ">" + std::to_string(ground->id);
    const std::string groundHit = "ground:" + std::to_string(ground->id) + ">" + std::to_string(ball->id);
    log.clear();
    Step(1);
    std::sort(log.begin(), log.end());  // which is A and which B is the library's choice
    EXPECT_EQ(log, (std::vector<std::string>{ballHit, groundHit}));
    EXPECT_EQ(points, 2);  // a box on a box: a two-point manifold
    // Outside an event the queries have no contact.
    EXPECT_EQ(Variable(ball, "phy_collision_points").Real(), 0);
}

TEST_F(PhysicsTest, CollisionPointsAndNormalsReadInsideTheEvent) {
    MakeWorld(SCALE, 30);
    CInstance* ground = Make(PHY_GROUND, 320, 400);
    BindBox(ground, 300, 10, 0);
    CInstance* ball = Make(PHY_BALL, 320, 380);
    BindBox(ball, 10, 10, 1);
    Step(20);
    double y = 0, ny = 0;
    int32_t outOfRange = 0;
    onHit = [&](CInstance* self, CInstance*) {
        if (self != ball) return;
        y = Variable(ball, "phy_collision_y").Real();
        ny = std::fabs(Variable(ball, "phy_col_normal_y").Real());
        outOfRange = Variable(ball, "phy_collision_x", 2).Kind();
    };
    Step(1);
    EXPECT_NEAR(y, 390, 1);  // the ground's top edge, in pixels
    EXPECT_NEAR(ny, 1, 1e-4);
    EXPECT_EQ(outOfRange, static_cast<int32_t>(VALUE_UNDEFINED));
}

TEST_F(PhysicsTest, EveryUpdateOfAStepLandsInOneEntry) {
    // Update speed 60 at game speed 30: two recordings, one pair of events,
    // the points of both manifolds counted.
    MakeWorld(SCALE, 60);
    CInstance* ground = Make(PHY_GROUND, 320, 400);
    BindBox(ground, 300, 10, 0);
    CInstance* ball = Make(PHY_BALL, 320, 380);
    BindBox(ball, 10, 10, 1);
    Step(10, 30);
    int32_t points = 0;
    onHit = [&](CInstance* self, CInstance*) {
        if (self == ball) points = static_cast<int32_t>(Variable(ball, "phy_collision_points").Real());
    };
    log.clear();
    Step(1, 30);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(points, 4);
}

TEST_F(PhysicsTest, SensorRaisesEventsOnceWhenTheOverlapBegins) {
    MakeWorld(SCALE, 60);
    CInstance* ground = Make(PHY_GROUND, 320, 200);
    const Held f(BoxFixture(100, 100, 0));
    Call("physics_fixture_set_sensor", {f, Held(1)});
    Call("physics_fixture_bind", {f, Id(ground)});
    CInstance* ball = Make(PHY_BALL, 320, 50);
    BindBox(ball, 5, 5, 1);
    int32_t points = -1;
    onHit = [&](CInstance* self, CInstance*) {
        if (self == ball) points = static_cast<int32_t>(Variable(ball, "phy_collision_points").Real());
    };
    Step(60);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(points, 0);
}

TEST_F(PhysicsTest, BodyDestroyedInItsOwnEventRaisesNoMore) {
    MakeWorld(SCALE, 60);
    CInstance* ground = Make(PHY_GROUND, 320, 400);
    BindBox(ground, 300, 10, 0);
    std::vector<CInstance*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(Make(PHY_BALL, 200.0f + 60 * i, 380));
        BindBox(balls.back(), 10, 10, 1);
    }
    Step(20);
    // Each ball's event destroys every ball's body: the entries still
    // stacked raise nothing, the entry being handled runs its second event.
    onHit = [&](CInstance* self, CInstance*) {
        if (self->objectIndex != PHY_BALL) return;
        for (CInstance* b : balls) {
            delete b->physics;
            b->physics = nullptr;
        }
        (void)Variable(self, "phy_collision_points");
    };
    log.clear();
    Step(1);
    EXPECT_EQ(log.size(), 2u);
    Step(5);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhysicsTest, DestroyingTheWorldFreesItsBodiesAndJoints) {
    MakeWorld(SCALE, 60);
    CInstance* a = Make(PHY_LONER, 10, 10);
    CInstance* b = Make(PHY_LONER, 50, 10);
    BindBox(a, 4, 4, 1);
    BindBox(b, 4, 4, 1);
    const double joint = Real("physics_joint_distance_create",
                              {Id(a), Id(b), Held(10), Held(10), Held(50), Held(10), Held(0)});
    ASSERT_GT(joint, 0);
    delete room.physicsWorld;
    room.physicsWorld = nullptr;
    EXPECT_EQ(a->physics, nullptr);
    EXPECT_EQ(b->physics, nullptr);
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(joint)), nullptr);
}

TEST_F(PhysicsTest, GravityWakesSleepingBodiesOnlyWhenNotZero) {
    CPhysicsWorld* w = MakeWorld(SCALE, 60);
    CInstance* inst = Make(PHY_LONER, 10, 10);
    BindBox(inst, 4, 4, 1);
    BodyOf(inst)->SetAwake(false);
    Call("physics_world_gravity", {Held(0), Held(0)});
    EXPECT_FALSE(BodyOf(inst)->IsAwake());
    Call("physics_world_gravity", {Held(0), Held(5)});
    EXPECT_TRUE(BodyOf(inst)->IsAwake());
    EXPECT_EQ(w->world->GetGravity().y, 5);
}

TEST_F(PhysicsTest, WorldCreateKeepsGravityAndBodies) {
    CPhysicsWorld* w = MakeWorld(SCALE, 60);
    CInstance* inst = Make(PHY_LONER, 10, 10);
    BindBox(inst, 4, 4, 1);
    w->SetGravity(0, 20);
    room.speed = 30;
    Call("physics_world_create", {Held(0.5)});
    EXPECT_EQ(room.physicsWorld, w);
    EXPECT_FLOAT_EQ(w->pixelToMetreScale, 0.5f);
    EXPECT_EQ(w->updateSpeed, 30);
    EXPECT_EQ(w->world->GetGravity().y, 20);
    EXPECT_NEAR(BodyOf(inst)->GetPosition().x, 1.0f, 1e-6);
}

TEST_F(PhysicsTest, CopiedWorldHasTheSettingsAndNothingElse) {
    CPhysicsWorld* w = MakeWorld(SCALE, 45);
    w->iterations = 4;
    w->SetGravity(1, 2);
    BindBox(Make(PHY_LONER, 10, 10), 4, 4, 1);
    w->paused = 1;
    CPhysicsWorld copy(*w);
    EXPECT_EQ(copy.updateSpeed, 45);
    EXPECT_EQ(copy.iterations, 4);
    EXPECT_FLOAT_EQ(copy.pixelToMetreScale, SCALE);
    EXPECT_EQ(copy.world->GetGravity(), b2Vec2(1, 2));
    EXPECT_EQ(copy.world->GetBodyCount(), 0);
    EXPECT_EQ(copy.paused, 0);
}
