// A small game for the physics built-ins: a room with a world (or none),
// objects with and without collision events between them, and handlers
// whose action each test chooses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BuiltinTest.h"
#include "vm/Room.h"

struct CPhysicsWorld;

enum PhysicsTestObject : int32_t {
    PHY_BALL = 0,    // collision with Ground
    PHY_GROUND = 1,  // collision with Ball
    PHY_LONER = 2,   // no events
    PHY_CHILD = 3,   // parent Ball, as many partners as its parent
    PHY_OBJECT_COUNT
};

class PhysicsTest : public BuiltinTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A world for the room: metres per pixel, updates per second.
    CPhysicsWorld* MakeWorld(float scale = 0.1f, int32_t updateSpeed = 60);
    CInstance* Make(int32_t object, float x, float y);
    // A new description of a box with these half sizes (pixels) and density.
    int32_t BoxFixture(float halfWidth, float halfHeight, float density);
    // Binds a box to the instance; the fixture index.
    int32_t BindBox(CInstance* inst, float halfWidth, float halfHeight, float density);
    void Step(int32_t steps, int32_t gameSpeed = 60);
    Held Id(const CInstance* inst) const;
    // A built-in instance variable read on the instance.
    Held Variable(CInstance* inst, const char* name, int32_t index = -2147483647 - 1);

    CRoom room;

public:
    // Run by the collision handlers: (self, other).
    static std::function<void(CInstance*, CInstance*)> onHit;
    static std::vector<std::string> log;
};
