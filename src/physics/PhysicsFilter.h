// Collision filtering with 32-bit category and mask words.
//
// The library's own filter holds 16-bit words, too few for a world's 32
// collision categories. Each fixture's words live in its user data instead
// (category in the low half, mask in the high half), the 16-bit group index
// stays in the library's filter, and the world's contact filter applies the
// rule to them: two fixtures of one non-zero group collide when the group is
// positive and never when it is negative; otherwise each one's mask must
// hold a bit of the other's category.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>

class b2Fixture;

uint32_t PhysicsFilter_Category(const b2Fixture* fixture);
uint32_t PhysicsFilter_Mask(const b2Fixture* fixture);
// Stores the words; when they change, the library is told to filter the
// fixture's contacts again.
void PhysicsFilter_Set(b2Fixture* fixture, uint32_t category, uint32_t mask);

class CPhysicsContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
