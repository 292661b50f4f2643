#include "physics/PhysicsJoint.h"

#include <box2d/box2d.h>

#include <cmath>
#include <initializer_list>

#include "core/Globals.h"
#include "core/Hash.h"
#include "physics/PhysicsChecks.h"
#include "physics/PhysicsLimits.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"

namespace {
constexpr double PI_SINGLE = 3.1415927410125732;

CHash<CPhysicsJoint> s_Joints;
int32_t s_LastJointId = 0;

void TableInit() {
    s_Joints.Init(JOINT_TABLE_BUCKETS);
}
void TableTeardown() {
    s_Joints.Destroy(HASH_DISPOSE_DELETE);
}
// Global object row 33: the joint table.
const GlobalObjectRow JOINT_TABLE_ROW[] = {{33, "physics joint table", TableInit, TableTeardown}};
const GlobalObjectRegistrar s_JointTableRow(JOINT_TABLE_ROW, 1);

float Radians(float degrees) {
    return static_cast<float>(double(degrees) * PI_SINGLE / 180.0);
}
float Degrees(float radians) {
    return static_cast<float>(double(radians) * 180.0 / PI_SINGLE);
}

bool AllFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

void Wake(b2Body* a, b2Body* b) {
    a->SetAwake(true);
    b->SetAwake(true);
}

// Body a's local point of a world point.
b2Vec2 LocalPoint(const b2Body* body, b2Vec2 point) {
    const b2Vec2 p = body->GetPosition();
    const float c = body->GetTransform().q.c, s = body->GetTransform().q.s;
    const b2Vec2 d = point - p;
    return b2Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
}
// Body a's world point of a local point.
b2Vec2 WorldPoint(const b2Body* body, b2Vec2 local) {
    const b2Vec2 p = body->GetPosition();
    const float c = body->GetTransform().q.c, s = body->GetTransform().q.s;
    return b2Vec2(p.x + c * local.x - s * local.y, p.y + s * local.x + c * local.y);
}

// The scale and update speed that value reads convert with: the current
// room's world, or the joint's own when the room has none.
const CPhysicsWorld* ReadingWorld(const CPhysicsJoint* j) {
    const CPhysicsWorld* current = PhysicsWorld_Current();
    return current ? current : j->world;
}

bool Soft(const CPhysicsJoint* j) {
    return j->frequency > 0;
}
}  // namespace

CPhysicsJoint* CPhysicsJoint::Create(CPhysicsWorld* world, const b2JointDef* def, PhysicsJointKind kind) {
    b2Joint* joint = world->world->CreateJoint(def);
    auto* record = new CPhysicsJoint{world, joint, ++s_LastJointId, kind, 0, 0};
    s_Joints.Insert(record->id, record);
    return record;
}

CPhysicsJoint* CPhysicsJoint::Find(int32_t id) {
    return s_Joints.Find(id);
}

CPhysicsJoint* CPhysicsJoint::FindByJoint(const b2Joint* joint) {
    for (int32_t b = 0; b <= s_Joints.mask; ++b)
        for (CHashNode<CPhysicsJoint>* n = s_Joints.buckets[b].first; n; n = n->next) {
            if (!n->value) return nullptr;
            if (n->value->joint == joint) return n->value;
        }
    return nullptr;
}

bool CPhysicsJoint::Delete(CPhysicsWorld*, int32_t id) {
    CPhysicsJoint* record = Find(id);
    if (!record) return false;
    b2World* world = record->world->world;
    if (record->kind == JOINT_REVOLUTE || record->kind == JOINT_PRISMATIC) {
        for (b2Joint *j = world->GetJointList(), *next; j; j = next) {
            next = j->GetNext();
            if (j->GetType() != e_gearJoint) continue;
            auto* gear = static_cast<b2GearJoint*>(j);
            if (gear->GetJoint1() != record->joint && gear->GetJoint2() != record->joint) continue;
            if (CPhysicsJoint* coupling = FindByJoint(j))
                Delete(nullptr, coupling->id);
            else
                world->DestroyJoint(j);
            next = world->GetJointList();
        }
    }
    s_Joints.Delete(record->id);
    world->DestroyJoint(record->joint);
    delete record;
    return true;
}

bool CPhysicsWorld::DeleteJoint(int32_t id) {
    return CPhysicsJoint::Delete(this, id);
}

