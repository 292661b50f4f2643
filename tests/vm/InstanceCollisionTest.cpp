#include "CollisionFixture.h"
#include <cmath>

#include "vm/CollisionTree.h"
#include "vm/Services.h"

namespace {

using BoxTest = CollisionTest;

struct BoxCase {
    const char* what;
    int32_t sprite;
    float x, y, xscale, yscale, angle;
    bool tree, integer;
    int32_t left, top, right, bottom;
};

TEST_F(BoxTest, BoundingBoxes) {
    const BoxCase cases[] = {
        // 10.5 rounds to 10 (halves to even) and truncates to 10.
        {"round", SPR_BLOCK16, 10.5f, 3, 2, 2, 0, false, false, 10, 3, 41, 34},
        {"truncate", SPR_BLOCK16, 10.5f, 3, 2, 2, 0, true, false, 10, 3, 41, 34},
        {"round up", SPR_BLOCK16, 11.5f, 3, 1, 1, 0, false, false, 12, 3, 27, 18},
        {"truncate 11.5", SPR_BLOCK16, 11.5f, 3, 1, 1, 0, true, false, 11, 3, 26, 18},
        {"tree with integer option rounds", SPR_BLOCK16, 11.5f, 3, 1, 1, 0, true, true, 12, 3, 27, 18},
        {"mirrored", SPR_BLOCK16, 100, 50, -1, 1, 0, false, false, 84, 50, 99, 65},
        {"centred", SPR_CENTRED32, 100, 50, 1, 1, 0, false, false, 84, 34, 115, 65},
        {"quarter turn", SPR_CENTRED32, 100, 50, 1, 1, 90, false, false, 84, 34, 115, 65},
        {"half scale turned", SPR_BLOCK16, 0, 0, 0.5f, 0.5f, 90, false, false, 0, -8, 7, -1},
        {"no sprite", -1, 7.9f, -3.5f, 1, 1, 0, false, false, 7, -3, 7, -3},
    };
    for (const BoxCase& c : cases) {
        g_GameInfo.collisionTree = c.tree;
        g_CollisionIntegerMode = c.integer;
        CInstance* inst = Spawn(OBJ_WALL, c.x, c.y);
        inst->SetSpriteIndex(c.sprite);
        inst->SetImageXScale(c.xscale);
        inst->SetImageYScale(c.yscale);
        inst->SetImageAngle(c.angle);
        Collision_ComputeBoundingBox(inst, false);
        EXPECT_EQ(inst->bboxLeft, c.left) << c.what;
        EXPECT_EQ(inst->bboxTop, c.top) << c.what;
        EXPECT_EQ(inst->bboxRight, c.right) << c.what;
        EXPECT_EQ(inst->bboxBottom, c.bottom) << c.what;
        EXPECT_EQ(inst->bboxDirty, 0) << c.what;
    }
}

TEST_F(BoxTest, PointAndRectangleEdges) {
    CInstance* a = Make(OBJ_WALL, 10, 10, SPR_BLOCK16);  // box 10..25
    EXPECT_TRUE(a->CollisionPoint(10, 10, false));
    EXPECT_TRUE(a->CollisionPoint(25.9f, 25.9f, false));
    EXPECT_FALSE(a->CollisionPoint(26, 12, false));
    EXPECT_FALSE(a->CollisionPoint(12, 26, false));
    EXPECT_FALSE(a->CollisionPoint(9.99f, 12, false));
    EXPECT_TRUE(a->CollisionRectangle(30, 30, 25, 25, false));  // corners in any order
    EXPECT_FALSE(a->CollisionRectangle(26, 0, 40, 40, false));
    // An instance without a sprite has a one-pixel box and never passes.
    CInstance* bare = Make(OBJ_WALL, 50.5f, 50.5f, -1);
    EXPECT_FALSE(bare->CollisionPoint(50.5f, 50.5f, false));
    EXPECT_FALSE(bare->CollisionInstance(a, false));
    a->marked = 1;
    EXPECT_FALSE(a->CollisionPoint(12, 12, false));
}

TEST_F(BoxTest, InstancesTouchingEdgeToEdgeDoNotCollide) {
    CInstance* a = Make(OBJ_WALL, 0, 0, SPR_BLOCK16);
    CInstance* b = Make(OBJ_WALL, 16, 0, SPR_BLOCK16);
    EXPECT_FALSE(a->CollisionInstance(b, true));
    b->SetPosition(15, 15);
    EXPECT_TRUE(a->CollisionInstance(b, true));
    EXPECT_TRUE(b->CollisionInstance(a, true));
    EXPECT_FALSE(a->CollisionInstance(a, true));
}

TEST_F(BoxTest, PreciseMasksAndEllipsesAndLines) {
    CInstance* disc = Make(OBJ_WALL, 100, 100, SPR_DISC32);  // box 84..115
    EXPECT_TRUE(disc->CollisionPoint(85, 85, false));
    EXPECT_FALSE(disc->CollisionPoint(85, 85, true));  // outside the disc, inside the box
    EXPECT_TRUE(disc->CollisionPoint(100, 100, true));
    EXPECT_FALSE(disc->CollisionRectangle(84, 84, 87, 87, true));
    EXPECT_TRUE(disc->CollisionRectangle(84, 84, 87, 87, false));
    CInstance* corner = Make(OBJ_WALL, 70, 70, SPR_BLOCK16);  // box 70..85
    EXPECT_FALSE(disc->CollisionInstance(corner, true));
    EXPECT_TRUE(disc->CollisionInstance(corner, false));

    // An ellipse whose x ends round to one integer answers as the rectangle.
    EXPECT_EQ(disc->CollisionEllipse(99.6f, 0, 100.4f, 300, false), disc->CollisionRectangle(99.6f, 0, 100.4f, 300, false));
    EXPECT_FALSE(disc->CollisionEllipse(60, 60, 86, 86, false));  // the box's corner is outside the ellipse
    EXPECT_TRUE(disc->CollisionEllipse(60, 60, 110, 110, false));
    // Lines either way round agree.
    const float lines[][4] = {{0, 0, 200, 200}, {0, 200, 200, 0}, {90, 0, 90, 300}, {0, 86, 300, 86}, {0, 0, 60, 90}};
    for (const auto& l : lines) {
        EXPECT_EQ(disc->CollisionLine(l[0], l[1], l[2], l[3], true), disc->CollisionLine(l[2], l[3], l[0], l[1], true));
        EXPECT_EQ(disc->CollisionLine(l[0], l[1], l[2], l[3], false),
                  disc->CollisionLine(l[2], l[3], l[0], l[1], false));
    }
    EXPECT_TRUE(disc->CollisionLine(0, 0, 200, 200, true));
    EXPECT_FALSE(disc->CollisionLine(0, 0, 60, 90, false));
    // A zero-length line is a point.
    EXPECT_TRUE(disc->CollisionLine(100, 100, 100, 100, true));
    EXPECT_FALSE(disc->CollisionLine(85, 85, 85, 85, true));
}

TEST_F(BoxTest, RotatedBoxes) {
    // Two 16 x 16 boxes turned 45 degrees: their axis-aligned boxes overlap
    // while the diamonds do not.
    CInstance* a = Make(OBJ_WALL, 100, 100, SPR_ROTATED16);
    CInstance* b = Make(OBJ_WALL, 118, 118, SPR_ROTATED16);
    a->SetImageAngle(45);
    b->SetImageAngle(45);
    Collision_ComputeBoundingBox(a, false);
    Collision_ComputeBoundingBox(b, false);
    ASSERT_LT(b->bboxLeft, a->bboxRight + 1);
    EXPECT_FALSE(a->CollisionInstance(b, false));
    b->SetPosition(110, 110);
    EXPECT_TRUE(a->CollisionInstance(b, false));
    // Touching diamonds: edge to edge along the turned axis.
    b->SetPosition(100 + 16 * 0.70710678f * 2, 100);
    EXPECT_FALSE(a->CollisionInstance(b, false));
    double corners[8];
    a->GetOrientedBox(corners);
    for (double c : corners) EXPECT_EQ(c, std::round(c));
    EXPECT_FALSE(a->CollisionLine(100 + 12, 100 - 12, 100 + 20, 100 - 4, false));
    EXPECT_TRUE(a->CollisionLine(90, 100, 110, 100, false));
}

}  // namespace
