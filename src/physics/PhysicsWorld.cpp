#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

#include "physics/PhysicsChecks.h"
#include "physics/PhysicsContacts.h"
#include "physics/PhysicsDebugRender.h"
#include "physics/PhysicsFilter.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr double PI_SINGLE = 3.1415927410125732;

CInstance* InstanceOf(b2Body* body) {
    return reinterpret_cast<CInstance*>(body->GetUserData().pointer);
}
// The physics object whose body this is, through the body's instance.
CPhysicsObject* ObjectOfBody(b2Body* body) {
    CInstance* inst = InstanceOf(body);
    return inst && inst->physics && inst->physics->body == body ? inst->physics : nullptr;
}
}  // namespace

CPhysicsWorld* PhysicsWorld_Current() {
    return g_CurrentRoom ? g_CurrentRoom->physicsWorld : nullptr;
}

CPhysicsWorld::CPhysicsWorld(float scale, int32_t speed) : updateSpeed(speed), pixelToMetreScale(scale) {
    Build(b2Vec2(0, 10));
}

CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& source)
    : updateSpeed(source.updateSpeed),
      iterations(source.iterations),
      pixelToMetreScale(source.pixelToMetreScale) {
    Build(source.world->GetGravity());
}

void CPhysicsWorld::Build(b2Vec2 gravity) {
    world = new b2World(gravity);
    Setup();
}

void CPhysicsWorld::Setup() {
    paused = 0;
    currentContact = nullptr;
    particleGroups = nullptr;
    particleGroupCount = 0;
    contactListener = new CRunnerContactListener(this);
    world->SetContactListener(contactListener);
    contactFilter = new CPhysicsContactFilter;
    world->SetContactFilter(contactFilter);
    for (CollisionCategorySlot& c : categories) c = {-1, 0, 0};
    debugRender = new CPhysicsDebugRender(this);
    world->SetDebugDraw(debugRender);
}

CPhysicsWorld::~CPhysicsWorld() {
    for (int32_t i = 0; i < particleGroupCount; ++i) {
        delete particleGroups[i];
        particleGroups[i] = nullptr;
    }
    world->SetContactListener(nullptr);
    delete contactListener;
    DestroyInstanceBodies();
    DeleteAllJoints();
    delete world;
    delete contactFilter;
    delete debugRender;
    delete particleGroupDef.shape;
    Memory_Free(particleGroups);
}

float CPhysicsWorld::MetresToPixels() const {
    return static_cast<float>(1.0 / pixelToMetreScale);
}

// Every body of this world belongs to a live instance (an instance that goes
// destroys its body first), so the body list reaches every physics object of
// the world, deactivated instances and instances of other rooms included.
void CPhysicsWorld::DestroyInstanceBodies() {
    for (b2Body *b = world->GetBodyList(), *next; b; b = next) {
        next = b->GetNext();
        CPhysicsObject* object = ObjectOfBody(b);
        if (!object) continue;
        CInstance* inst = InstanceOf(b);
        // Destroying a body destroys its joints, never another body.
        delete object;
        inst->physics = nullptr;
    }
}

void CPhysicsWorld::Step(int32_t gameSpeed, bool anyInstanceHasPath) {
    if (gameSpeed <= 0) return;
    if (anyInstanceHasPath) UpdatePaths();
    if (paused) return;
    ++g_PhysicsCounters.worldSteps;
    StorePreviousPositions();
    // One game step simulates 1 / gameSpeed seconds in updates of at most
    // 1 / updateSpeed, the last one shorter. Counted, so that a ratio too
    // large for a float to count down by ones still ends.
    const float dt = static_cast<float>(1.0 / static_cast<double>(static_cast<float>(updateSpeed)));
    float remaining = static_cast<float>(static_cast<double>(static_cast<float>(updateSpeed)) /
                                         static_cast<float>(gameSpeed));
    if (remaining > 0) {
        const double updates = std::ceil(static_cast<double>(remaining));
        for (double u = 0; u < updates; ++u) {
            const float h = remaining > 1 ? dt : static_cast<float>(static_cast<double>(remaining) * dt);
            world->Step(h, iterations, iterations);
            ++g_PhysicsCounters.worldUpdates;
            remaining -= 1;
        }
    }
    world->ClearForces();
    UpdateInstances();
    DispatchCollisionEvents();
}

void CPhysicsWorld::UpdatePaths() {
    if (!g_CurrentRoom) return;
    for (CInstance *inst = g_CurrentRoom->active.head, *next; inst; inst = next) {
        next = inst->next;
        if (inst->pathIndex < 0) continue;
        if (inst->UpdatePath()) Event_Perform(inst, inst, EVENT_OTHER, 8);
        CPhysicsObject* p = inst->physics;
        if (p && p->body && p->body->GetType() != b2_dynamicBody) {
            const float s = pixelToMetreScale;
            p->SetPosition(static_cast<float>(double(inst->x) * s), static_cast<float>(double(inst->y) * s));
        }
    }
}

void CPhysicsWorld::StorePreviousPositions() {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (CPhysicsObject* p = ObjectOfBody(b)) {
            p->previousX = b->GetPosition().x;
            p->previousY = b->GetPosition().y;
        }
    }
}

void CPhysicsWorld::UpdateInstances() {
    const float k = MetresToPixels();
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        CPhysicsObject* p = ObjectOfBody(b);
        if (!p) continue;
        CInstance* inst = InstanceOf(b);
        const float a = b->GetAngle();
        const b2Vec2 offset = RotateVector(a, b2Vec2(p->offsetX, p->offsetY));
        inst->x = static_cast<float>(double(b->GetPosition().x) * k + offset.x);
        inst->y = static_cast<float>(double(b->GetPosition().y) * k + offset.y);
        inst->SetImageAngle(static_cast<float>(-double(a) * 180.0 / PI_SINGLE));
        inst->bboxDirty = 1;
        Vm_MarkMoved(inst);
    }
}

b2Vec2 CPhysicsWorld::RotateVector(float angle, b2Vec2 v) {
    if (v.x == 0 && v.y == 0) return v;
    const float c = std::cos(angle), s = std::sin(angle);
    return b2Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

void CPhysicsWorld::SetGravity(float gx, float gy) {
    if (!Physics_Finite(gx, gy)) {
        Physics_Refuse(L"gravity.IsValid()");
        return;
    }
    world->SetGravity(b2Vec2(gx, gy));
    if (gx == 0 && gy == 0) return;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
}

CPhysicsObject* CPhysicsWorld::ObjectOf(const CInstance* inst) const {
    return inst && inst->physics && inst->physics->world == this ? inst->physics : nullptr;
}
