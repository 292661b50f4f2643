// Drives a physics world with operations read from the bytes: fixture
// descriptions of every shape and size (zero, negative, huge, not a number),
// bindings, pushes, velocities, mass data, joints of every kind with any
// values, value writes, removals, body destructions and steps. Whatever the
// values, nothing may fail inside the physics library: its assertions end
// the process, so a value that reaches it unchecked is a crash here.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Console.h"
#include "core/Error.h"
#include "core/ErrorReport.h"
#include "core/Globals.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsServices.h"
#include "physics/PhysicsWorld.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr int INSTANCES = 4;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Small(int32_t n) { return Byte() % n; }
    // Ordinary values most of the time, the awkward ones often enough: not
    // numbers, infinities, zeros, tiny and large sizes. (Finite values near
    // the end of single precision's range are not driven here: forces and
    // masses of that order overflow the library's own arithmetic.)
    float Number() {
        static const float SPECIAL[] = {0.0f,
                                        -0.0f,
                                        1e-7f,
                                        -1e-7f,
                                        1e-12f,
                                        1e6f,
                                        -1e6f,
                                        5e3f,
                                        -5e3f,
                                        250.0f,
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        0.004f,
                                        0.0049f,
                                        123456.0f};
        const uint8_t b = Byte();
        if (b < 224) return (static_cast<float>(b) - 112.0f) * 0.75f;
        return SPECIAL[b & 15];
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Quiet(const char*, bool) {}
void NoGameEnd() {}

CPhysicsFixture* Shape(Bytes& in, CPhysicsWorld* w) {
    CPhysicsFixture* f = PhysicsFixture_Create();
    const float s = w->pixelToMetreScale;
    switch (in.Small(5)) {
        case 0:
            f->SetCircleShape(in.Number() * s);
            break;
        case 1:
            f->SetBoxShape(in.Number() * s, in.Number() * s);
            break;
        case 2:
            f->SetEdgeShape(in.Number() * s, in.Number() * s, in.Number() * s, in.Number() * s);
            break;
        case 3: {
            f->SetPolygonShape();
            for (int i = in.Small(10); i > 0; --i) f->AddPoint(in.Number() * s, in.Number() * s);
            break;
        }
        default: {
            f->SetChainShape(in.Byte() & 1);
            for (int i = in.Small(12); i > 0; --i) f->AddPoint(in.Number() * s, in.Number() * s);
            break;
        }
    }
    f->def->density = in.Number();
    f->def->friction = in.Number();
    f->def->restitution = in.Number();
    f->def->isSensor = in.Byte() < 32;
    f->def->filter.groupIndex = static_cast<int16_t>(in.Small(5) - 2);
    f->linearDamping = in.Number();
    f->angularDamping = in.Number();
    f->awake = in.Byte() & 1;
    if (in.Byte() < 64) f->kinematic = 1;
    return f;
}

void MakeJoint(Bytes& in, CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b) {
    auto n = [&] { return in.Number(); };
    auto flag = [&] { return (in.Byte() & 1) != 0; };
    switch (in.Small(9)) {
        case 0:
            w->CreateDistanceJoint(a, b, n(), n(), n(), n(), flag());
            break;
        case 1:
            w->CreateRopeJoint(a, b, n(), n(), n(), n(), n(), flag());
            break;
        case 2:
            w->CreateRevoluteJoint(a, b, n(), n(), n(), n(), flag(), n(), n(), flag(), flag());
            break;
        case 3:
            w->CreatePrismaticJoint(a, b, n(), n(), n(), n(), n(), n(), flag(), n(), n(), flag(), flag());
            break;
        case 4:
            w->CreatePulleyJoint(a, b, n(), n(), n(), n(), n(), n(), n(), n(), n(), flag());
            break;
        case 5:
            w->CreateWheelJoint(a, b, n(), n(), n(), n(), flag(), n(), n(), n(), n(), flag());
            break;
        case 6:
            w->CreateWeldJoint(a, b, n(), n(), n(), n(), n(), flag());
            break;
        case 7:
            w->CreateFrictionJoint(a, b, n(), n(), n(), n(), flag());
            break;
        default: {
            CPhysicsJoint* j1 = CPhysicsJoint::Find(in.Small(40));
            CPhysicsJoint* j2 = CPhysicsJoint::Find(in.Small(40));
            if (j1 && j2) w->CreateGearJoint(a, b, j1, j2, n());
            break;
        }
    }
}

void Push(Bytes& in, CPhysicsObject* p) {
    auto n = [&] { return in.Number(); };
    switch (in.Small(10)) {
        case 0:
            p->ApplyForce(n(), n(), n(), n());
            break;
        case 1:
            p->ApplyImpulse(n(), n(), n(), n());
            break;
        case 2:
            p->ApplyLocalForce(n(), n(), n(), n());
            break;
        case 3:
            p->ApplyTorque(n());
            break;
        case 4:
            p->ApplyAngularImpulse(n());
            break;
        case 5:
            p->SetLinearVelocity(n(), n());
            break;
        case 6:
            p->SetAngularVelocity(n());
            break;
        case 7:
            p->SetPosition(n(), n());
            break;
        case 8:
            p->SetRotation(n());
            break;
        default:
            p->SetMassProperties(n(), n(), n(), n());
            break;
    }
}

void Change(Bytes& in, CPhysicsObject* p) {
    const int32_t index = in.Small(4);
    switch (in.Small(4)) {
        case 0:
            p->SetDensity(index, in.Number());
            break;
        case 1:
            p->SetFriction(index, in.Number());
            break;
        case 2:
            p->SetRestitution(index, in.Number());
            break;
        default:
            p->RemoveFixture(index);
            break;
    }
    if (in.Byte() < 40)
        g_PhysicsServices.setBody(p, nullptr, static_cast<PhysicsSetting>(in.Small(11)), in.Number(), 0);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_OutputConsole = &quiet;
    static const ErrorHooks hooks = {Quiet, NoGameEnd, nullptr};
    Error_SetHooks(&hooks);
    // A runtime error (a concave polygon) ends the game at the end of the
    // frame, as while a game runs, instead of the process.
    g_RunGameChanged = true;
    Physics_InstallServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    CRoom room;
    room.speed = 60;
    g_CurrentRoom = &room;
    const float scales[] = {0.1f, 0.01f, 1.0f, 0.5f};
    CPhysicsWorld* w = PhysicsWorld_Create(scales[in.Small(4)], 30 + in.Small(90), in.Number(), in.Number());
    room.physicsWorld = w;
    CInstance* inst[INSTANCES];
    for (int i = 0; i < INSTANCES; ++i) {
        inst[i] = new CInstance(in.Number(), in.Number(), 100000 + i, -1, false);
        inst[i]->imageAngle = in.Number();
    }
    for (int ops = 0; in.More() && ops < 200; ++ops) {
        CInstance* self = inst[in.Small(INSTANCES)];
        CPhysicsObject* p = self->physics;
        switch (in.Small(8)) {
            case 0:
            case 1: {
                CPhysicsFixture* f = Shape(in, w);
                w->BindFixture(f, self, in.Number(), in.Number());
                PhysicsFixture_Delete(f->id);
                break;
            }
            case 2:
                if (p) Push(in, p);
                break;
            case 3: {
                CPhysicsObject* q = inst[in.Small(INSTANCES)]->physics;
                if (p && q) MakeJoint(in, w, p, q);
                break;
            }
            case 4:
                if (p) Change(in, p);
                break;
            case 5:
                if (CPhysicsJoint* j = CPhysicsJoint::Find(in.Small(40))) {
                    const uint8_t what = in.Byte();
                    if (what < 100)
                        j->SetValue(in.Small(26), in.Number());
                    else if (what < 140)
                        j->EnableMotor(in.Byte() & 1);
                    else if (what < 200)
                        (void)j->GetValue(in.Small(26));
                    else
                        w->DeleteJoint(j->id);
                }
                break;
            case 6:
                if (in.Byte() < 60) {
                    delete self->physics;
                    self->physics = nullptr;
                } else if (in.Byte() < 128) {
                    w->SetGravity(in.Number(), in.Number());
                } else if (p) {
                    CInstance* other = inst[in.Small(INSTANCES)];
                    (void)w->TestOverlap(self, other, in.Number(), in.Number(), in.Number());
                }
                break;
            default:
                w->updateSpeed = 1 + in.Small(240);
                w->iterations = in.Small(12);
                w->Step(1 + in.Small(120), false);
                break;
        }
    }
    for (CInstance* i : inst) delete i;
    delete w;
    room.physicsWorld = nullptr;
    g_CurrentRoom = nullptr;
    return 0;
}
