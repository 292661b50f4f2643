#include "physics/PhysicsServices.h"

#include <box2d/box2d.h>

#include "core/NumberCast.h"
#include "physics/PhysicsChecks.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
bool WorldScale(CRoom* room, float* scale) {
    if (!room || !room->physicsWorld) return false;
    *scale = room->physicsWorld->pixelToMetreScale;
    return true;
}

bool BodyState(CPhysicsObject* object, PhysicsBodyState* out) {
    const b2Body* b = object ? object->body : nullptr;
    if (!b) return false;
    b2MassData mass;
    b->GetMassData(&mass);
    const b2Vec2 local = b->GetLocalCenter(), centre = b->GetWorldCenter();
    out->angle = b->GetAngle();
    out->angularVelocity = b->GetAngularVelocity();
    out->x = b->GetPosition().x;
    out->y = b->GetPosition().y;
    out->vx = b->GetLinearVelocity().x;
    out->vy = b->GetLinearVelocity().y;
    out->angularDamping = b->GetAngularDamping();
    out->linearDamping = b->GetLinearDamping();
    out->mass = b->GetMass();
    // The library reports the inertia about the body origin; the table
    // keeps it about the centre of mass.
    out->inertia = b->GetInertia() - b->GetMass() * b2Dot(local, local);
    out->localCentreX = local.x;
    out->localCentreY = local.y;
    out->worldCentreX = centre.x;
    out->worldCentreY = centre.y;
    out->previousX = object->previousX;
    out->previousY = object->previousY;
    out->type = b->GetType() == b2_dynamicBody ? 2 : b->GetType() == b2_kinematicBody ? 1 : 0;
    out->bullet = b->IsBullet();
    out->fixedRotation = b->IsFixedRotation();
    out->active = b->IsEnabled();
    out->awake = b->IsAwake();
    return true;
}

void SetBody(CPhysicsObject* object, CInstance*, PhysicsSetting setting, float a, float) {
    b2Body* b = object ? object->body : nullptr;
    if (!b) return;
    switch (setting) {
        case PHYSICS_ROTATION:
            object->SetRotation(a);
            break;
        case PHYSICS_ANGULAR_VELOCITY:
            object->SetAngularVelocity(a);
            break;
        case PHYSICS_POSITION_X:
            object->SetPosition(a, b->GetPosition().y);
            break;
        case PHYSICS_POSITION_Y:
            object->SetPosition(b->GetPosition().x, a);
            break;
        case PHYSICS_VELOCITY_X:
            object->SetLinearVelocity(a, b->GetLinearVelocity().y);
            break;
        case PHYSICS_VELOCITY_Y:
            object->SetLinearVelocity(b->GetLinearVelocity().x, a);
            break;
        // A damping that is negative or not a number would make the
        // library's velocity update blow up: such values count as 0.
        case PHYSICS_ANGULAR_DAMPING:
            b->SetAngularDamping(Physics_NonNegative(a));
            break;
        case PHYSICS_LINEAR_DAMPING:
            b->SetLinearDamping(Physics_NonNegative(a));
            break;
        case PHYSICS_BULLET:
            b->SetBullet(a > 0.5f);
            break;
        case PHYSICS_FIXED_ROTATION:
            b->SetFixedRotation(a > 0.5f);
            break;
        case PHYSICS_ACTIVE:
            b->SetEnabled(a > 0.5f);
            break;
    }
}

// The object's physics settings as a description made for this one binding
// and deleted after it.
CPhysicsObject* CreateBody(CRoom* room, const PhysicsFixtureDef* d, CInstance* owner, float offsetX,
                           float offsetY) {
    CPhysicsWorld* world = room ? room->physicsWorld : nullptr;
    if (!world || !owner) return owner ? owner->physics : nullptr;
    CPhysicsFixture* f = PhysicsFixture_Create();
    if (d->shape == 0) {
        f->SetCircleShape(d->radius);
    } else {
        f->SetPolygonShape();
        for (int32_t i = 0; i < d->pointCount && d->points; ++i)
            f->AddPoint(d->points[2 * i], d->points[2 * i + 1]);
    }
    f->linearDamping = d->linearDamping;
    f->angularDamping = d->angularDamping;
    f->awake = d->awake ? 1 : 0;
    if (d->kinematic) f->kinematic = 1;
    f->def->isSensor = d->sensor;
    f->def->filter.groupIndex = d->group;
    f->def->density = d->density;
    f->def->restitution = d->restitution;
    f->def->friction = d->friction;
    world->BindFixture(f, owner, offsetX, offsetY);
    PhysicsFixture_Delete(f->id);
    return owner->physics;
}

// The object is dropped with its body (the core clears its field).
void DestroyBody(CRoom*, CPhysicsObject* object) {
    delete object;
}
void FreeBody(CPhysicsObject* object) {
    delete object;
}

int32_t CollisionPointCount(CRoom* room, CInstance* inst) {
    return room && room->physicsWorld ? room->physicsWorld->GetCollisionPointCount(inst) : 0;
}
bool CollisionPoint(CRoom* room, CInstance* inst, int32_t n, float* x, float* y) {
    return room && room->physicsWorld && room->physicsWorld->GetCollisionPoint(inst, n, x, y);
}
bool CollisionNormal(CRoom* room, CInstance* inst, int32_t n, float* x, float* y) {
    return room && room->physicsWorld && room->physicsWorld->GetCollisionNormal(inst, n, x, y);
}
}  // namespace

CPhysicsWorld* PhysicsWorld_Create(float scale, int32_t updateSpeed, float gx, float gy) {
    auto* world = new CPhysicsWorld(scale, updateSpeed);
    world->SetGravity(gx, gy);
    return world;
}

CPhysicsWorld* PhysicsWorld_Copy(const CPhysicsWorld* source) {
    return new CPhysicsWorld(*source);
}

void PhysicsWorld_Destroy(CPhysicsWorld* world) {
    delete world;
}

void PhysicsWorld_Step(CPhysicsWorld* world, int32_t gameSpeed, bool anyInstanceHasPath) {
    world->Step(gameSpeed, anyInstanceHasPath);
}

void Physics_CreateInstanceBody(CInstance* inst, CRoom* room) {
    inst->CreatePhysicsBody(room);
}

void Physics_InstallServices() {
    PhysicsServices& s = g_PhysicsServices;
    s.worldScale = WorldScale;
    s.bodyState = BodyState;
    s.setBody = SetBody;
    s.createBody = CreateBody;
    s.destroyBody = DestroyBody;
    s.freeBody = FreeBody;
    s.collisionPointCount = CollisionPointCount;
    s.collisionPoint = CollisionPoint;
    s.collisionNormal = CollisionNormal;
}

int32_t Physics_StepsPerSecond() {
    if (g_GameInfo.version2)
        return g_RunnerServices.gameSpeedGet ? Number_TruncToInt32(g_RunnerServices.gameSpeedGet()) : 0;
    return g_CurrentRoom ? g_CurrentRoom->speed : 0;
}
