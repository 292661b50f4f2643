#include "physics/PhysicsObject.h"

#include <box2d/box2d.h>

#include <cmath>
#include <initializer_list>

#include "gfx/Primitives.h"
#include "physics/PhysicsChecks.h"
#include "physics/PhysicsWorld.h"

namespace {
constexpr double PI_SINGLE = 3.1415927410125732;

float Radians(float degrees) {
    return static_cast<float>(double(degrees) * PI_SINGLE / 180.0);
}
}  // namespace

CPhysicsObject::CPhysicsObject(CPhysicsWorld* owner, b2Body* b, int32_t slot, float ox, float oy)
    : world(owner),
      body(b),
      offsetX(ox),
      offsetY(oy),
      previousX(b->GetPosition().x),
      previousY(b->GetPosition().y),
      categorySlot(slot),
      fixtures(new CHash<b2Fixture>(BODY_FIXTURE_BUCKETS)) {}

CPhysicsObject::~CPhysicsObject() {
    if (world && body) world->DestroyBody(this);
    delete fixtures;
    delete twins;
}

int32_t CPhysicsObject::AddFixture(b2Fixture* fixture) {
    const int32_t index = fixtureCount++;
    if (fixture) fixtures->Insert(index, fixture);
    return index;
}

b2Fixture* CPhysicsObject::FindFixture(int32_t index) const {
    return fixtures->Find(index);
}

void CPhysicsObject::SetTwin(int32_t index, b2Fixture* twin) {
    if (!twins) twins = new CHash<b2Fixture>(BODY_FIXTURE_BUCKETS);
    twins->Insert(index, twin);
}

bool CPhysicsObject::RemoveFixture(int32_t index) {
    b2Fixture* f = FindFixture(index);
    if (!f || !body) return false;
    // The fixtures left must still make the body's mass data (one far off
    // the origin, left alone, may not): such a removal is refused.
    if (body->GetType() == b2_dynamicBody && !Physics_BodyMassUsable(body, nullptr, 0, f, 0))
        return Physics_Refuse(L"m_I > 0.0f");
    b2Fixture* twin = twins ? twins->Find(index) : nullptr;
    for (b2Fixture* g : {f, twin}) {
        if (!g) continue;
        world->ForgetFixture(g);
        body->DestroyFixture(g);
    }
    fixtures->Delete(index);
    if (twin) twins->Delete(index);
    return true;
}

void CPhysicsObject::ForEachOf(int32_t index, void (*apply)(b2Fixture*, float), float value) {
    if (b2Fixture* f = FindFixture(index)) apply(f, value);
    if (b2Fixture* twin = twins ? twins->Find(index) : nullptr) apply(twin, value);
}

float CPhysicsObject::GetFriction(int32_t index) const {
    const b2Fixture* f = FindFixture(index);
    return f ? f->GetFriction() : 0.0f;
}
float CPhysicsObject::GetDensity(int32_t index) const {
    const b2Fixture* f = FindFixture(index);
    return f ? f->GetDensity() : 0.0f;
}
float CPhysicsObject::GetRestitution(int32_t index) const {
    const b2Fixture* f = FindFixture(index);
    return f ? f->GetRestitution() : 0.0f;
}

// A negative friction would make the library's mixed friction (the square
// root of the product) not a number.
void CPhysicsObject::SetFriction(int32_t index, float value) {
    if (!(value >= 0) || !Physics_Finite(value)) {
        Physics_Refuse(L"b2IsValid(friction) && friction >= 0.0f");
        return;
    }
    ForEachOf(
        index, [](b2Fixture* f, float v) { f->SetFriction(v); }, value);
}

void CPhysicsObject::SetRestitution(int32_t index, float value) {
    if (!Physics_Finite(value)) {
        Physics_Refuse(L"b2IsValid(restitution)");
        return;
    }
    ForEachOf(
        index, [](b2Fixture* f, float v) { f->SetRestitution(v); }, value);
}

void CPhysicsObject::SetDensity(int32_t index, float value) {
    b2Fixture* f = FindFixture(index);
    if (!f) return;
    if (!(value >= 0) || !Physics_Finite(value)) {
        Physics_Refuse(L"b2IsValid(density) && density >= 0.0f");
        return;
    }
    if (body->GetType() == b2_dynamicBody && !Physics_BodyMassUsable(body, nullptr, 0, f, value)) {
        Physics_Refuse(L"m_I > 0.0f");
        return;
    }
    ForEachOf(
        index, [](b2Fixture* g, float v) { g->SetDensity(v); }, value);
    body->ResetMassData();
}

void CPhysicsObject::Wake() {
    body->SetAwake(true);
}

void CPhysicsObject::SetPosition(float x, float y) {
    if (!Physics_Finite(x, y)) {
        Physics_Refuse(L"position.IsValid()");
        return;
    }
    body->SetTransform(b2Vec2(x, y), body->GetAngle());
    Wake();
}

void CPhysicsObject::SetRotation(float degrees) {
    const float radians = Radians(degrees);
    if (!Physics_Finite(radians)) {
        Physics_Refuse(L"b2IsValid(angle)");
        return;
    }
    body->SetTransform(body->GetPosition(), radians);
    Wake();
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy) {
    if (!Physics_Finite(vx, vy)) {
        Physics_Refuse(L"v.IsValid()");
        return;
    }
    const float q = static_cast<float>(double(vx) * vx + double(vy) * vy);
    if (q > 0 && body->GetType() == b2_staticBody) body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody) {
        if (q > 0) Wake();
        body->SetLinearVelocity(b2Vec2(vx, vy));
    }
    Wake();
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
    const float w = Radians(degreesPerSecond);
    if (!Physics_Finite(w)) {
        Physics_Refuse(L"b2IsValid(w)");
        return;
    }
    if (body->GetType() != b2_staticBody) {
        if (w * w > 0) Wake();
        body->SetAngularVelocity(w);
    }
    Wake();
}

