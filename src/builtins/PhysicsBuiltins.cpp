// The physics built-ins of the world, fixture descriptions, bodies and
// debug drawing, and the registration of the whole physics family.
//
// Every one works on the current room's world. A failed check is reported
// through the non-fatal error report and the built-in then does nothing
// more; the fatal errors come from the operations underneath (a binding
// without a shape, a polygon the library cannot make).
#include <box2d/b2_fixture.h>

#include "builtins/BuiltinArgs.h"
#include "builtins/PhysicsFamily.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsServices.h"
#include "physics/PhysicsWorld.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr const char* NO_ROOM = "No room is available to create a physics world for";
constexpr const char* NO_FIXTURE = "The physics fixture does not exist";
constexpr const char* NO_BODY = "The instance does not have an associated physics representation";
constexpr const char* NO_BIND_WORLD = "Cannot bind a fixture if no physics world exists for the current room";
constexpr const char* BAD_POINT =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";

void Report(const char* message) {
    Vm_ReportError(message, false);
}

float Metres(float pixels, const CPhysicsWorld* w) {
    return static_cast<float>(double(pixels) * w->pixelToMetreScale);
}
float Radians(float degrees) {
    return static_cast<float>(double(degrees) * PI_SINGLE / 180.0);
}

bool Live(const CInstance* inst) {
    return inst && !inst->marked && !inst->deactivated;
}

// The world of the current room for the world built-ins: none reports
// whether the room or its world is missing.
CPhysicsWorld* SettingsWorld() {
    if (!g_CurrentRoom) {
        Report(NO_ROOM);
        return nullptr;
    }
    if (!g_CurrentRoom->physicsWorld) Report(PHYSICS_NO_WORLD);
    return g_CurrentRoom->physicsWorld;
}

// The room world, reported when missing.
CPhysicsWorld* RoomWorld() {
    CPhysicsWorld* w = PhysicsWorld_Current();
    if (!w) Report(PHYSICS_NO_WORLD);
    return w;
}

// ------------------------------------------------------------------ world
void F_PhysicsWorldCreate(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!g_CurrentRoom) return Report(NO_ROOM);
    const float scale = ArgFloat(args, argc, 0);
    const int32_t speed = Physics_StepsPerSecond();
    if (CPhysicsWorld* w = g_CurrentRoom->physicsWorld) {
        w->pixelToMetreScale = scale;
        w->updateSpeed = speed;
        return;
    }
    g_CurrentRoom->physicsWorld = new CPhysicsWorld(scale, speed);
}

void F_PhysicsWorldGravity(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = SettingsWorld()) w->SetGravity(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}

void F_PhysicsWorldUpdateSpeed(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = SettingsWorld()) w->updateSpeed = ArgInt(args, argc, 0);
}

void F_PhysicsWorldUpdateIterations(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = SettingsWorld()) w->iterations = ArgInt(args, argc, 0);
}

void F_PhysicsPauseEnable(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = PhysicsWorld_Current();
    if (!w)
        return Report("physics_pause_enable() The current room does not have a physics world representation");
    w->paused = ArgBool(args, argc, 0) ? 1 : 0;
}

void F_PhysicsWorldDrawDebug(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = RoomWorld()) w->DrawDebug(ArgUInt(args, argc, 0) & 0xFF);
}

void F_PhysicsDrawDebug(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    CPhysicsWorld* w = RoomWorld();
    if (!w || !self || !self->physics) return;
    self->physics->DebugDraw(w->MetresToPixels());
}

// ------------------------------------------------------- fixture descriptions
// The description named by argument 0, reported when missing; with
// `needsWorld` also the room world, reported when missing.
CPhysicsFixture* Description(const RValue* args, int32_t argc, bool needsWorld, CPhysicsWorld** world) {
    CPhysicsFixture* f = PhysicsFixture_Find(ArgInt(args, argc, 0));
    if (!f) {
        Report(NO_FIXTURE);
        return nullptr;
    }
    if (needsWorld && !(*world = RoomWorld())) return nullptr;
    return f;
}

void F_PhysicsFixtureCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Result_Real(result, PhysicsFixture_Create()->id);
}

