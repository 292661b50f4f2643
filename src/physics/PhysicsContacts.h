// The world's contact listener: while the library steps it records the
// contacts that become collision events after the step. A contact with a
// sensor is recorded once, when the overlap begins (the library never
// solves it); every other contact each time the library solves it.
#pragma once

#include <box2d/b2_world_callbacks.h>

struct CPhysicsWorld;

class CRunnerContactListener : public b2ContactListener {
public:
    explicit CRunnerContactListener(CPhysicsWorld* owner) : world(owner) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    CPhysicsWorld* world;
};
