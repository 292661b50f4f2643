// Joints through their built-ins: creation of every kind, values by
// selector, motors, deletion and the reports.
#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsTest.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "vm/Instance.h"

namespace {
constexpr const char* NO_WORLD = "The current room does not have a physics world representation";

class PhysicsJoints : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeWorld(0.1f, 60);
        a = Make(PHY_LONER, 100, 100);
        b = Make(PHY_LONER, 200, 100);
        BindBox(a, 10, 10, 1);
        BindBox(b, 10, 10, 1);
    }
    double Revolute(float lower, float upper) {
        return Real("physics_joint_revolute_create",
                    {Id(a), Id(b), Held(150), Held(100), Held(lower), Held(upper), Held(1), Held(10), Held(0),
                     Held(0), Held(0)});
    }
    double Distance() {
        return Real("physics_joint_distance_create",
                    {Id(a), Id(b), Held(100), Held(100), Held(200), Held(100), Held(0)});
    }
    double Value(double joint, int selector) {
        return Real("physics_joint_get_value", {Held(joint), Held(selector)});
    }
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};
}  // namespace

TEST_F(PhysicsJoints, IdsCountUpAcrossWorldsAndAreNeverReused) {
    const double first = Distance();
    EXPECT_GT(first, 0);
    const double second = Distance();
    EXPECT_EQ(second, first + 1);
    Call("physics_joint_delete", {Held(second)});
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(second)), nullptr);
    EXPECT_EQ(Distance(), first + 2);
    errors.Clear();
    Call("physics_joint_delete", {Held(second)});  // again: silent
    EXPECT_TRUE(errors.Messages().empty());
    // Ids that share a bucket of the table are both found.
    EXPECT_NE(CPhysicsJoint::Find(static_cast<int32_t>(first)), nullptr);
}

TEST_F(PhysicsJoints, EveryKindIsMadeAndReadsBack) {
    const double distance = Distance();
    EXPECT_NEAR(Value(distance, 15), 100, 1e-3);  // phy_joint_length_1, room units
    const double rope = Real("physics_joint_rope_create",
                             {Id(a), Id(b), Held(100), Held(100), Held(200), Held(100), Held(100), Held(0)});
    EXPECT_NEAR(Value(rope, 22), 100, 1e-3);
    const double revolute = Revolute(-30, 60);
    EXPECT_NEAR(Value(revolute, 19), -30, 1e-3);
    EXPECT_NEAR(Value(revolute, 20), 60, 1e-3);
    EXPECT_EQ(Value(revolute, 21), 1);
    const double prismatic = Real("physics_joint_prismatic_create",
                                  {Id(a), Id(b), Held(150), Held(100), Held(1), Held(0), Held(-10), Held(10),
                                   Held(1), Held(5), Held(2), Held(1), Held(0)});
    EXPECT_EQ(Value(prismatic, 7), 2);
    EXPECT_EQ(Value(prismatic, 14), 5);
    EXPECT_EQ(Value(prismatic, 8), 0);  // no angle for a prismatic joint
    const double pulley =
        Real("physics_joint_pulley_create", {Id(a), Id(b), Held(100), Held(0), Held(200), Held(0), Held(0),
                                             Held(0), Held(0), Held(0), Held(1), Held(0)});
    EXPECT_NEAR(Value(pulley, 15), 100, 1e-3);
    EXPECT_NEAR(Value(pulley, 16), 100, 1e-3);
    const double wheel =
        Real("physics_joint_wheel_create", {Id(a), Id(b), Held(200), Held(100), Held(0), Held(1), Held(1),
                                            Held(3), Held(4), Held(2), Held(0.5), Held(0)});
    EXPECT_EQ(Value(wheel, 18), 2);
    EXPECT_EQ(Value(wheel, 17), 0.5);
    EXPECT_EQ(Value(wheel, 10), 3);
    const double weld = Real("physics_joint_weld_create",
                             {Id(a), Id(b), Held(150), Held(100), Held(90), Held(0), Held(0), Held(0)});
    EXPECT_NEAR(Value(weld, 8), -1.5708, 1e-4);
    const double friction = Real("physics_joint_friction_create",
                                 {Id(a), Id(b), Held(150), Held(100), Held(3), Held(4), Held(0)});
    EXPECT_EQ(Value(friction, 24), 3);
    EXPECT_EQ(Value(friction, 23), 4);
    for (double j : {distance, rope, revolute, prismatic, pulley, wheel, weld, friction}) {
        EXPECT_GT(j, 0);
        EXPECT_EQ(Value(j, 25), 0);
        EXPECT_EQ(Value(j, -1), 0);
    }
    Step(30);
    EXPECT_TRUE(a->physics->body->GetPosition().IsValid());
}

