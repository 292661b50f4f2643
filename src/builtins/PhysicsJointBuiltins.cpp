// The joint built-ins: creation of every joint kind between the bodies of
// two instances, values by selector, motors and deletion by id.
#include <cstdio>

#include "builtins/BuiltinArgs.h"
#include "builtins/PhysicsFamily.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
constexpr const char* NO_JOINT = "A joint does not exist";

void Report(const char* message) {
    Vm_ReportError(message, false);
}

// -1 self, -2 other, an id that instance, anything else the first instance
// of that object.
CInstance* Resolve(int32_t ref, CInstance* self, CInstance* other) {
    if (ref == TARGET_SELF) return self;
    if (ref == TARGET_OTHER) return other;
    if (ref >= INSTANCE_ID_FIRST) return Instance_FindById(ref);
    const CObject* object = Object_FindByIndex(ref);
    const ObjectInstanceNode* first = object ? object->instances.first : nullptr;
    return first ? first->instance : nullptr;
}

// The two physics objects of a creation built-in, after its checks in
// their order; null (with the result left at -1) when one fails.
struct JointParties {
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
    CPhysicsWorld* world = nullptr;
};
bool Parties(const char* name, CInstance* self, CInstance* other, int32_t argc, RValue* args,
             JointParties* out, bool needsWorld = true) {
    char message[256];
    CInstance* first = Resolve(ArgInt(args, argc, 0), self, other);
    if (!first) {
        std::snprintf(message, sizeof message, "Unable to find instance: %d", ArgInt(args, argc, 0));
        Report(message);
        return false;
    }
    CInstance* second = Resolve(ArgInt(args, argc, 1), self, other);
    if (!second) {
        std::snprintf(message, sizeof message, "Unable to find instance: %d", ArgInt(args, argc, 1));
        Report(message);
        return false;
    }
    out->world = PhysicsWorld_Current();
    if (!first->physics || !second->physics) {
        if (!out->world) {
            Report(PHYSICS_NO_WORLD);
        } else {
            std::snprintf(message, sizeof message,
                          "%s: An instance does not have an associated physics representation", name);
            Report(message);
        }
        return false;
    }
    if (needsWorld && !out->world) {
        Report(PHYSICS_NO_WORLD);
        return false;
    }
    out->a = first->physics;
    out->b = second->physics;
    return true;
}

// Each creator reads its arguments from the last down to argument 2, so
// that of several mistyped ones the highest-numbered is named.
void F_PhysicsJointDistanceCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                  RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_distance_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 6);
    const float y2 = ArgFloat(args, argc, 5), x2 = ArgFloat(args, argc, 4);
    const float y1 = ArgFloat(args, argc, 3), x1 = ArgFloat(args, argc, 2);
    Result_Real(result, p.world->CreateDistanceJoint(p.a, p.b, x1, y1, x2, y2, collide));
}

void F_PhysicsJointRopeCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_rope_distance_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 7);
    const float maxLength = ArgFloat(args, argc, 6);
    const float y2 = ArgFloat(args, argc, 5), x2 = ArgFloat(args, argc, 4);
    const float y1 = ArgFloat(args, argc, 3), x1 = ArgFloat(args, argc, 2);
    Result_Real(result, p.world->CreateRopeJoint(p.a, p.b, x1, y1, x2, y2, maxLength, collide));
}

void F_PhysicsJointRevoluteCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                  RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_revolute_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 10), enableMotor = ArgBool(args, argc, 9);
    const float motorSpeed = ArgFloat(args, argc, 8), maxTorque = ArgFloat(args, argc, 7);
    const bool enableLimit = ArgBool(args, argc, 6);
    const float upper = ArgFloat(args, argc, 5), lower = ArgFloat(args, argc, 4);
    const float y = ArgFloat(args, argc, 3), x = ArgFloat(args, argc, 2);
    auto radians = [](float degrees) { return static_cast<float>(double(degrees) * PI_SINGLE / 180.0); };
    Result_Real(result,
                p.world->CreateRevoluteJoint(p.a, p.b, x, y, radians(lower), radians(upper), enableLimit,
                                             maxTorque, motorSpeed, enableMotor, collide));
}

void F_PhysicsJointPrismaticCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                   RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_prismatic_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 12), enableMotor = ArgBool(args, argc, 11);
    const float motorSpeed = ArgFloat(args, argc, 10), maxForce = ArgFloat(args, argc, 9);
    const bool enableLimit = ArgBool(args, argc, 8);
    const float upper = ArgFloat(args, argc, 7), lower = ArgFloat(args, argc, 6);
    const float axisY = ArgFloat(args, argc, 5), axisX = ArgFloat(args, argc, 4);
    const float y = ArgFloat(args, argc, 3), x = ArgFloat(args, argc, 2);
    Result_Real(result, p.world->CreatePrismaticJoint(p.a, p.b, x, y, axisX, axisY, lower, upper, enableLimit,
                                                      maxForce, motorSpeed, enableMotor, collide));
}

