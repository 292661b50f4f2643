// A builder-made game whose room has a physics world: its objects' physics
// settings give their instances bodies, the world steps in place of the
// built-in motion and contacts become collision events.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "runner/RoomState.h"
#include "runner/Runner.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Room.h"

using TestGame::g_Actions;

namespace {
// Ball, a circle of radius 8 falling onto Ground, a static box 200 x 20;
// the ball's collision with the ground ends the game.
GameDescription Game() {
    GameDescription d;
    d.sprites.resize(1);
    d.sprites[0].name = "Dot";
    d.sprites[0].width = d.sprites[0].height = 16;
    d.objects.resize(2);
    ObjectDesc& ball = d.objects[0];
    ball.name = "Ball";
    ball.sprite = ResourceRef::Named("Dot");
    ball.usesPhysics = true;
    ball.shape = 0;
    ball.density = 0.5f;
    ball.points = {{8, 8}, {8, 0}};
    EventDesc hit{4, 0, ResourceRef::Named("Ground"), ""};
    ball.events = {hit, EventDesc{3, 0, {}, ""}};
    ObjectDesc& ground = d.objects[1];
    ground.name = "Ground";
    ground.sprite = ResourceRef::Named("Dot");
    ground.usesPhysics = true;
    ground.shape = 1;
    ground.density = 0;
    ground.points = {{-100, -10}, {100, -10}, {100, 10}, {-100, 10}};
    d.rooms.resize(1);
    RoomDesc& r = d.rooms[0];
    r.name = "Drop";
    r.physics = true;
    r.gravityX = 0.5f;  // kept as a whole number: 0
    r.gravityY = 10.9f;
    r.pixelsToMetres = 0.1f;
    r.instances.resize(2);
    r.instances[0].object = ResourceRef::Named("Ball");
    r.instances[0].x = 100;
    r.instances[0].y = 100;
    r.instances[1].object = ResourceRef::Named("Ground");
    r.instances[1].x = 100;
    r.instances[1].y = 300;
    return d;
}
}  // namespace

TEST(PhysicsGame, BallFallsOntoTheGroundAndCollides) {
    TestGame::g_Log.clear();
    float landedX = -1, landedY = -1;
    int hits = 0;
    g_Actions["tsl_Object_Ball_Collision_1"] = [&](CInstance* self) {
        if (hits++ == 0) {
            landedX = self->x;
            landedY = self->y;
        }
        g_PendingRoom = ROOM_END_GAME;
    };
    // A step limit, so that a game without the collision ends too.
    int steps = 0;
    bool hadBody = false;
    g_Actions["tsl_Object_Ball_Step_0"] = [&](CInstance* self) {
        hadBody = hadBody || self->physics;
        if (++steps == 600) g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    g_Actions.clear();
    EXPECT_TRUE(hadBody);
    EXPECT_EQ(hits, 1);
    // The ball's centre rests 8 px above the ground's top edge (290); its
    // instance position is 8 px up and left of the centre.
    EXPECT_NEAR(landedX, 100, 0.5);
    EXPECT_NEAR(landedY, 290 - 16, 2);
}