TEST_F(PhysicsJoints, ValuesWrittenBySelector) {
    const double distance = Distance();
    const double length = Value(distance, 15);
    Call("physics_joint_set_value", {Held(distance), Held(15), Held(length)});
    EXPECT_NEAR(Value(distance, 15), length / 0.1, 1e-2 * length);  // stored as metres
    const double revolute = Revolute(-45, 45);
    Call("physics_joint_set_value", {Held(revolute), Held(21), Held(0.5)});
    EXPECT_EQ(Value(revolute, 21), 0);
    Call("physics_joint_set_value", {Held(revolute), Held(21), Held(0.51)});
    EXPECT_EQ(Value(revolute, 21), 1);
    Call("physics_joint_set_value", {Held(revolute), Held(8), Held(3)});  // read-only
    Call("physics_joint_set_value", {Held(revolute), Held(7), Held(1.5)});
    EXPECT_EQ(Value(revolute, 7), 1.5);
    Call("physics_joint_enable_motor", {Held(revolute), Held(1)});
    EXPECT_TRUE(static_cast<b2RevoluteJoint*>(CPhysicsJoint::Find(static_cast<int32_t>(revolute))->joint)
                    ->IsMotorEnabled());
    // A lower limit above the upper one is refused, not handed on.
    Call("physics_joint_set_value", {Held(revolute), Held(19), Held(90)});
    EXPECT_NEAR(Value(revolute, 19), -45, 1e-3);
    // Not a number is read as 0 by the argument getter.
    Call("physics_joint_set_value", {Held(revolute), Held(7), Held(std::nan(""))});
    EXPECT_EQ(Value(revolute, 7), 0);
}

TEST_F(PhysicsJoints, GearJointsCoupleRevoluteAndPrismaticOnly) {
    const double r1 = Revolute(-10, 10);
    CInstance* c = Make(PHY_LONER, 300, 100);
    BindBox(c, 10, 10, 1);
    const double r2 = Real(
        "physics_joint_revolute_create",
        {Id(b), Id(c), Held(250), Held(100), Held(0), Held(0), Held(0), Held(0), Held(0), Held(0), Held(0)});
    const double distance = Distance();
    EXPECT_EQ(Real("physics_joint_gear_create", {Id(a), Id(c), Held(r1), Held(distance), Held(1)}), -1);
    const double gear = Real("physics_joint_gear_create", {Id(a), Id(c), Held(r1), Held(r2), Held(1)});
    EXPECT_EQ(gear, distance + 1);
    Step(10);
    // Deleting a coupled joint takes its gear with it.
    Call("physics_joint_delete", {Held(r1)});
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(gear)), nullptr);
    Step(10);
    errors.Clear();
    EXPECT_EQ(Real("physics_joint_gear_create", {Id(a), Id(c), Held(r1), Held(r2), Held(1)}), -1);
    EXPECT_EQ(errors.Only(), "A joint does not exist");
}

TEST_F(PhysicsJoints, InstanceReferencesAndReports) {
    errors.Clear();
    const double selfOther =
        Real("physics_joint_distance_create",
             {Held(-1), Held(-2), Held(100), Held(100), Held(200), Held(100), Held(0)}, a, b);
    ASSERT_GT(selfOther, 0);
    b2Joint* joint = CPhysicsJoint::Find(static_cast<int32_t>(selfOther))->joint;
    EXPECT_EQ(joint->GetBodyA(), a->physics->body);
    EXPECT_EQ(joint->GetBodyB(), b->physics->body);
    EXPECT_EQ(Real("physics_joint_distance_create",
                   {Held(PHY_BALL), Held(123456), Held(0), Held(0), Held(0), Held(0), Held(0)}),
              -1);
    EXPECT_EQ(errors.Only(), "Unable to find instance: 0");
    errors.Clear();
    CInstance* bare = Make(PHY_BALL, 0, 0);
    Call("physics_joint_rope_create",
         {Id(a), Id(bare), Held(0), Held(0), Held(0), Held(0), Held(10), Held(0)});
    EXPECT_EQ(errors.Only(),
              "physics_rope_distance_create: An instance does not have an associated physics "
              "representation");
    errors.Clear();
    Call("physics_joint_weld_create", {Id(a), Id(a), Held(0), Held(0), Held(0), Held(0), Held(0), Held(0)});
    EXPECT_EQ(Real("physics_joint_get_value", {Held(987654), Held(0)}), 0);
    EXPECT_EQ(errors.Only(), "A joint does not exist");
    CPhysicsWorld* w = room.physicsWorld;
    room.physicsWorld = nullptr;
    errors.Clear();
    Call("physics_joint_distance_create", {Id(a), Id(bare), Held(0), Held(0), Held(0), Held(0), Held(0)});
    Call("physics_joint_delete", {Held(1)});
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{NO_WORLD, NO_WORLD}));
    room.physicsWorld = w;
}

TEST_F(PhysicsJoints, DestroyingABodyDeletesItsJoints) {
    const double revolute = Revolute(0, 0);
    const double distance = Distance();
    delete a->physics;
    a->physics = nullptr;
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(revolute)), nullptr);
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(distance)), nullptr);
    Step(5);
}
