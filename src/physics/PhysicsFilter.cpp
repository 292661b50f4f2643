#include "physics/PhysicsFilter.h"

#include <box2d/b2_fixture.h>

#include "physics/PhysicsLimits.h"

static_assert(sizeof(uintptr_t) >= 8, "a fixture's user data holds both filter words");

uint32_t PhysicsFilter_Category(const b2Fixture* f) {
    return static_cast<uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer & 0xFFFFFFFFu);
}

uint32_t PhysicsFilter_Mask(const b2Fixture* f) {
    return static_cast<uint32_t>(static_cast<uint64_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer) >>
                                 32);
}

void PhysicsFilter_Set(b2Fixture* f, uint32_t category, uint32_t mask) {
    const uintptr_t words = static_cast<uintptr_t>(static_cast<uint64_t>(mask) << 32 | category);
    if (f->GetUserData().pointer == words) return;
    f->GetUserData().pointer = words;
    // Setting the library's filter (unchanged) flags the fixture's contacts
    // for filtering and its proxies for new pairs.
    f->SetFilterData(f->GetFilterData());
    ++g_PhysicsCounters.filterRefreshes;
}

bool CPhysicsContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const int16_t group = a->GetFilterData().groupIndex;
    if (group != 0 && group == b->GetFilterData().groupIndex) return group > 0;
    return (PhysicsFilter_Category(a) & PhysicsFilter_Mask(b)) != 0 &&
           (PhysicsFilter_Category(b) & PhysicsFilter_Mask(a)) != 0;
}
