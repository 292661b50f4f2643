// Debug drawing of a physics world on the shared OpenGL device: what the
// library hands the renderer lands in room pixels, in the library's colours.
#include <box2d/box2d.h>

#include "DrawTest.h"
#include "builtins/PhysicsFamily.h"
#include "physics/PhysicsDebugRender.h"
#include "physics/PhysicsWorld.h"
#include "vm/Room.h"

namespace {
class PhysicsDebugDraw : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        Physics_RegisterBuiltins();
        room.physicsWorld = new CPhysicsWorld(0.1f, 60);
        g_CurrentRoom = &room;
        // A static 20 x 20 pixel box centred on (32, 32).
        b2BodyDef def;
        def.position.Set(3.2f, 3.2f);
        b2Body* body = room.physicsWorld->world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 1.0f);
        body->CreateFixture(&box, 0);
    }
    void TearDown() override {
        g_CurrentRoom = nullptr;
        delete room.physicsWorld;
        room.physicsWorld = nullptr;
        DrawTest::TearDown();
    }
    CRoom room;
};
}  // namespace

TEST_F(PhysicsDebugDraw, ShapesDrawInRoomPixelsAndObbDrawsNothing) {
    int32_t s = Target(64, 64);
    Call("physics_world_draw_debug", {Held(16)});
    Call("surface_reset_target");
    ExpectImage(s, 64, 64, [](int, int) -> uint32_t { return 0; });
    s = Target(64, 64);
    Call("physics_world_draw_debug", {Held(1)});
    Call("surface_reset_target");
    Graphics_FlushBatch();
    // The box is filled from (22, 22) to (42, 42); well outside it nothing.
    EXPECT_NE(Pixel(s, 32, 32) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(s, 10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(s, 50, 32) & 0xFFFFFF, 0u);
}

TEST(PhysicsDebugColour, LibraryColoursBecomeRoomColours) {
    EXPECT_EQ(CPhysicsDebugRender::RoomColour(b2Color(0.5f, 0.9f, 0)), 128 | 230 << 8);
    EXPECT_EQ(CPhysicsDebugRender::RoomColour(b2Color(1, 0, 1)), 0 | 0 << 16);  // 256 keeps its low 8 bits
}
