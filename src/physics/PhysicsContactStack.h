// The contacts a world records while it steps, merged per fixture pair, and
// the world-space form of each manifold as it was when recorded.
//
// Entries 0..count-1 are live, the last the top. All recordings of one
// fixture pair within a game step land in the same entry (up to 8
// manifolds); a small open-addressing index from the pair to its entry
// finds it, so recording stays constant time however many pairs touch. The
// index is valid from the first push of a game step until the stack is
// emptied by the dispatch at its end, and is rebuilt when it grows.
// Invariant: no entry refers to a destroyed fixture (whoever destroys one
// forgets it here first).
#pragma once

#include <box2d/b2_collision.h>

#include <cstdint>

#include "physics/PhysicsLimits.h"

class b2Contact;
class b2Fixture;

struct ContactWorldManifold {  // 24 bytes
    b2Vec2 normal;
    b2Vec2 points[2];
};

struct PhysicsContactEntry {
    int32_t manifoldCount;
    b2Fixture* fixtureA;  // null once forgotten
    b2Fixture* fixtureB;
    b2Manifold manifolds[CONTACT_MANIFOLDS];
    ContactWorldManifold worldManifolds[CONTACT_MANIFOLDS];

    void AddManifold(const b2Manifold& manifold, const b2WorldManifold& world);
};

class CPhysicsContactStack {
public:
    CPhysicsContactStack();
    ~CPhysicsContactStack();
    CPhysicsContactStack(const CPhysicsContactStack&) = delete;
    CPhysicsContactStack& operator=(const CPhysicsContactStack&) = delete;

    void Push(b2Contact* contact);
    // The top entry, taken off; valid until the next push. Null when empty.
    PhysicsContactEntry* Pop();
    // Clears the fixture from every live entry.
    void Forget(const b2Fixture* fixture);

    PhysicsContactEntry* entries = nullptr;  // memory manager, zero-filled when taken
    int32_t count = 0;
    int32_t capacity = 0;

private:
    int32_t Find(const b2Fixture* a, const b2Fixture* b) const;
    void Index(int32_t entry);
    void Reindex();

    int32_t* slots_ = nullptr;  // entry + 1, 0 empty
    int32_t slotMask_ = -1;
};
