// Fixture descriptions: templates the game's code builds with the
// physics_fixture_* built-ins (a shape and its points, material, group,
// sensor flag, the settings of a body that a binding creates) and binds to
// instances any number of times. They live in one process-wide table under
// ids handed out from 1 upwards and never reused. Lengths are metres.
#pragma once

#include <cstdint>

struct b2FixtureDef;
struct b2Vec2;
class CInstance;

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t id);
    ~CPhysicsFixture();
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    // Each setter first drops the shape and the point list. A circle or box
    // of a size that is not a positive number, or an edge with an end that
    // is not a number, leaves the description without a shape (binding it
    // then reports that no shape is present).
    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // A polygon takes up to 8 points, each checked for convexity; a chain
    // any number. False for any other shape, a full polygon or a failed
    // check (which has raised its runtime error).
    bool AddPoint(float x, float y);
    bool CheckConvex();
    // Builds the library polygon or chain from the points before a binding.
    // False, after the fatal report naming `inst`'s object, when the points
    // make no shape the library takes.
    bool FinalizeShape(CInstance* inst);
    void SetPointCapacity(int32_t n);

    float linearDamping = 0;
    float angularDamping = 0;
    uint8_t awake = 1;
    int32_t pointCount = 0;
    int32_t pointCapacity = 0;
    b2Vec2* points = nullptr;  // memory manager block
    uint8_t kinematic = 0;
    uint8_t chainLoop = 0;
    int32_t id;
    b2FixtureDef* def;  // owns its shape
    // The collision filter's category and mask words: 32 bits here, where
    // the library's own filter holds 16 (its group index stays there).
    uint32_t categoryBits = 1;
    uint32_t maskBits = 0xFFFF;

private:
    void DropShape();
};

CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