void CPhysicsWorld::DeleteAllJoints() {
    while (b2Joint* j = world->GetJointList()) {
        if (CPhysicsJoint* record = CPhysicsJoint::FindByJoint(j))
            CPhysicsJoint::Delete(this, record->id);
        else
            world->DestroyJoint(j);
    }
}

// ---------------------------------------------------------------- creation
// Each creator wakes both bodies, fills the library's definition in world
// units and makes the record; -1 when the values are ones the library would
// refuse.
namespace {
// Both bodies must live in the world that makes the joint (a persistent
// instance may carry a body of the room it came from).
bool Joinable(const CPhysicsWorld* w, const CPhysicsObject* a, const CPhysicsObject* b) {
    if (!a->body || !b->body || a->world != w || b->world != w) return false;
    if (a->body == b->body) return Physics_Refuse(L"def->bodyA != def->bodyB");
    return true;
}
}  // namespace

int32_t CPhysicsWorld::CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2,
                                           float y2, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchorA(x1 * s, y1 * s), anchorB(x2 * s, y2 * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchorA.IsValid() || !anchorB.IsValid()) return Physics_Refuse(L"anchor.IsValid()"), -1;
    Wake(a->body, b->body);
    b2DistanceJointDef def;
    def.Initialize(a->body, b->body, anchorA, anchorB);
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = collide;
    return CPhysicsJoint::Create(this, &def, JOINT_DISTANCE)->id;
}

int32_t CPhysicsWorld::CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2,
                                       float y2, float maxLength, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchorA(x1 * s, y1 * s), anchorB(x2 * s, y2 * s);
    const float length = static_cast<float>(double(maxLength) * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchorA.IsValid() || !anchorB.IsValid() || !std::isfinite(length))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    Wake(a->body, b->body);
    // A distance joint with no spring that only keeps the bodies within the
    // length: the rope's constraint.
    b2DistanceJointDef def;
    def.bodyA = a->body;
    def.bodyB = b->body;
    def.localAnchorA = LocalPoint(a->body, anchorA);
    def.localAnchorB = LocalPoint(b->body, anchorB);
    def.length = length;
    def.minLength = 0;
    def.maxLength = length;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = collide;
    return CPhysicsJoint::Create(this, &def, JOINT_ROPE)->id;
}

int32_t CPhysicsWorld::CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                           float lower, float upper, bool enableLimit, float maxMotorTorque,
                                           float motorSpeed, bool enableMotor, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchor(x * s, y * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchor.IsValid() || !AllFinite({lower, upper, maxMotorTorque, motorSpeed}))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    Wake(a->body, b->body);
    b2RevoluteJointDef def;
    def.Initialize(a->body, b->body, anchor);
    def.enableLimit = enableLimit;
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.enableMotor = enableMotor;
    def.motorSpeed = motorSpeed;
    def.maxMotorTorque = maxMotorTorque;
    def.collideConnected = collide;
    return CPhysicsJoint::Create(this, &def, JOINT_REVOLUTE)->id;
}

int32_t CPhysicsWorld::CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                            float axisX, float axisY, float lower, float upper,
                                            bool enableLimit, float maxMotorForce, float motorSpeed,
                                            bool enableMotor, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchor(x * s, y * s);
    const float lowerMetres = static_cast<float>(double(lower) * s),
                upperMetres = static_cast<float>(double(upper) * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchor.IsValid() || !AllFinite({axisX, axisY, lowerMetres, upperMetres, maxMotorForce, motorSpeed}))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    if (lowerMetres > upperMetres) return Physics_Refuse(L"m_lowerTranslation <= m_upperTranslation"), -1;
    Wake(a->body, b->body);
    b2PrismaticJointDef def;
    def.Initialize(a->body, b->body, anchor, b2Vec2(axisX, axisY));
    def.enableLimit = enableLimit;
    def.lowerTranslation = lowerMetres;
    def.upperTranslation = upperMetres;
    def.enableMotor = enableMotor;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    def.collideConnected = collide;
    return CPhysicsJoint::Create(this, &def, JOINT_PRISMATIC)->id;
}