void F_PhysicsFixtureDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    PhysicsFixture_Delete(ArgInt(args, argc, 0));
}

void F_PhysicsFixtureSetKinematic(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, false, &w)) f->kinematic = 1;
}

void F_PhysicsFixtureSetAwake(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, false, &w)) f->awake = ArgBool(args, argc, 1) ? 1 : 0;
}

// The float settings of a description, by what they write.
enum FixtureValue { LINEAR_DAMPING, ANGULAR_DAMPING, DENSITY, RESTITUTION, FRICTION };
template <FixtureValue What>
void F_PhysicsFixtureSetValue(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsFixture* f = Description(args, argc, false, &w);
    if (!f) return;
    const float v = ArgFloat(args, argc, 1);
    switch (What) {
        case LINEAR_DAMPING:
            f->linearDamping = v;
            break;
        case ANGULAR_DAMPING:
            f->angularDamping = v;
            break;
        case DENSITY:
            f->def->density = v;
            break;
        case RESTITUTION:
            f->def->restitution = v;
            break;
        case FRICTION:
            f->def->friction = v;
            break;
    }
}

void F_PhysicsFixtureSetCollisionGroup(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, false, &w))
        f->def->filter.groupIndex =
            static_cast<int16_t>(static_cast<uint16_t>(ArgInt(args, argc, 1) & 0xFFFF));
}

void F_PhysicsFixtureSetSensor(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, false, &w)) f->def->isSensor = ArgBool(args, argc, 1);
}

void F_PhysicsFixtureSetPolygonShape(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, false, &w)) f->SetPolygonShape();
}

void F_PhysicsFixtureSetChainShape(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, false, &w)) f->SetChainShape(ArgBool(args, argc, 1));
}

void F_PhysicsFixtureSetCircleShape(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, true, &w))
        f->SetCircleShape(Metres(ArgFloat(args, argc, 1), w));
}

void F_PhysicsFixtureSetBoxShape(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* f = Description(args, argc, true, &w))
        f->SetBoxShape(Metres(ArgFloat(args, argc, 1), w), Metres(ArgFloat(args, argc, 2), w));
}

void F_PhysicsFixtureSetEdgeShape(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsFixture* f = Description(args, argc, true, &w);
    if (!f) return;
    f->SetEdgeShape(Metres(ArgFloat(args, argc, 1), w), Metres(ArgFloat(args, argc, 2), w),
                    Metres(ArgFloat(args, argc, 3), w), Metres(ArgFloat(args, argc, 4), w));
}

void F_PhysicsFixtureAddPoint(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsFixture* f = Description(args, argc, true, &w);
    if (f && !f->AddPoint(Metres(ArgFloat(args, argc, 1), w), Metres(ArgFloat(args, argc, 2), w)))
        Report(BAD_POINT);
}

// Binds the description to every live instance of the target; the fixture
// index of the last one bound, -1 when none was.
int32_t PhysicsFixture_BindToTarget(int32_t id, CInstance* self, CInstance* other, int32_t target,
                                    float offsetX, float offsetY) {
    CPhysicsFixture* f = PhysicsFixture_Find(id);
    if (!f) {
        Report(NO_FIXTURE);
        return -1;
    }
    CPhysicsWorld* w = PhysicsWorld_Current();
    if (!w) {
        Report(NO_BIND_WORLD);
        return -1;
    }
    int32_t result = -1;
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current())
        if (Live(inst)) result = w->BindFixture(f, inst, offsetX, offsetY);
    return result;
}

void F_PhysicsFixtureBind(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result,
                PhysicsFixture_BindToTarget(ArgInt(args, argc, 0), self, other, ArgInt(args, argc, 1), 0, 0));
}

void F_PhysicsFixtureBindExt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, PhysicsFixture_BindToTarget(ArgInt(args, argc, 0), self, other, ArgInt(args, argc, 1),
                                                    ArgFloat(args, argc, 2), ArgFloat(args, argc, 3)));
}

