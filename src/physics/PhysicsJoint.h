// Joint records: {world, library joint, id} in one process-wide table keyed
// by id. Ids start at 1, keep growing across rooms and worlds, and are never
// handed out again. Every library joint of a world has exactly one record,
// and every record's joint is alive: whoever destroys a body or a world
// deletes its joints through this table first.
#pragma once

#include <cstdint>

class b2Joint;
struct b2JointDef;
struct CPhysicsWorld;

// The joint kinds by their script-visible numbers. A rope is the library's
// distance joint held to a maximum length.
enum PhysicsJointKind : int32_t {
    JOINT_REVOLUTE = 1,
    JOINT_PRISMATIC = 2,
    JOINT_DISTANCE = 3,
    JOINT_PULLEY = 4,
    JOINT_GEAR = 6,
    JOINT_WHEEL = 7,
    JOINT_WELD = 8,
    JOINT_FRICTION = 9,
    JOINT_ROPE = 10,
};

struct CPhysicsJoint {
    CPhysicsWorld* world;
    b2Joint* joint;
    int32_t id;
    PhysicsJointKind kind;
    // The spring of a distance, wheel or weld joint as the script gave it;
    // the library keeps it as a stiffness and a damping made from it and the
    // bodies' masses.
    float frequency;
    float dampingRatio;

    static CPhysicsJoint* Create(CPhysicsWorld* world, const b2JointDef* def, PhysicsJointKind kind);
    static CPhysicsJoint* Find(int32_t id);
    static CPhysicsJoint* FindByJoint(const b2Joint* joint);
    // Deletes the joint in the world that made it; gear joints that couple
    // it go first (the library leaves them pointing at a destroyed joint).
    static bool Delete(CPhysicsWorld* world, int32_t id);

    void EnableMotor(bool flag);
    float GetValue(int32_t selector) const;
    void SetValue(int32_t selector, float value);
    // Gives the library the spring for the stored frequency and ratio.
    void ApplySpring();
};