int32_t CPhysicsWorld::CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, float gx1, float gy1,
                                         float gx2, float gy2, float lx1, float ly1, float lx2, float ly2,
                                         float ratio, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 groundA(gx1 * s, gy1 * s), groundB(gx2 * s, gy2 * s);
    if (!Joinable(this, a, b)) return -1;
    if (!groundA.IsValid() || !groundB.IsValid() || !AllFinite({lx1, ly1, lx2, ly2, ratio}))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    if (!(ratio > b2_epsilon)) return Physics_Refuse(L"ratio > b2_epsilon"), -1;
    Wake(a->body, b->body);
    b2PulleyJointDef def;
    def.Initialize(a->body, b->body, groundA, groundB, WorldPoint(a->body, b2Vec2(lx1, ly1)),
                   WorldPoint(b->body, b2Vec2(lx2, ly2)), ratio);
    def.collideConnected = collide;
    return CPhysicsJoint::Create(this, &def, JOINT_PULLEY)->id;
}

int32_t CPhysicsWorld::CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float axisX,
                                        float axisY, bool enableMotor, float maxMotorTorque, float motorSpeed,
                                        float frequency, float dampingRatio, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchor(x * s, y * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchor.IsValid() || !AllFinite({axisX, axisY, maxMotorTorque, motorSpeed, frequency, dampingRatio}))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    Wake(a->body, b->body);
    b2WheelJointDef def;
    def.Initialize(a->body, b->body, anchor, b2Vec2(axisX, axisY));
    def.enableMotor = enableMotor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    def.collideConnected = collide;
    CPhysicsJoint* record = CPhysicsJoint::Create(this, &def, JOINT_WHEEL);
    record->frequency = frequency;
    record->dampingRatio = dampingRatio;
    record->ApplySpring();
    return record->id;
}

int32_t CPhysicsWorld::CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                       float referenceAngle, float frequency, float dampingRatio,
                                       bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchor(x * s, y * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchor.IsValid() || !AllFinite({referenceAngle, frequency, dampingRatio}))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    Wake(a->body, b->body);
    b2WeldJointDef def;
    def.Initialize(a->body, b->body, anchor);
    def.referenceAngle = static_cast<float>(-double(referenceAngle) * PI_SINGLE / 180.0);
    def.collideConnected = collide;
    CPhysicsJoint* record = CPhysicsJoint::Create(this, &def, JOINT_WELD);
    record->frequency = frequency;
    record->dampingRatio = dampingRatio;
    record->ApplySpring();
    return record->id;
}

int32_t CPhysicsWorld::CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                           float maxForce, float maxTorque, bool collide) {
    const float s = pixelToMetreScale;
    const b2Vec2 anchor(x * s, y * s);
    if (!Joinable(this, a, b)) return -1;
    if (!anchor.IsValid() || !AllFinite({maxForce, maxTorque}))
        return Physics_Refuse(L"anchor.IsValid()"), -1;
    Wake(a->body, b->body);
    b2FrictionJointDef def;
    def.Initialize(a->body, b->body, anchor);
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    def.collideConnected = collide;
    return CPhysicsJoint::Create(this, &def, JOINT_FRICTION)->id;
}

int32_t CPhysicsWorld::CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* first,
                                       CPhysicsJoint* second, float ratio) {
    for (const CPhysicsJoint* j : {first, second})
        if (j->kind != JOINT_REVOLUTE && j->kind != JOINT_PRISMATIC) return -1;
    if (!Joinable(this, a, b) || first->world != this || second->world != this) return -1;
    if (!std::isfinite(ratio)) return Physics_Refuse(L"b2IsValid(ratio)"), -1;
    Wake(a->body, b->body);
    b2GearJointDef def;
    def.bodyA = a->body;
    def.bodyB = b->body;
    def.joint1 = first->joint;
    def.joint2 = second->joint;
    def.ratio = ratio;
    def.collideConnected = false;
    return CPhysicsJoint::Create(this, &def, JOINT_GEAR)->id;
}

