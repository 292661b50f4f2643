// The world's debug drawer: the library's debug drawing calls it back with
// shapes, joints, centres of mass and bounding boxes in metres, which it
// draws in room pixels with the ordinary drawing primitives, each in the
// colour the library gives (left as the current draw colour afterwards).
#pragma once

#include <box2d/b2_draw.h>

struct CPhysicsWorld;

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsWorld* owner) : world(owner) { SetFlags(0); }
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                         const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

    // (red | green << 8 | blue << 16) of a library colour: each component
    // times 256, truncated, its low 8 bits.
    static int32_t RoomColour(const b2Color& colour);

    CPhysicsWorld* world;
};
