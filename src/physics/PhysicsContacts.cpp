#include "physics/PhysicsContacts.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <climits>

#include "physics/PhysicsWorld.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
CInstance* InstanceOf(const b2Fixture* f) {
    return reinterpret_cast<CInstance*>(const_cast<b2Fixture*>(f)->GetBody()->GetUserData().pointer);
}

// The entry being handled when `inst` is one of its parties, else null.
const PhysicsContactEntry* EntryFor(const PhysicsContactEntry* e, const CInstance* inst) {
    if (!e || !e->fixtureA || !e->fixtureB) return nullptr;
    return InstanceOf(e->fixtureA) == inst || InstanceOf(e->fixtureB) == inst ? e : nullptr;
}

// The manifold holding point n of the entry, and n's place in it; false when
// no manifold holds it. A read without an index asks for point 0.
bool LocatePoint(const PhysicsContactEntry* e, int32_t n, int32_t* manifold, int32_t* point) {
    if (n == INT32_MIN) n = 0;
    if (n < 0) return false;
    for (int32_t i = 0; i < e->manifoldCount; ++i) {
        const int32_t count = e->manifolds[i].pointCount;
        if (n < count) {
            *manifold = i;
            *point = n;
            return true;
        }
        n -= count;
    }
    return false;
}
}  // namespace

void CRunnerContactListener::BeginContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) world->PushContact(contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    world->PushContact(contact);
}

void CPhysicsWorld::PushContact(b2Contact* contact) {
    ++g_PhysicsCounters.contactsRecorded;
    contacts.Push(contact);
}

void CPhysicsWorld::ForgetFixture(const b2Fixture* fixture) {
    contacts.Forget(fixture);
    if (currentContact) {
        if (currentContact->fixtureA == fixture) currentContact->fixtureA = nullptr;
        if (currentContact->fixtureB == fixture) currentContact->fixtureB = nullptr;
    }
}

// Newest entry first. Both instances are taken before the first event, so
// the second event runs whatever the first one does to them.
void CPhysicsWorld::DispatchCollisionEvents() {
    while (PhysicsContactEntry* e = contacts.Pop()) {
        if (!e->fixtureA || !e->fixtureB) continue;
        currentContact = e;
        CInstance* a = InstanceOf(e->fixtureA);
        CInstance* b = InstanceOf(e->fixtureB);
        if (a && b) {
            ++g_PhysicsCounters.collisionEvents;
            Event_Perform(a, b, EVENT_COLLISION, b->objectIndex);
            Event_Perform(b, a, EVENT_COLLISION, a->objectIndex);
        }
        currentContact = nullptr;
    }
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* inst) const {
    const PhysicsContactEntry* e = EntryFor(currentContact, inst);
    if (!e) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < e->manifoldCount; ++i) total += e->manifolds[i].pointCount;
    return total;
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* inst, int32_t index, float* x, float* y) const {
    const PhysicsContactEntry* e = EntryFor(currentContact, inst);
    int32_t m, p;
    if (!e || !LocatePoint(e, index, &m, &p)) return false;
    const float k = MetresToPixels();
    *x = e->worldManifolds[m].points[p].x * k;
    *y = e->worldManifolds[m].points[p].y * k;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(const CInstance* inst, int32_t index, float* x, float* y) const {
    const PhysicsContactEntry* e = EntryFor(currentContact, inst);
    int32_t m, p;
    if (!e || !LocatePoint(e, index, &m, &p)) return false;
    *x = e->worldManifolds[m].normal.x;
    *y = e->worldManifolds[m].normal.y;
    return true;
}
