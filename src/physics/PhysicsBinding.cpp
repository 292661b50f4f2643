// Binding fixture descriptions to instances, the collision categories that
// decide which bodies may touch, the destruction of a body and the overlap
// test of a body's shapes at a pose.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "physics/PhysicsChecks.h"
#include "physics/PhysicsFilter.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
constexpr double PI_SINGLE = 3.1415927410125732;

// The collision partners of an object, repeats kept, in pair-list order.
std::vector<int32_t> PartnersOf(int32_t object) {
    std::vector<int32_t> partners;
    for (int32_t k = 0; k < g_CollisionPairs.count; ++k) {
        const CollisionPair& p = g_CollisionPairs.items[k];
        const int32_t other = p.first == object ? p.second : p.second == object ? p.first : -1;
        if (other != -1) partners.push_back(other);
    }
    return partners;
}

// A chain laid the other way round, so that with the original it collides
// from both sides (the library's chains are one-sided).
void ReverseChain(const b2ChainShape& chain, bool loop, b2ChainShape* reversed) {
    std::vector<b2Vec2> points(chain.m_vertices, chain.m_vertices + chain.m_count);
    if (loop) {
        points.pop_back();  // a loop repeats its first vertex at the end
        std::reverse(points.begin(), points.end());
        reversed->CreateLoop(points.data(), static_cast<int32_t>(points.size()));
    } else {
        std::reverse(points.begin(), points.end());
        reversed->CreateChain(points.data(), static_cast<int32_t>(points.size()), chain.m_nextVertex,
                              chain.m_prevVertex);
    }
}

b2BodyType TypeFor(const CPhysicsFixture* d) {
    if (d->def->density > 0) return b2_dynamicBody;
    return d->kinematic ? b2_kinematicBody : b2_staticBody;
}

void ReportFatal(const char* format, const CInstance* inst) {
    char message[1024];
    std::snprintf(message, sizeof message, format, Object_GetName(inst->objectIndex));
    Vm_ShowError(message, true);
}
}  // namespace

int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* d, CInstance* inst, float ox, float oy) {
    if (world->IsLocked()) return Physics_Refuse(L"m_world->IsLocked() == false"), -1;
    if (!d->FinalizeShape(inst)) return -1;
    if (!d->def->shape) {
        ReportFatal("No fixture shape data present for %s\n", inst);
        return -1;
    }
    const int32_t slot = AssignCategory(inst->objectIndex);
    d->categoryBits = slot < 0 ? 0 : categories[slot].categoryBits;
    d->maskBits = slot < 0 ? 0 : categories[slot].maskBits;

    // The definition as the library can take it: no negative amounts.
    b2FixtureDef def = *d->def;
    def.density = Physics_NonNegative(def.density);
    def.friction = Physics_NonNegative(def.friction);
    if (!Physics_Finite(def.restitution)) def.restitution = 0;
    def.userData.pointer = static_cast<uintptr_t>(static_cast<uint64_t>(d->maskBits) << 32 | d->categoryBits);
    const b2BodyType type = TypeFor(d);

    CPhysicsObject* p = inst->physics;
    const bool created = !p;
    // A dynamic body must be able to make its mass data with the new fixture.
    const b2Body* existing = p && p->body ? p->body : nullptr;
    const bool dynamic = existing && existing->GetFixtureList() ? existing->GetType() == b2_dynamicBody
                                                                : type == b2_dynamicBody;
    if (dynamic && !Physics_BodyMassUsable(existing, def.shape, def.density, nullptr, 0))
        return Physics_Refuse(L"m_I > 0.0f"), -1;
    if (created) {
        const float theta = static_cast<float>(-double(inst->imageAngle) * PI_SINGLE / 180.0);
        const b2Vec2 r = RotateVector(theta, b2Vec2(ox, oy));
        const float s = pixelToMetreScale;
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(static_cast<float>(double(static_cast<float>(double(inst->x) - r.x)) * s),
                        static_cast<float>(double(static_cast<float>(double(inst->y) - r.y)) * s));
        bd.angle = theta;
        bd.linearDamping = Physics_NonNegative(d->linearDamping);
        bd.angularDamping = Physics_NonNegative(d->angularDamping);
        bd.allowSleep = true;
        bd.awake = d->awake != 0;
        bd.userData.pointer = reinterpret_cast<uintptr_t>(inst);
        if (!bd.position.IsValid() || !Physics_Finite(bd.angle))
            return Physics_Refuse(L"bd->position.IsValid()"), -1;
        b2Body* body = world->CreateBody(&bd);
        p = new CPhysicsObject(this, body, slot, ox, oy);
        inst->physics = p;
    } else if (!p->body->GetFixtureList()) {
        p->body->SetType(type);
    }

    b2Fixture* fixture = p->body->CreateFixture(&def);
    const int32_t index = p->AddFixture(fixture);
    if (fixture && def.shape->GetType() == b2Shape::e_chain) {
        b2ChainShape twin;
        ReverseChain(*static_cast<const b2ChainShape*>(def.shape), d->chainLoop != 0, &twin);
        b2FixtureDef twinDef = def;
        twinDef.shape = &twin;
        p->SetTwin(index, p->body->CreateFixture(&twinDef));
    }
    if (created) ApplyCategoryFilters();
    return index;
}

