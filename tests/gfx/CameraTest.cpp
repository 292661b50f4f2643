// Cameras (follow rule, 2D test, view-area cache, application) and the
// world-transform stack with the 2D depth.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ValueOps.h"
#include "gfx/Camera.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Transform.h"
#include "gfx/ViewArea.h"
#include "support/GfxTestEnv.h"

namespace {

struct FollowCase {
    float target, viewX, viewW, border, speed, roomW, expected;
};

TEST(ViewFollow, KeepsBordersClampsToTheRoomAndLimitsSpeed) {
    const FollowCase cases[] = {
        {100, 0, 320, 32, -1, 1000, 0},        // inside the borders: stays
        {300, 0, 320, 32, -1, 1000, 12},       // past the right border
        {500, 0, 320, 200, -1, 1000, 340},     // borders wider than half: centred
        {400, 0, 320, 32, 4, 1000, 4},         // speed limit to the right
        {0, 100, 320, 32, 4, 1000, 96},        // and to the left
        {100, 0, 320, 32, -1, 200, -120},      // a room narrower than the view
    };
    for (const FollowCase& c : cases) {
        float x, y;
        View_Follow(c.target, 0, c.viewX, 0, c.viewW, 100, c.border, 0, c.speed, -1, c.roomW, 1000, &x, &y);
        EXPECT_FLOAT_EQ(x, c.expected) << c.target << " " << c.viewX << " " << c.border;
    }
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GFX_GL();
        CameraManager_Clear();
        Camera_CreateDefault();
    }
    void TearDown() override {
        CameraManager_Clear();
        Camera_DefaultId = -1;
        Graphics_SetViewTransform(0, 0, 64, 64, 0);
    }
};

TEST_F(CameraTest, OrthoCamerasAre2DAndApplyTheirArea) {
    CCamera* c = Camera_CreateFromView(10, 20, 320, 240, -1, -1, 0, 0, -1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->is2D, 1);
    EXPECT_EQ(Camera_Find(c->id), c);
    Camera_Apply(c);
    EXPECT_NEAR(Graphics_ViewArea.x, 10, 1e-3);
    EXPECT_NEAR(Graphics_ViewArea.y, 20, 1e-3);
    EXPECT_NEAR(Graphics_ViewArea.width, 320, 1e-3);
    EXPECT_NEAR(Graphics_ViewArea.height, 240, 1e-3);
    EXPECT_NEAR(std::fmod(Graphics_ViewArea.angle, 360.0f), 0, 1e-3);

    Matrix44 proj = c->projection;
    proj.m[2][3] = 1;  // element 11: a perspective term
    Camera_SetProjection(c, proj);
    EXPECT_EQ(c->is2D, 0);
    Camera_Apply(c);
    EXPECT_EQ(Graphics_ViewArea.x, 0);
}

TEST_F(CameraTest, ViewAreasComeFromTheCacheAndDestroyingClearsTheActiveCamera) {
    Camera_SetViewArea(0, 0, 100, 50, 0);
    CCamera* d = Camera_Find(Camera_DefaultId);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Camera_GetActive(), d);
    // Spoil the default camera's matrix: a cache hit restores it unbuilt.
    Matrix44 cached = d->view;
    d->view.m[3][0] = 12345;
    Camera_SetViewArea(0, 0, 100, 50, 0);
    EXPECT_EQ(d->view.m[3][0], cached.m[3][0]);
    Camera_Destroy(d->id);
    EXPECT_EQ(Camera_GetActive(), nullptr);
    EXPECT_EQ(Camera_Find(Camera_DefaultId), nullptr);
}

TEST(TransformStack, HoldsFiftyOneWorldMatrices) {
    REQUIRE_GFX_GL();
    TransformStack_Clear();
    for (int i = 0; i < TRANSFORM_STACK_ENTRIES; ++i) EXPECT_TRUE(TransformStack_Push()) << i;
    EXPECT_FALSE(TransformStack_Push());
    TransformStack_Clear();
    EXPECT_TRUE(TransformStack_Empty());
    EXPECT_FALSE(TransformStack_Pop());

    Matrix44 id, moved, now;
    Matrix_Identity(&id);
    Transform_SetWorld(id, false);
    ASSERT_TRUE(TransformStack_Push());
    moved = id;
    moved.m[3][0] = 5;
    Transform_SetWorld(moved, false);
    ASSERT_TRUE(TransformStack_Top());
    Matrix_Get(MATRIX_WORLD, &now);
    EXPECT_EQ(now.m[3][0], 0);
    EXPECT_FALSE(TransformStack_Empty());
    ASSERT_TRUE(TransformStack_Pop());
    EXPECT_TRUE(TransformStack_Empty());

    // Scaling then an added translation: the translation is not scaled.
    Matrix44 scale;
    Matrix_Identity(&scale);
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2;
    Transform_SetWorld(scale, false);
    Transform_SetWorld(moved, true);
    Matrix_Get(MATRIX_WORLD, &now);
    EXPECT_EQ(now.m[0][0], 2);
    EXPECT_EQ(now.m[3][0], 5);
    Transform_SetWorld(id, false);
}

TEST(TransformStack, DepthIsClampedOnlyIn3DOrVersion2) {
    REQUIRE_GFX_GL();
    Graphics_SetDepth(20000);
    EXPECT_EQ(DrawDepth, 0);
    Graphics_Set3DMode(true);
    Graphics_SetDepth(20000);
    EXPECT_EQ(DrawDepth, 16000);
    Graphics_SetDepth(-20000);
    EXPECT_EQ(DrawDepth, -16000);
    Graphics_Set3DMode(false);
    Graphics_SetDepth(5);
    EXPECT_EQ(DrawDepth, 0);
}

TEST(TransformStack, AxisRotationAboutZMatchesTheZRotation) {
    Matrix44 a, z;
    Vec3 axis = {0, 0, 1};
    Matrix_BuildRotationAxis(&a, &axis, -30);
    Matrix_BuildRotationZ(&z, 30);
    // The built-in passes the negated angle to the axis form.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], z.m[i][j], 1e-6) << i << j;
}

}  // namespace
