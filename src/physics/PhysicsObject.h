// The physics object of an instance: its library body (whose user data is
// the instance), the instance's offset from the body origin in the body's
// own frame, the body position before the last world step, its collision
// category slot and its fixtures by index (0, 1, 2 ... in binding order,
// never given twice). The instance owns it.
#pragma once

#include <box2d/b2_math.h>

#include <cstdint>

#include "core/Hash.h"

class b2Body;
class b2Fixture;
struct CPhysicsWorld;

struct CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, int32_t categorySlot, float offsetX, float offsetY);
    // Destroys the body (with its joints) in its own world, when the body
    // still exists.
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    int32_t AddFixture(b2Fixture* fixture);
    bool RemoveFixture(int32_t index);
    b2Fixture* FindFixture(int32_t index) const;
    // A chain fixture collides from both sides through a twin laid the other
    // way round under the same index.
    void SetTwin(int32_t index, b2Fixture* twin);

    float GetFriction(int32_t index) const;
    float GetDensity(int32_t index) const;
    float GetRestitution(int32_t index) const;
    void SetFriction(int32_t index, float value);
    void SetDensity(int32_t index, float value);
    void SetRestitution(int32_t index, float value);

    // Metres, degrees, metres per second, degrees per second.
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float lx, float ly, float fx, float fy);
    void ApplyLocalImpulse(float lx, float ly, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);
    void SetMassProperties(float mass, float cx, float cy, float inertia);

    // Outlines of the fixtures, then the joints, in the current draw colour;
    // k is pixels per metre.
    void DebugDraw(float k);

    CPhysicsWorld* world;  // the world its body lives in; null once that world is gone
    b2Body* body;
    float offsetX, offsetY;      // pixels
    float previousX, previousY;  // metres
    int32_t categorySlot;
    int32_t fixtureCount = 0;
    CHash<b2Fixture>* fixtures;  // index -> library fixture
    CHash<b2Fixture>* twins = nullptr;

private:
    void Wake();
    void ForEachOf(int32_t index, void (*apply)(b2Fixture*, float), float value);
};
