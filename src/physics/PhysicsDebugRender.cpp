#include "physics/PhysicsDebugRender.h"

#include <box2d/b2_world.h>

#include <cmath>

#include "gfx/DrawColour.h"
#include "gfx/Primitives.h"
#include "physics/PhysicsWorld.h"

namespace {
int32_t Component(float c) {
    return static_cast<int32_t>(c * 256.0f) & 255;
}

float PixelsPerMetre(const CPhysicsWorld* w) {
    return static_cast<float>(1.0 / w->pixelToMetreScale);
}
float Scaled(float metres, float k) {
    return static_cast<float>(double(metres) * k);
}
}  // namespace

int32_t CPhysicsDebugRender::RoomColour(const b2Color& c) {
    return Component(c.r) | Component(c.g) << 8 | Component(c.b) << 16;
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
    Draw_SetColour(RoomColour(colour));
    const float k = PixelsPerMetre(world);
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[(i + 1) % count];
        Draw_Line(Scaled(a.x, k), Scaled(a.y, k), Scaled(b.x, k), Scaled(b.y, k));
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
    Draw_SetColour(RoomColour(colour));
    const float k = PixelsPerMetre(world);
    for (int32 i = 1; i + 1 < count; ++i)
        Draw_Triangle(Scaled(v[0].x, k), Scaled(v[0].y, k), Scaled(v[i].x, k), Scaled(v[i].y, k),
                      Scaled(v[i + 1].x, k), Scaled(v[i + 1].y, k), false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) {
    Draw_SetColour(RoomColour(colour));
    const float k = PixelsPerMetre(world);
    Draw_Ellipse(Scaled(centre.x - radius, k), Scaled(centre.y - radius, k), Scaled(centre.x + radius, k),
                 Scaled(centre.y + radius, k), true);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&,
                                          const b2Color& colour) {
    Draw_SetColour(RoomColour(colour));
    const float k = PixelsPerMetre(world);
    Draw_Ellipse(Scaled(centre.x - radius, k), Scaled(centre.y - radius, k), Scaled(centre.x + radius, k),
                 Scaled(centre.y + radius, k), false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    Draw_SetColour(RoomColour(colour));
    const float k = PixelsPerMetre(world);
    Draw_Line(Scaled(p1.x, k), Scaled(p1.y, k), Scaled(p2.x, k), Scaled(p2.y, k));
}

// The body's axes, 0.4 m long: x in red, y in blue.
void CPhysicsDebugRender::DrawTransform(const b2Transform& xf) {
    const float k = PixelsPerMetre(world);
    const b2Vec2 p = xf.p;
    const b2Vec2 xAxis = p + 0.4f * b2Vec2(xf.q.c, xf.q.s);
    const b2Vec2 yAxis = p + 0.4f * b2Vec2(-xf.q.s, xf.q.c);
    Draw_SetColour(255);
    Draw_Line(Scaled(p.x, k), Scaled(p.y, k), Scaled(xAxis.x, k), Scaled(xAxis.y, k));
    Draw_SetColour(16711680);
    Draw_Line(Scaled(p.x, k), Scaled(p.y, k), Scaled(yAxis.x, k), Scaled(yAxis.y, k));
}

// A point of `size` pixels across.
void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float size, const b2Color& colour) {
    Draw_SetColour(RoomColour(colour));
    const float k = PixelsPerMetre(world), h = size * 0.5f;
    Draw_Ellipse(Scaled(p.x, k) - h, Scaled(p.y, k) - h, Scaled(p.x, k) + h, Scaled(p.y, k) + h, false);
}

void CPhysicsWorld::DrawDebug(uint32_t flags) {
    uint32 library = 0;
    if (flags & 1) library |= b2Draw::e_shapeBit;
    if (flags & 2) library |= b2Draw::e_jointBit;
    if (flags & 4) library |= b2Draw::e_centerOfMassBit;
    if (flags & 8) library |= b2Draw::e_aabbBit;
    if (flags & 64) library |= b2Draw::e_pairBit;
    debugRender->SetFlags(library);
    world->DebugDraw();
    debugRender->SetFlags(0);
}
