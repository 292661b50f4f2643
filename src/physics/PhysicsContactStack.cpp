#include "physics/PhysicsContactStack.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"

namespace {
uint32_t PairHash(const b2Fixture* a, const b2Fixture* b) {
    uint64_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    if (x > y) std::swap(x, y);
    uint64_t h = (x >> 4) * 0x9E3779B97F4A7C15ull ^ (y >> 4) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<uint32_t>(h ^ (h >> 29));
}

bool SamePair(const PhysicsContactEntry& e, const b2Fixture* a, const b2Fixture* b) {
    return (e.fixtureA == a && e.fixtureB == b) || (e.fixtureA == b && e.fixtureB == a);
}
}  // namespace

void PhysicsContactEntry::AddManifold(const b2Manifold& manifold, const b2WorldManifold& world) {
    if (manifoldCount >= CONTACT_MANIFOLDS) {
        g_DebugConsole->Output("WARNING: Too many manifolds in collision\n");
        return;
    }
    manifolds[manifoldCount] = manifold;
    ContactWorldManifold& w = worldManifolds[manifoldCount];
    w.normal = world.normal;
    w.points[0] = world.points[0];
    w.points[1] = world.points[1];
    ++manifoldCount;
}

CPhysicsContactStack::CPhysicsContactStack()
    : entries(static_cast<PhysicsContactEntry*>(
          MEMORY_ALLOC(sizeof(PhysicsContactEntry) * CONTACT_STACK_START, true))),
      capacity(CONTACT_STACK_START) {}

CPhysicsContactStack::~CPhysicsContactStack() {
    Memory_Free(entries);
    Memory_Free(slots_);
}

int32_t CPhysicsContactStack::Find(const b2Fixture* a, const b2Fixture* b) const {
    if (!slots_) return -1;
    for (uint32_t i = PairHash(a, b);; ++i) {
        const int32_t s = slots_[i & uint32_t(slotMask_)];
        if (s == 0) return -1;
        if (SamePair(entries[s - 1], a, b)) return s - 1;
    }
}

void CPhysicsContactStack::Index(int32_t entry) {
    const PhysicsContactEntry& e = entries[entry];
    for (uint32_t i = PairHash(e.fixtureA, e.fixtureB);; ++i) {
        int32_t& s = slots_[i & uint32_t(slotMask_)];
        if (s == 0) {
            s = entry + 1;
            return;
        }
    }
}

// The index keeps at most half its slots filled.
void CPhysicsContactStack::Reindex() {
    int32_t size = 64;
    while (size < 2 * capacity) size *= 2;
    if (size - 1 != slotMask_) {
        Memory_Free(slots_);
        slots_ = static_cast<int32_t*>(MEMORY_ALLOC(sizeof(int32_t) * uint32_t(size), true));
        slotMask_ = size - 1;
    } else {
        std::memset(slots_, 0, sizeof(int32_t) * uint32_t(size));
    }
    for (int32_t k = 0; k < count; ++k) Index(k);
}

void CPhysicsContactStack::Push(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2WorldManifold world;
    world.Initialize(contact->GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                     b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    if (count == 0 || !slots_) Reindex();
    const int32_t found = Find(a, b);
    if (found >= 0) {
        entries[found].AddManifold(*contact->GetManifold(), world);
        return;
    }
    if (count == capacity) {
        const int32_t grown = capacity + CONTACT_STACK_GROWTH;
        auto* storage = static_cast<PhysicsContactEntry*>(
            MEMORY_ALLOC(sizeof(PhysicsContactEntry) * uint32_t(grown), true));
        std::memcpy(storage, entries, sizeof(PhysicsContactEntry) * uint32_t(capacity));
        Memory_Free(entries);
        entries = storage;
        capacity = grown;
    }
    PhysicsContactEntry& e = entries[count];
    e.manifoldCount = 0;
    e.fixtureA = a;
    e.fixtureB = b;
    e.AddManifold(*contact->GetManifold(), world);
    ++count;
    if (2 * count > slotMask_ + 1)
        Reindex();
    else
        Index(count - 1);
}

PhysicsContactEntry* CPhysicsContactStack::Pop() {
    if (count <= 0) return nullptr;
    return &entries[--count];
}

void CPhysicsContactStack::Forget(const b2Fixture* fixture) {
    for (int32_t k = 0; k < count; ++k) {
        if (entries[k].fixtureA == fixture) entries[k].fixtureA = nullptr;
        if (entries[k].fixtureB == fixture) entries[k].fixtureB = nullptr;
    }
}
