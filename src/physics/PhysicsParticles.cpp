// The world's particle side. The particle solver of the physics library's
// particle extension is not part of the library this system builds on, so
// no particle ever exists: creation is refused as when the particle maximum
// is reached, and a group holds no particles. What the particle built-ins
// keep without a solver is kept here: the group definition (flags, place,
// motion, colour, category and its one shape), the group table with its
// slot bookkeeping, and each group's transform.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

#include "core/Memory.h"
#include "physics/PhysicsChecks.h"
#include "physics/PhysicsWorld.h"

namespace {
constexpr double PI_SINGLE = 3.1415927410125732;

float Metres(float pixels, float scale) {
    return static_cast<float>(double(pixels) * scale);
}

void ColourOf(int32_t colour, float alpha, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>(colour & 255);
    out[1] = static_cast<uint8_t>((colour >> 8) & 255);
    out[2] = static_cast<uint8_t>((colour >> 16) & 255);
    const double a = double(alpha) * 255.0;
    out[3] = static_cast<uint8_t>(
        std::isfinite(a) && std::fabs(a) < 2147483648.0 ? static_cast<int32_t>(a) & 255 : 0);
}
}  // namespace

int32_t CPhysicsWorld::CreateParticle(uint32_t, float, float, float, float, int32_t, float, int32_t) {
    return -1;
}

void CPhysicsWorld::BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle,
                                       float vx, float vy, float angularVelocity, int32_t colour, float alpha,
                                       float strength, int32_t category) {
    const float s = pixelToMetreScale;
    ParticleGroupDef& d = particleGroupDef;
    d.flags = flags;
    d.groupFlags = groupFlags;
    d.position.Set(Metres(x, s), Metres(y, s));
    d.angle = static_cast<float>(-double(angle) * PI_SINGLE / 180.0);
    d.linearVelocity.Set(Metres(vx, s), Metres(vy, s));
    d.angularVelocity = static_cast<float>(double(angularVelocity) * PI_SINGLE / 180.0);
    ColourOf(colour, alpha, d.colour);
    d.strength = strength;
    d.destroyAutomatically = true;
    d.category = category;
}

void CPhysicsWorld::SetParticleGroupCircle(float radius) {
    delete particleGroupDef.shape;
    auto* circle = new b2CircleShape;
    circle->m_radius = std::fabs(Metres(radius, pixelToMetreScale));
    particleGroupDef.shape = circle;
}

void CPhysicsWorld::SetParticleGroupBox(float halfWidth, float halfHeight) {
    delete particleGroupDef.shape;
    const float s = pixelToMetreScale;
    auto* box = new b2PolygonShape;
    box->SetAsBox(Metres(halfWidth == 0 ? 1 : halfWidth, s), Metres(halfHeight == 0 ? 1 : halfHeight, s));
    particleGroupDef.shape = box;
}

void CPhysicsWorld::SetParticleGroupPolygon() {
    delete particleGroupDef.shape;
    auto* polygon = new b2PolygonShape;
    polygon->m_count = 0;
    polygon->m_centroid.SetZero();
    particleGroupDef.shape = polygon;
}

void CPhysicsWorld::AddParticleGroupPoint(float x, float y) {
    b2Shape* shape = particleGroupDef.shape;
    if (!shape || shape->GetType() != b2Shape::e_polygon) return;
    auto* polygon = static_cast<b2PolygonShape*>(shape);
    if (polygon->m_count >= POLYGON_MAX_POINTS) return;
    polygon->m_vertices[polygon->m_count++].Set(Metres(x, pixelToMetreScale), Metres(y, pixelToMetreScale));
}

int32_t CPhysicsWorld::AllocParticleGroupSlot() {
    for (int32_t i = 0; i < particleGroupCount; ++i)
        if (!particleGroups[i]) return i;
    const int32_t n = particleGroupCount;
    const int32_t grown = (n * 3 + 3) / 2;
    particleGroups = static_cast<CParticleGroup**>(
        MEMORY_REALLOC(particleGroups, sizeof(CParticleGroup*) * uint32_t(grown)));
    for (int32_t i = n; i < grown; ++i) particleGroups[i] = nullptr;
    particleGroupCount = grown;
    return n;
}

int32_t CPhysicsWorld::EndParticleGroup() {
    // The polygon (or a box with points added) is finished into the convex
    // polygon of its vertices, when the library can make one of them.
    if (b2Shape* shape = particleGroupDef.shape; shape && shape->GetType() == b2Shape::e_polygon) {
        auto* polygon = static_cast<b2PolygonShape*>(shape);
        b2Vec2 vertices[POLYGON_MAX_POINTS];
        const int32_t count = polygon->m_count;
        for (int32_t i = 0; i < count; ++i) vertices[i] = polygon->m_vertices[i];
        if (Physics_PolygonUsable(vertices, count))
            polygon->Set(vertices, count);
        else
            Physics_Refuse(L"3 <= count && count <= b2_maxPolygonVertices");
    }
    const ParticleGroupDef& d = particleGroupDef;
    const int32_t slot = AllocParticleGroupSlot();
    particleGroups[slot] = new CParticleGroup{d.flags, d.groupFlags, d.position, d.angle, d.category};
    return slot;
}

CParticleGroup* CPhysicsWorld::ParticleGroup(int32_t id) const {
    return id >= 0 && id < particleGroupCount ? particleGroups[id] : nullptr;
}

void CPhysicsWorld::JoinParticleGroups(int32_t idA, int32_t idB) {
    // The second group's particles (there are none) join the first, and the
    // second goes; a group is never joined with itself.
    if (!ParticleGroup(idA) || !ParticleGroup(idB) || idA == idB) return;
    delete particleGroups[idB];
    particleGroups[idB] = nullptr;
}

void CPhysicsWorld::DeleteParticleGroup(int32_t id) {
    if (!ParticleGroup(id)) return;
    delete particleGroups[id];
    particleGroups[id] = nullptr;
}
