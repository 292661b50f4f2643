// The physics world of a room.
//
// It wraps the library's world, holds the room's physics settings (update
// speed, iterations, metres per pixel, pause), steps the simulation inside
// the game step in place of the built-in motion, copies the bodies' places
// back to their instances and turns the contacts of the step into collision
// events. It also keeps the per-world tables of the other physics parts:
// the 32 collision-category slots, the particle-group table with the group
// definition being built, the debug drawer and the contact listener.
//
// Units: the world works in metres, seconds and radians, rooms in pixels
// and degrees. pixelToMetreScale is metres per pixel; a world length becomes
// a room length times 1 / scale, that reciprocal rounded to a float.
#pragma once

#include <box2d/b2_math.h>

#include <cstdint>

#include "physics/PhysicsContactStack.h"
#include "physics/PhysicsLimits.h"

class b2Body;
class b2Fixture;
class b2Joint;
class b2Shape;
class b2World;
class CInstance;
class CPhysicsContactFilter;
class CPhysicsDebugRender;
class CPhysicsFixture;
struct CPhysicsObject;
class CRunnerContactListener;
class IBuffer;
struct CPhysicsJoint;

struct CollisionCategorySlot {
    int32_t objectIndex;  // -1 free
    uint32_t categoryBits;
    uint32_t maskBits;
};

// A particle group's definition as the particle built-ins assemble it.
struct ParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0, 0};  // metres
    float angle = 0;        // radians
    b2Vec2 linearVelocity{0, 0};
    float angularVelocity = 0;
    uint8_t colour[4] = {0, 0, 0, 0};  // r, g, b, a
    float strength = 1.0f;
    b2Shape* shape = nullptr;  // owned by the world
    bool destroyAutomatically = true;
    int32_t category = 0;
};

// A particle group: with no particle solver it never holds a particle; it
// keeps what its definition gave it.
struct CParticleGroup {
    uint32_t flags;
    uint32_t groupFlags;
    b2Vec2 position;  // the group transform, metres
    float angle;      // radians
    int32_t category;
};

struct CPhysicsWorld {
public:
    CPhysicsWorld(float pixelToMetreScale, int32_t updateSpeed);
    // A fresh, empty world with the source's settings and current gravity.
    explicit CPhysicsWorld(const CPhysicsWorld& source);
    ~CPhysicsWorld();
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // The world (41.101).
    void Step(int32_t gameSpeed, bool anyInstanceHasPath);
    void UpdatePaths();
    void StorePreviousPositions();
    void UpdateInstances();
    void SetGravity(float gx, float gy);
    void DestroyInstanceBodies();
    float MetresToPixels() const;  // 1 / scale as a float

    // Bodies and categories (41.102).
    int32_t BindFixture(CPhysicsFixture* description, CInstance* inst, float offsetX, float offsetY);
    int32_t AssignCategory(int32_t objectIndex);
    int32_t FindCategoryOwner(int32_t objectIndex, int32_t partnerCount);
    int32_t AssignCategorySlot(int32_t owner);
    void ApplyCategoryFilters();
    void DestroyBody(CPhysicsObject* object);
    static b2Vec2 RotateVector(float angle, b2Vec2 v);
    // The instance's physics object when its body lives in this world.
    CPhysicsObject* ObjectOf(const CInstance* inst) const;

    // Contacts and collision events (41.104).
    void PushContact(b2Contact* contact);
    void ForgetFixture(const b2Fixture* fixture);
    void DispatchCollisionEvents();
    int32_t GetCollisionPointCount(const CInstance* inst) const;
    bool GetCollisionPoint(const CInstance* inst, int32_t index, float* x, float* y) const;
    bool GetCollisionNormal(const CInstance* inst, int32_t index, float* x, float* y) const;

    // Overlap test of a's shapes at a pose against b's body (41.105).
    bool TestOverlap(CInstance* a, CInstance* b, float x, float y, float angle);

    // Joints (41.106); lengths and anchors in room units.
    int32_t CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2, float y2,
                                bool collide);
    int32_t CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2, float y2,
                            float maxLength, bool collide);
    int32_t CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float lower,
                                float upper, bool enableLimit, float maxMotorTorque, float motorSpeed,
                                bool enableMotor, bool collide);
    int32_t CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float axisX,
                                 float axisY, float lower, float upper, bool enableLimit, float maxMotorForce,
                                 float motorSpeed, bool enableMotor, bool collide);
    int32_t CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, float gx1, float gy1, float gx2,
                              float gy2, float lx1, float ly1, float lx2, float ly2, float ratio,
                              bool collide);
    int32_t CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float axisX, float axisY,
                             bool enableMotor, float maxMotorTorque, float motorSpeed, float frequency,
                             float dampingRatio, bool collide);
    int32_t CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float referenceAngle,
                            float frequency, float dampingRatio, bool collide);
    int32_t CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float maxForce,
                                float maxTorque, bool collide);
    int32_t CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* first, CPhysicsJoint* second,
                            float ratio);
    bool DeleteJoint(int32_t id);
    void DeleteAllJoints();

    // Particles (41.108). There is no particle solver: no particle is ever
    // made, and groups keep their definition's settings with no particles.
    int32_t CreateParticle(uint32_t flags, float x, float y, float vx, float vy, int32_t colour, float alpha,
                           int32_t category);
    int32_t ParticleCount() const { return 0; }
    void BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle, float vx,
                            float vy, float angularVelocity, int32_t colour, float alpha, float strength,
                            int32_t category);
    void SetParticleGroupCircle(float radius);
    void SetParticleGroupBox(float halfWidth, float halfHeight);
    void SetParticleGroupPolygon();
    void AddParticleGroupPoint(float x, float y);
    int32_t EndParticleGroup();
    int32_t AllocParticleGroupSlot();
    CParticleGroup* ParticleGroup(int32_t id) const;
    void JoinParticleGroups(int32_t idA, int32_t idB);
    void DeleteParticleGroup(int32_t id);

    // Debug drawing (41.110): script flags.
    void DrawDebug(uint32_t flags);

    CPhysicsContactStack contacts;
    PhysicsContactEntry* currentContact = nullptr;
    b2World* world = nullptr;
    ParticleGroupDef particleGroupDef;
    CParticleGroup** particleGroups = nullptr;
    int32_t particleGroupCount = 0;
    CPhysicsDebugRender* debugRender = nullptr;
    CRunnerContactListener* contactListener = nullptr;
    CPhysicsContactFilter* contactFilter = nullptr;
    int32_t updateSpeed;
    int32_t iterations = PHYSICS_DEFAULT_ITERATIONS;
    float pixelToMetreScale;
    uint8_t paused = 0;
    CollisionCategorySlot categories[PHYSICS_CATEGORY_SLOTS];

    // The particle settings, kept for their built-ins.
    int32_t particleMaxCount = 0;
    float particleRadius = PARTICLE_DEFAULT_RADIUS;
    float particleDensity = PARTICLE_DEFAULT_DENSITY;
    float particleDamping = PARTICLE_DEFAULT_DAMPING;
    float particleGravityScale = PARTICLE_DEFAULT_GRAVITY_SCALE;

private:
    void Setup();
    void Build(b2Vec2 gravity);
};

// The current room's world, or null.
CPhysicsWorld* PhysicsWorld_Current();