// ---------------------------------------------------------------- values
void CPhysicsJoint::ApplySpring() {
    // A negative frequency or ratio would feed energy in: none is taken.
    const float f = Physics_NonNegative(frequency), ratio = Physics_NonNegative(dampingRatio);
    float stiffness = 0, damping = 0;
    b2Body* a = joint->GetBodyA();
    b2Body* b = joint->GetBodyB();
    if (kind == JOINT_WELD)
        b2AngularStiffness(stiffness, damping, f, ratio, a, b);
    else
        b2LinearStiffness(stiffness, damping, f, ratio, a, b);
    if (kind == JOINT_WHEEL) {
        auto* wheel = static_cast<b2WheelJoint*>(joint);
        wheel->SetStiffness(stiffness);
        wheel->SetDamping(damping);
    } else if (kind == JOINT_WELD) {
        auto* weld = static_cast<b2WeldJoint*>(joint);
        weld->SetStiffness(stiffness);
        weld->SetDamping(damping);
    } else if (kind == JOINT_DISTANCE) {
        // Without a spring the joint is a rigid rod at its length; with one
        // it springs freely around it.
        auto* d = static_cast<b2DistanceJoint*>(joint);
        d->SetStiffness(stiffness);
        d->SetDamping(damping);
        const float length = d->GetLength();
        d->SetMaxLength(b2_maxFloat);
        d->SetMinLength(Soft(this) ? 0.0f : length);
        d->SetMaxLength(Soft(this) ? b2_maxFloat : length);
    }
}

void CPhysicsJoint::EnableMotor(bool flag) {
    switch (kind) {
        case JOINT_REVOLUTE:
            Wake(joint->GetBodyA(), joint->GetBodyB());
            static_cast<b2RevoluteJoint*>(joint)->EnableMotor(flag);
            break;
        case JOINT_PRISMATIC:
            Wake(joint->GetBodyA(), joint->GetBodyB());
            static_cast<b2PrismaticJoint*>(joint)->EnableMotor(flag);
            break;
        case JOINT_WHEEL:
            Wake(joint->GetBodyA(), joint->GetBodyB());
            static_cast<b2WheelJoint*>(joint)->EnableMotor(flag);
            break;
        default:
            break;
    }
}

float CPhysicsJoint::GetValue(int32_t selector) const {
    const CPhysicsWorld* reading = ReadingWorld(this);
    const float scale = reading->pixelToMetreScale;
    const float r = static_cast<float>(1.0 / static_cast<float>(reading->updateSpeed));
    const float rOwn = static_cast<float>(1.0 / static_cast<float>(world->updateSpeed));
    auto room = [scale](float metres) { return metres / scale; };
    // Each kind is cast to only once its kind is known.
    auto revolute = [this] { return static_cast<const b2RevoluteJoint*>(joint); };
    auto prismatic = [this] { return static_cast<const b2PrismaticJoint*>(joint); };
    auto wheel = [this] { return static_cast<const b2WheelJoint*>(joint); };
    auto distance = [this] { return static_cast<const b2DistanceJoint*>(joint); };
    auto pulley = [this] { return static_cast<const b2PulleyJoint*>(joint); };
    auto friction = [this] { return static_cast<const b2FrictionJoint*>(joint); };
    const bool spring = kind == JOINT_DISTANCE || kind == JOINT_WHEEL || kind == JOINT_WELD;
    switch (selector) {
        case 0:
            return room(joint->GetAnchorA().x);
        case 1:
            return room(joint->GetAnchorA().y);
        case 2:
            return room(joint->GetAnchorB().x);
        case 3:
            return room(joint->GetAnchorB().y);
        case 4:
            return joint->GetReactionForce(r).x;
        case 5:
            return joint->GetReactionForce(r).y;
        case 6:
            return joint->GetReactionTorque(r);
        case 7:
            if (kind == JOINT_REVOLUTE) return revolute()->GetMotorSpeed();
            if (kind == JOINT_PRISMATIC) return prismatic()->GetMotorSpeed();
            if (kind == JOINT_WHEEL) return wheel()->GetMotorSpeed();
            return 0;
        case 8:
            if (kind == JOINT_REVOLUTE) return revolute()->GetJointAngle();
            if (kind == JOINT_WELD) return static_cast<const b2WeldJoint*>(joint)->GetReferenceAngle();
            return 0;
        case 9:
            if (kind == JOINT_REVOLUTE) return revolute()->GetMotorTorque(rOwn);
            if (kind == JOINT_WHEEL) return wheel()->GetMotorTorque(rOwn);
            return 0;
        case 10:
            if (kind == JOINT_REVOLUTE) return revolute()->GetMaxMotorTorque();
            if (kind == JOINT_WHEEL) return wheel()->GetMaxMotorTorque();
            return 0;
        case 11:
            if (kind == JOINT_PRISMATIC) return room(prismatic()->GetJointTranslation());
            if (kind == JOINT_WHEEL) return room(wheel()->GetJointTranslation());
            return 0;
        case 12:
            if (kind == JOINT_PRISMATIC) return prismatic()->GetJointSpeed();
            if (kind == JOINT_WHEEL) return wheel()->GetJointAngularSpeed();
            return 0;
        case 13:
            return kind == JOINT_PRISMATIC ? prismatic()->GetMotorForce(rOwn) : 0;
        case 14:
            return kind == JOINT_PRISMATIC ? prismatic()->GetMaxMotorForce() : 0;
        case 15:
            if (kind == JOINT_DISTANCE) return room(distance()->GetLength());
            if (kind == JOINT_PULLEY) return room(pulley()->GetLengthA());
            return 0;
        case 16:
            return kind == JOINT_PULLEY ? room(pulley()->GetLengthB()) : 0;
        case 17:
            return spring ? dampingRatio : 0;
        case 18:
            return spring ? frequency : 0;
        case 19:
            return kind == JOINT_REVOLUTE ? Degrees(revolute()->GetLowerLimit()) : 0;
        case 20:
            return kind == JOINT_REVOLUTE ? Degrees(revolute()->GetUpperLimit()) : 0;
        case 21:
            return kind == JOINT_REVOLUTE && revolute()->IsLimitEnabled() ? 1 : 0;
        case 22:
            return kind == JOINT_ROPE ? room(distance()->GetMaxLength()) : 0;
        case 23:
            return kind == JOINT_FRICTION ? friction()->GetMaxTorque() : 0;
        case 24:
            return kind == JOINT_FRICTION ? friction()->GetMaxForce() : 0;
        default:
            return 0;
    }
}