void F_PhysicsJointPulleyCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_pulley_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 11);
    const float ratio = ArgFloat(args, argc, 10);
    const float ly2 = ArgFloat(args, argc, 9), lx2 = ArgFloat(args, argc, 8);
    const float ly1 = ArgFloat(args, argc, 7), lx1 = ArgFloat(args, argc, 6);
    const float gy2 = ArgFloat(args, argc, 5), gx2 = ArgFloat(args, argc, 4);
    const float gy1 = ArgFloat(args, argc, 3), gx1 = ArgFloat(args, argc, 2);
    Result_Real(result,
                p.world->CreatePulleyJoint(p.a, p.b, gx1, gy1, gx2, gy2, lx1, ly1, lx2, ly2, ratio, collide));
}

void F_PhysicsJointWheelCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                               RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_wheel_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 11);
    const float damping = ArgFloat(args, argc, 10), frequency = ArgFloat(args, argc, 9);
    const float motorSpeed = ArgFloat(args, argc, 8), maxTorque = ArgFloat(args, argc, 7);
    const bool enableMotor = ArgBool(args, argc, 6);
    const float axisY = ArgFloat(args, argc, 5), axisX = ArgFloat(args, argc, 4);
    const float y = ArgFloat(args, argc, 3), x = ArgFloat(args, argc, 2);
    Result_Real(result, p.world->CreateWheelJoint(p.a, p.b, x, y, axisX, axisY, enableMotor, maxTorque,
                                                  motorSpeed, frequency, damping, collide));
}

void F_PhysicsJointWeldCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_weld_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 7);
    const float damping = ArgFloat(args, argc, 6), frequency = ArgFloat(args, argc, 5);
    const float angle = ArgFloat(args, argc, 4);
    const float y = ArgFloat(args, argc, 3), x = ArgFloat(args, argc, 2);
    Result_Real(result, p.world->CreateWeldJoint(p.a, p.b, x, y, angle, frequency, damping, collide));
}

void F_PhysicsJointFrictionCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                  RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    if (!Parties("physics_joint_friction_create", self, other, argc, args, &p)) return;
    const bool collide = ArgBool(args, argc, 6);
    const float maxTorque = ArgFloat(args, argc, 5), maxForce = ArgFloat(args, argc, 4);
    const float y = ArgFloat(args, argc, 3), x = ArgFloat(args, argc, 2);
    Result_Real(result, p.world->CreateFrictionJoint(p.a, p.b, x, y, maxForce, maxTorque, collide));
}

void F_PhysicsJointGearCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    JointParties p;
    // The world is asked for after the two joints.
    if (!Parties("physics_joint_gear_create", self, other, argc, args, &p, false)) return;
    CPhysicsJoint* joint1 = CPhysicsJoint::Find(ArgInt(args, argc, 2));
    CPhysicsJoint* joint2 = joint1 ? CPhysicsJoint::Find(ArgInt(args, argc, 3)) : nullptr;
    if (!joint1 || !joint2) return Report(NO_JOINT);
    if (!p.world) return Report(PHYSICS_NO_WORLD);
    const float ratio = ArgFloat(args, argc, 4);
    Result_Real(result, p.world->CreateGearJoint(p.a, p.b, joint1, joint2, ratio));
}

void F_PhysicsJointEnableMotor(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsJoint* joint = CPhysicsJoint::Find(ArgInt(args, argc, 0));
    if (!joint) return Report(NO_JOINT);
    joint->EnableMotor(ArgBool(args, argc, 1));
}

void F_PhysicsJointGetValue(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    CPhysicsJoint* joint = CPhysicsJoint::Find(ArgInt(args, argc, 0));
    if (!joint) return Report(NO_JOINT);
    Result_Real(result, joint->GetValue(ArgInt(args, argc, 1)));
}

void F_PhysicsJointSetValue(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsJoint* joint = CPhysicsJoint::Find(ArgInt(args, argc, 0));
    if (!joint) return Report(NO_JOINT);
    const float value = ArgFloat(args, argc, 2);
    joint->SetValue(ArgInt(args, argc, 1), value);
}

void F_PhysicsJointDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* world = PhysicsWorld_Current();
    if (!world) return Report(PHYSICS_NO_WORLD);
    world->DeleteJoint(ArgInt(args, argc, 0));
}
}  // namespace

void PhysicsJointBuiltins_Register() {
    Builtin_AddFunction("physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7, 1);
    Builtin_AddFunction("physics_joint_rope_create", F_PhysicsJointRopeCreate, 8, 1);
    Builtin_AddFunction("physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11, 1);
    Builtin_AddFunction("physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13, 1);
    Builtin_AddFunction("physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12, 1);
    Builtin_AddFunction("physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12, 1);
    Builtin_AddFunction("physics_joint_gear_create", F_PhysicsJointGearCreate, 5, 1);
    Builtin_AddFunction("physics_joint_weld_create", F_PhysicsJointWeldCreate, 8, 1);
    Builtin_AddFunction("physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7, 0);
    Builtin_AddFunction("physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2, 1);
    Builtin_AddFunction("physics_joint_get_value", F_PhysicsJointGetValue, 2, 1);
    Builtin_AddFunction("physics_joint_set_value", F_PhysicsJointSetValue, 3, 1);
    Builtin_AddFunction("physics_joint_delete", F_PhysicsJointDelete, 1, 1);
}