// ------------------------------------------------------------------ bodies
// The calling instance's physics object, reported when missing; with
// `needsWorld` also the room world.
CPhysicsObject* Body(CInstance* self, bool needsWorld, CPhysicsWorld** world) {
    if (!self || !self->physics) {
        Report(NO_BODY);
        return nullptr;
    }
    if (needsWorld && !(*world = RoomWorld())) return nullptr;
    return self->physics;
}

enum BodyPush { FORCE, IMPULSE, LOCAL_FORCE, LOCAL_IMPULSE };
template <BodyPush What>
void F_PhysicsApply(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsObject* p = Body(self, true, &w);
    if (!p) return;
    const float x = Metres(ArgFloat(args, argc, 0), w), y = Metres(ArgFloat(args, argc, 1), w);
    const float ax = ArgFloat(args, argc, 2), ay = ArgFloat(args, argc, 3);
    switch (What) {
        case FORCE:
            p->ApplyForce(x, y, ax, ay);
            break;
        case IMPULSE:
            p->ApplyImpulse(x, y, ax, ay);
            break;
        case LOCAL_FORCE:
            p->ApplyLocalForce(x, y, ax, ay);
            break;
        case LOCAL_IMPULSE:
            p->ApplyLocalImpulse(x, y, ax, ay);
            break;
    }
}

void F_PhysicsApplyTorque(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsObject* p = Body(self, false, &w)) p->ApplyTorque(ArgFloat(args, argc, 0));
}

void F_PhysicsApplyAngularImpulse(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    if (CPhysicsObject* p = Body(self, true, &w)) p->ApplyAngularImpulse(ArgFloat(args, argc, 0));
}

void F_PhysicsMassProperties(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsObject* p = Body(self, true, &w);
    if (!p) return;
    p->SetMassProperties(ArgFloat(args, argc, 0), Metres(ArgFloat(args, argc, 1), w),
                         Metres(ArgFloat(args, argc, 2), w), ArgFloat(args, argc, 3));
}

// Bound fixtures by index: getters answer -1 and setters 0 when the
// instance has no body; 0 / nothing for an index with no fixture.
enum FixtureProperty { P_FRICTION, P_DENSITY, P_RESTITUTION };
template <FixtureProperty What>
void F_PhysicsGet(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    if (!self || !self->physics) return Report(NO_BODY);
    const int32_t index = ArgInt(args, argc, 0);
    const CPhysicsObject* p = self->physics;
    Result_Real(result, What == P_FRICTION  ? p->GetFriction(index)
                        : What == P_DENSITY ? p->GetDensity(index)
                                            : p->GetRestitution(index));
}

template <FixtureProperty What>
void F_PhysicsSet(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    if (!self || !self->physics) return Report(NO_BODY);
    const int32_t index = ArgInt(args, argc, 0);
    const float v = ArgFloat(args, argc, 1);
    CPhysicsObject* p = self->physics;
    if (What == P_FRICTION) p->SetFriction(index, v);
    if (What == P_DENSITY) p->SetDensity(index, v);
    if (What == P_RESTITUTION) p->SetRestitution(index, v);
}

void F_PhysicsRemoveFixture(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    if (!PhysicsWorld_Current()) return Report(NO_BIND_WORLD);
    const int32_t target = ArgInt(args, argc, 0), index = ArgInt(args, argc, 1);
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current())
        if (Live(inst) && inst->physics) Result_Real(result, inst->physics->RemoveFixture(index) ? 1 : 0);
}

void F_PhysicsTestOverlap(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    if (!self || !self->physics) return Report(NO_BODY);
    int32_t target = ArgInt(args, argc, 3);
    if (target == TARGET_SELF) target = self->id;
    CPhysicsWorld* w = RoomWorld();
    if (!w) return;
    const float x = Metres(ArgFloat(args, argc, 0), w), y = Metres(ArgFloat(args, argc, 1), w);
    const float angle = Radians(ArgFloat(args, argc, 2));
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current()) {
        if (Live(inst) && w->TestOverlap(self, inst, x, y, angle)) {
            Result_Real(result, 1);
            return;
        }
    }
}