void CPhysicsJoint::SetValue(int32_t selector, float value) {
    if (!std::isfinite(value)) return void(Physics_Refuse(L"b2IsValid(value)"));
    auto revolute = [this] { return static_cast<b2RevoluteJoint*>(joint); };
    auto distance = [this] { return static_cast<b2DistanceJoint*>(joint); };
    auto friction = [this] { return static_cast<b2FrictionJoint*>(joint); };
    const bool spring = kind == JOINT_DISTANCE || kind == JOINT_WHEEL || kind == JOINT_WELD;
    switch (selector) {
        case 7:
            if (kind != JOINT_REVOLUTE && kind != JOINT_PRISMATIC && kind != JOINT_WHEEL) return;
            Wake(joint->GetBodyA(), joint->GetBodyB());
            if (kind == JOINT_REVOLUTE) revolute()->SetMotorSpeed(value);
            if (kind == JOINT_PRISMATIC) static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(value);
            if (kind == JOINT_WHEEL) static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(value);
            return;
        case 10:
            if (kind == JOINT_REVOLUTE) revolute()->SetMaxMotorTorque(value);
            if (kind == JOINT_WHEEL) static_cast<b2WheelJoint*>(joint)->SetMaxMotorTorque(value);
            return;
        case 14:
            if (kind == JOINT_PRISMATIC) static_cast<b2PrismaticJoint*>(joint)->SetMaxMotorForce(value);
            return;
        case 15:
            if (kind != JOINT_DISTANCE) return;
            distance()->SetLength(value);
            ApplySpring();
            return;
        case 17:
        case 18:
            if (!spring) return;
            (selector == 17 ? dampingRatio : frequency) = value;
            ApplySpring();
            return;
        case 19:
        case 20: {
            if (kind != JOINT_REVOLUTE) return;
            const float lower = selector == 19 ? Radians(value) : revolute()->GetLowerLimit();
            const float upper = selector == 20 ? Radians(value) : revolute()->GetUpperLimit();
            if (!(lower <= upper)) return void(Physics_Refuse(L"lower <= upper"));
            revolute()->SetLimits(lower, upper);
            return;
        }
        case 21:
            if (kind == JOINT_REVOLUTE) revolute()->EnableLimit(value > 0.5f);
            return;
        case 22:
            if (kind == JOINT_ROPE) distance()->SetMaxLength(value);
            return;
        case 23:
        case 24:
            if (kind != JOINT_FRICTION) return;
            if (!(value >= 0))
                return void(Physics_Refuse(selector == 23 ? L"b2IsValid(torque) && torque >= 0.0f"
                                                          : L"b2IsValid(force) && force >= 0.0f"));
            if (selector == 23)
                friction()->SetMaxTorque(value);
            else
                friction()->SetMaxForce(value);
            return;
        default:
            return;
    }
}
