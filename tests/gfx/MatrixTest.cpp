#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Matrix.h"
#include "gfx/ViewArea.h"
#include "support/GfxTestEnv.h"

namespace {

Vec3 Apply(const Matrix44& m, Vec3 p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

bool IsIdentity(const Matrix44& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
}

TEST(Matrix, RotationsTurnTheWayScriptsExpect) {
    Matrix44 m;
    Matrix_BuildRotationZ(&m, 90);
    Vec3 p = Apply(m, {1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
    Vec3 axis = {0, 0, 2};
    Matrix_BuildRotationAxis(&m, &axis, 90);
    p = Apply(m, {1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_EQ(axis.z, 1.0f);  // normalised in place
    Matrix_BuildRotationX(&m, 90);
    p = Apply(m, {0, 1, 0});
    EXPECT_NEAR(p.z, -1, 1e-6);
    Matrix_BuildRotationY(&m, 90);
    p = Apply(m, {0, 0, 1});
    EXPECT_NEAR(p.x, -1, 1e-6);
}

TEST(Matrix, ProjectionsGuardAgainstDegenerateArguments) {
    Matrix44 m;
    Matrix_BuildPerspective(&m, 0, 10, 1, 100);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildPerspectiveFov(&m, 1.0f, 0, 1, 100);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildOrtho(&m, 10, 10, 5, 5);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildOrtho(&m, 640, -480, 1, 32000);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f / 640);
    EXPECT_FLOAT_EQ(m.m[1][1], -2.0f / 480);
    EXPECT_FLOAT_EQ(m.m[3][2], 1.0f / (1 - 32000));
    Matrix_BuildPerspective(&m, 2, 2, 1, 101);
    Vec3 nearPoint = Apply(m, {0, 0, 1}), farPoint = Apply(m, {0, 0, 101});
    EXPECT_NEAR(nearPoint.z / 1.0f, 0.0f, 1e-6);  // w = z for this projection
    EXPECT_NEAR(farPoint.z / 101.0f, 1.0f, 1e-6);
}

TEST(Matrix, BuildScalesAfterRotating) {
    Matrix44 m;
    Matrix_Build(&m, 0, 0, 0, 0, 0, 0, 2, 3, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], r == c ? (r < 3 ? r + 2.0f : 1.0f) : 0.0f);
    Matrix_Build(&m, 5, 6, 7, 0, 0, 90, 2, 1, 1);
    EXPECT_NEAR(m.m[1][0], 2.0f, 1e-6);
    EXPECT_EQ(m.m[3][0], 5.0f);
    EXPECT_EQ(m.m[3][2], 7.0f);
    // Against the product of the builders.
    Matrix44 ry, rx, rz, t, r;
    Matrix_BuildRotationY(&ry, 30);
    Matrix_BuildRotationX(&rx, 40);
    Matrix_BuildRotationZ(&rz, 50);
    Matrix_Multiply(&t, &ry, &rx);
    Matrix_Multiply(&r, &t, &rz);
    Matrix_Build(&m, 0, 0, 0, 40, 30, 50, 1, 1, 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.m[i][j], r.m[i][j], 1e-6);
}

TEST(Matrix, InvertAndLookAt) {
    Matrix44 m, inv, prod;
    Matrix_Identity(&m);
    EXPECT_TRUE(Matrix_Invert(&m));
    EXPECT_TRUE(IsIdentity(m));
    Matrix44 zero = {};
    EXPECT_FALSE(Matrix_Invert(&zero));
    for (int i = 0; i < 16; ++i) EXPECT_EQ((&zero.m[0][0])[i], 0.0f);
    Matrix_Build(&m, 3, 4, 5, 10, 20, 30, 2, 3, 4);
    inv = m;
    ASSERT_TRUE(Matrix_Invert(&inv));
    Matrix_Multiply(&prod, &m, &inv);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod.m[r][c], r == c ? 1 : 0, 1e-5);
    Vec3 eye = {10, 20, -100}, at = {10, 20, 0}, up = {0, 2, 0};
    Matrix_BuildLookAt(&m, &eye, &at, &up);
    Vec3 p = Apply(m, {10, 20, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 100, 1e-4);
    EXPECT_EQ(up.y, 2.0f);
}

TEST(Matrix, SetShiftsTheStoredProjectionByHalfAPixel) {
    GfxTest_HasGL();
    Graphics_SetViewport(0, 0, 64, 32);
    Matrix44 proj, world, view, got;
    Matrix_BuildOrtho(&proj, 64, -32, 1, 32000);
    Matrix_Build(&world, 1, 2, 0, 0, 0, 0, 1, 1, 1);
    Matrix_Identity(&view);
    Matrix_Set(MATRIX_WORLD, &world);
    Matrix_Set(MATRIX_VIEW, &view);
    Matrix_Set(MATRIX_PROJECTION, &proj);
    Matrix_Get(MATRIX_PROJECTION, &got);
    EXPECT_FLOAT_EQ(got.m[3][0], static_cast<float>(proj.m[3][0] - 1.0 / 64));
    EXPECT_FLOAT_EQ(got.m[3][1], static_cast<float>(proj.m[3][1] + 1.0 / 32));
    Matrix44 wv, wvp, expectWV, expectWVP;
    Matrix_Get(MATRIX_WORLD_VIEW, &wv);
    Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION, &wvp);
    Matrix_Multiply(&expectWV, &world, &view);
    Matrix_Multiply(&expectWVP, &expectWV, &got);
    EXPECT_EQ(0, memcmp(&wv, &expectWV, sizeof wv));
    EXPECT_EQ(0, memcmp(&wvp, &expectWVP, sizeof wvp));
    Graphics_HalfPixelAdjust = 0;
    Matrix_Set(MATRIX_PROJECTION, &proj);
    Matrix_Get(MATRIX_PROJECTION, &got);
    EXPECT_EQ(0, memcmp(&got, &proj, sizeof got));
    Graphics_HalfPixelAdjust = 1;
    Matrix_Identity(&world);
    Matrix_Set(MATRIX_WORLD, &world);
    Graphics_SetViewport(0, 0, 64, 64);
    Graphics_SetViewTransform(0, 0, 64, 64, 0);
}

}  // namespace