void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy) {
    if (!Physics_Finite(px, py) || !Physics_Finite(fx, fy)) {
        Physics_Refuse(L"force.IsValid()");
        return;
    }
    body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy) {
    if (!Physics_Finite(px, py) || !Physics_Finite(ix, iy)) {
        Physics_Refuse(L"impulse.IsValid()");
        return;
    }
    body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyLocalForce(float lx, float ly, float fx, float fy) {
    if (!Physics_Finite(lx, ly) || !Physics_Finite(fx, fy)) {
        Physics_Refuse(L"force.IsValid()");
        return;
    }
    body->ApplyForce(body->GetWorldVector(b2Vec2(fx, fy)), body->GetWorldPoint(b2Vec2(lx, ly)), true);
}

void CPhysicsObject::ApplyLocalImpulse(float lx, float ly, float ix, float iy) {
    if (!Physics_Finite(lx, ly) || !Physics_Finite(ix, iy)) {
        Physics_Refuse(L"impulse.IsValid()");
        return;
    }
    body->ApplyLinearImpulse(body->GetWorldVector(b2Vec2(ix, iy)), body->GetWorldPoint(b2Vec2(lx, ly)), true);
}

void CPhysicsObject::ApplyTorque(float torque) {
    if (!Physics_Finite(torque)) {
        Physics_Refuse(L"b2IsValid(torque)");
        return;
    }
    body->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse) {
    if (!Physics_Finite(impulse)) {
        Physics_Refuse(L"b2IsValid(impulse)");
        return;
    }
    body->ApplyAngularImpulse(impulse, true);
}

// The library turns a dynamic body's inertia about its origin into one about
// its centre by taking away mass times the squared distance of the centre,
// and fails when nothing is left; such mass data is refused whole.
void CPhysicsObject::SetMassProperties(float mass, float cx, float cy, float inertia) {
    if (!Physics_Finite(mass, inertia) || !Physics_Finite(cx, cy)) {
        Physics_Refuse(L"massData.IsValid()");
        return;
    }
    if (body->GetType() == b2_dynamicBody && inertia > 0 && !body->IsFixedRotation()) {
        const double m = mass > 0 ? mass : 1.0;
        const double central = double(inertia) - m * (double(cx) * cx + double(cy) * cy);
        if (!(central > 1e-4 * inertia)) {
            Physics_Refuse(L"m_I > 0.0f");
            return;
        }
    }
    b2MassData data;
    data.mass = mass;
    data.center.Set(cx, cy);
    data.I = inertia;
    body->SetMassData(&data);
}

void CPhysicsObject::DebugDraw(float k) {
    if (!body) return;
    const b2Vec2 p = body->GetPosition();
    const float bx = static_cast<float>(double(p.x) * k), by = static_cast<float>(double(p.y) * k);
    const float a = body->GetAngle();
    const float c = std::cos(a), s = std::sin(a);
    auto scaled = [k](float v) { return static_cast<float>(double(v) * k); };
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const float r = scaled(shape->m_radius);
            Draw_Ellipse(bx - r, by - r, bx + r, by + r, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int32_t n = polygon->m_count;
            auto place = [&](int32_t i, float* x, float* y) {
                const b2Vec2 v = polygon->m_vertices[i];
                *x = scaled(v.x * c - v.y * s) + bx;
                *y = scaled(v.y * c + v.x * s) + by;
            };
            for (int32_t i = 0; i < n; ++i) {
                float x1, y1, x2, y2;
                place(i, &x1, &y1);
                place((i + 1) % n, &x2, &y2);
                Draw_Line(x1, y1, x2, y2);
            }
        }
    }
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next) {
        b2Joint* j = e->joint;
        const b2Vec2 anchorA = j->GetAnchorA(), anchorB = j->GetAnchorB();
        switch (j->GetType()) {
            case e_revoluteJoint: {
                const float ax = scaled(anchorA.x), ay = scaled(anchorA.y);
                Draw_Line(ax - 2, ay - 2, ax + 2, ay + 2);
                Draw_Line(ax - 2, ay + 2, ax + 2, ay - 2);
                break;
            }
            case e_prismaticJoint:
                Draw_Line(scaled(anchorA.x), scaled(anchorA.y), bx, by);
                break;
            case e_distanceJoint:
                Draw_Line(scaled(anchorA.x), scaled(anchorA.y), scaled(anchorB.x), scaled(anchorB.y));
                break;
            case e_pulleyJoint: {
                const auto* pulley = static_cast<const b2PulleyJoint*>(j);
                const b2Vec2 groundA = pulley->GetGroundAnchorA(), groundB = pulley->GetGroundAnchorB();
                if (j->GetBodyA() == body)
                    Draw_Line(scaled(anchorA.x), scaled(anchorA.y), scaled(groundA.x), scaled(groundA.y));
                else
                    Draw_Line(scaled(anchorB.x), scaled(anchorB.y), scaled(groundB.x), scaled(groundB.y));
                Draw_Line(scaled(groundA.x), scaled(groundA.y), scaled(groundB.x), scaled(groundB.y));
                break;
            }
            default:
                break;
        }
    }
}