int32_t CPhysicsWorld::AssignCategory(int32_t object) {
    const std::vector<int32_t> partners = PartnersOf(object);
    if (partners.empty()) return -1;
    const int32_t owner = FindCategoryOwner(object, static_cast<int32_t>(partners.size()));
    const int32_t slot = AssignCategorySlot(owner);
    if (slot < 0) return -1;
    for (int32_t partner : partners) {
        for (CollisionCategorySlot& k : categories) {
            if (k.objectIndex != partner) continue;
            categories[slot].maskBits |= k.categoryBits;
            k.maskBits |= categories[slot].categoryBits;
        }
    }
    return slot;
}

int32_t CPhysicsWorld::FindCategoryOwner(int32_t object, int32_t partnerCount) {
    int32_t current = object;
    for (;;) {
        const CObject* record = Object_FindByIndex(current);
        if (!record || record->parentIndex < 0 || !Object_Exists(record->parentIndex)) break;
        if (static_cast<int32_t>(PartnersOf(record->parentIndex).size()) != partnerCount) break;
        current = record->parentIndex;
    }
    return current;
}

int32_t CPhysicsWorld::AssignCategorySlot(int32_t owner) {
    for (int32_t k = 0; k < PHYSICS_CATEGORY_SLOTS; ++k)
        if (categories[k].objectIndex == owner) return k;
    for (int32_t k = 0; k < PHYSICS_CATEGORY_SLOTS; ++k) {
        if (categories[k].objectIndex != -1) continue;
        categories[k] = {owner, 1u << k, 0};
        return k;
    }
    char message[1024];
    std::snprintf(message, sizeof message,
                  "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                  "collision overheads where possible.",
                  Object_GetName(owner));
    Vm_ReportError(message, false);
    return -1;
}

void CPhysicsWorld::ApplyCategoryFilters() {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        const auto* inst = reinterpret_cast<const CInstance*>(b->GetUserData().pointer);
        const CPhysicsObject* p = inst ? inst->physics : nullptr;
        if (!p || p->body != b || p->categorySlot < 0) continue;
        const CollisionCategorySlot& slot = categories[p->categorySlot];
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            PhysicsFilter_Set(f, slot.categoryBits, slot.maskBits);
    }
}

// The body's joints go through the joint table first (so that it holds no
// joint of a destroyed body) and its fixtures leave the contact stack.
void CPhysicsWorld::DestroyBody(CPhysicsObject* object) {
    b2Body* body = object->body;
    if (!body) return;
    while (b2JointEdge* edge = body->GetJointList()) {
        if (CPhysicsJoint* record = CPhysicsJoint::FindByJoint(edge->joint))
            CPhysicsJoint::Delete(this, record->id);
        else
            world->DestroyJoint(edge->joint);
    }
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ForgetFixture(f);
    world->DestroyBody(body);
    object->body = nullptr;
}

bool CPhysicsWorld::TestOverlap(CInstance* a, CInstance* b, float x, float y, float angle) {
    if (!a->physics || !b->physics || !a->physics->body || !b->physics->body) return false;
    if (!Physics_Finite(x, y) || !Physics_Finite(angle)) return Physics_Refuse(L"xf.IsValid()");
    b2Transform pose;
    pose.p.Set(x, y);
    pose.q.s = std::sin(angle);
    pose.q.c = std::cos(angle);
    const b2Transform& other = b->physics->body->GetTransform();
    for (b2Fixture* fa = a->physics->body->GetFixtureList(); fa; fa = fa->GetNext())
        for (b2Fixture* fb = b->physics->body->GetFixtureList(); fb; fb = fb->GetNext())
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, pose, other)) return true;
    return false;
}