void PhysicsWorldBuiltins_Register() {
    Builtin_AddFunction("physics_world_create", F_PhysicsWorldCreate, 1, 1);
    Builtin_AddFunction("physics_world_gravity", F_PhysicsWorldGravity, 2, 1);
    Builtin_AddFunction("physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1, 1);
    Builtin_AddFunction("physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1, 1);
    Builtin_AddFunction("physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1, 1);
    Builtin_AddFunction("physics_pause_enable", F_PhysicsPauseEnable, 1, 1);
    Builtin_AddFunction("physics_fixture_create", F_PhysicsFixtureCreate, 0, 1);
    Builtin_AddFunction("physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1, 1);
    Builtin_AddFunction("physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2, 1);
    Builtin_AddFunction("physics_fixture_set_density", F_PhysicsFixtureSetValue<DENSITY>, 2, 1);
    Builtin_AddFunction("physics_fixture_set_restitution", F_PhysicsFixtureSetValue<RESTITUTION>, 2, 1);
    Builtin_AddFunction("physics_fixture_set_friction", F_PhysicsFixtureSetValue<FRICTION>, 2, 1);
    Builtin_AddFunction("physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2, 1);
    Builtin_AddFunction("physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2, 1);
    Builtin_AddFunction("physics_fixture_set_linear_damping", F_PhysicsFixtureSetValue<LINEAR_DAMPING>, 2, 1);
    Builtin_AddFunction("physics_fixture_set_angular_damping", F_PhysicsFixtureSetValue<ANGULAR_DAMPING>, 2,
                        1);
    Builtin_AddFunction("physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2, 1);
    Builtin_AddFunction("physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3, 1);
    Builtin_AddFunction("physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5, 1);
    Builtin_AddFunction("physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1, 1);
    Builtin_AddFunction("physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2, 1);
    Builtin_AddFunction("physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3, 1);
    Builtin_AddFunction("physics_fixture_bind", F_PhysicsFixtureBind, 2, 1);
    Builtin_AddFunction("physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4, 1);
    Builtin_AddFunction("physics_fixture_delete", F_PhysicsFixtureDelete, 1, 1);
    Builtin_AddFunction("physics_apply_force", F_PhysicsApply<FORCE>, 4, 1);
    Builtin_AddFunction("physics_apply_impulse", F_PhysicsApply<IMPULSE>, 4, 1);
    Builtin_AddFunction("physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1, 1);
    Builtin_AddFunction("physics_apply_local_force", F_PhysicsApply<LOCAL_FORCE>, 4, 1);
    Builtin_AddFunction("physics_apply_local_impulse", F_PhysicsApply<LOCAL_IMPULSE>, 4, 1);
    Builtin_AddFunction("physics_apply_torque", F_PhysicsApplyTorque, 1, 1);
    Builtin_AddFunction("physics_mass_properties", F_PhysicsMassProperties, 4, 1);
    Builtin_AddFunction("physics_draw_debug", F_PhysicsDrawDebug, 0, 1);
    Builtin_AddFunction("physics_test_overlap", F_PhysicsTestOverlap, 4, 1);
    Builtin_AddFunction("physics_remove_fixture", F_PhysicsRemoveFixture, 2, 1);
    Builtin_AddFunction("physics_get_friction", F_PhysicsGet<P_FRICTION>, 1, 1);
    Builtin_AddFunction("physics_get_density", F_PhysicsGet<P_DENSITY>, 1, 1);
    Builtin_AddFunction("physics_get_restitution", F_PhysicsGet<P_RESTITUTION>, 1, 1);
    Builtin_AddFunction("physics_set_friction", F_PhysicsSet<P_FRICTION>, 2, 1);
    Builtin_AddFunction("physics_set_density", F_PhysicsSet<P_DENSITY>, 2, 1);
    Builtin_AddFunction("physics_set_restitution", F_PhysicsSet<P_RESTITUTION>, 2, 1);
}
}  // namespace

void Physics_RegisterBuiltins() {
    PhysicsWorldBuiltins_Register();
    PhysicsJointBuiltins_Register();
    PhysicsParticleBuiltins_Register();
}
