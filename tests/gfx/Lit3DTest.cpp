// 3D drawing under a perspective projection with a depth buffer, read back:
// nearer faces hide farther ones whatever the order they are drawn in; a
// directional and a point light give the fixed-function light's colours;
// depth fog mixes the fog colour in by distance. Lit and fogged colours are
// compared within a tolerance of two steps a channel.
#include <cmath>
#include <cstdlib>

#include "gfx/Lights.h"
#include "gfx/Matrix.h"
#include "gfx/Prim3D.h"
#include "resources/DrawTestEnv.h"

namespace {

constexpr float kNear = 1, kFar = 100;

class Lit3D : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        Matrix_Get(MATRIX_VIEW, &kept[0]);
        Matrix_Get(MATRIX_PROJECTION, &kept[1]);
        keptProjection = Graphics_Projection;
        Graphics_Projection.orthographic = false;  // fog by distance, not by the 2D depth range
        // The eye at the origin looking along +z, 90 degrees of view.
        Matrix44 view, projection;
        const Vec3 eye{0, 0, 0}, at{0, 0, 1}, up{0, -1, 0};
        Matrix_BuildLookAt(&view, &eye, &at, &up);
        Matrix_BuildPerspectiveFov(&projection, 3.1415927f / 2, 1, kNear, kFar);
        Graphics_HalfPixelAdjust = 0;
        Matrix_Set(MATRIX_VIEW, &view);
        Matrix_Set(MATRIX_PROJECTION, &projection);
        GPUState_SetRenderState(1, 1);  // depth test
        GPUState_SetRenderState(4, 1);  // depth write
        Graphics_Clear(0xFF000000, 1.0f, 0, 3);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        Graphics_FlushBatch();
        GPUState_SetRenderState(1, 0);
        GPUState_SetRenderState(21, 0);
        GPUState_SetRenderState(13, 0);
        for (int i = 0; i < 8; ++i) Light_Enable(i, false);
        Light_SetAmbient(0);
        Matrix_Set(MATRIX_VIEW, &kept[0]);
        Matrix_Set(MATRIX_PROJECTION, &kept[1]);
        Graphics_HalfPixelAdjust = 1;
        Graphics_Projection = keptProjection;
        Graphics_FlushBatch();
    }
    // A square facing the eye at depth z, half size h, of one colour.
    static void Square(float z, float h, uint32_t colour) {
        Prim3D_Begin(6, -1);
        const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (const auto& c : corners) Prim3D_Vertex(c[0], c[1], z, 0, 0, -1, colour, 0, 0, false);
        Prim3D_Submit();
    }
    static bool Near(uint32_t got, uint32_t want) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((want >> shift) & 255)) > 2)
                return false;
        return true;
    }
    Matrix44 kept[2];
    ProjectionState keptProjection{};
};

TEST_F(Lit3D, NearerFacesHideFartherOnes) {
    Square(10, 2, 0xFF0000FF);   // blue, near: covers the middle
    Square(20, 20, 0xFFFF0000);  // red, far and larger, drawn after
    Graphics_FlushBatch();
    EXPECT_EQ(Pixel(32, 32), 0xFF0000FFu);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
}

TEST_F(Lit3D, DirectionalAndPointLights) {
    GPUState_SetRenderState(21, 1);
    Light_SetAmbient(0x00101010);
    // Shining 60 degrees off the eye's line: a cosine of one half.
    Light_SetDirectional(0, 0, std::sin(3.1415927f / 3), std::cos(3.1415927f / 3), 0xFFFFFF);
    Light_Enable(0, true);
    Square(10, 20, 0xFFC0C0C0);
    Graphics_FlushBatch();
    const uint32_t half = 0x10 + 0xC0 / 2;
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000u | half << 16 | half << 8 | half)) << std::hex << Pixel(32, 32);

    // A point light alone, 5 in front of the square's middle, range 100:
    // lit at the corners (as the fixed function lights, per vertex), each
    // 28.7 away at a cosine of 5 / 28.7, attenuated by 1 / (1 + d / 100).
    Light_Enable(0, false);
    Light_SetAmbient(0);
    Light_SetPoint(1, 0, 0, 5, 100, 0x0000FF);
    Light_Enable(1, true);
    Graphics_Clear(0xFF000000, 1.0f, 0, 3);
    Square(10, 20, 0xFFFFFFFF);
    Graphics_FlushBatch();
    const double d = std::sqrt(20.0 * 20 * 2 + 5 * 5);
    const uint32_t red = static_cast<uint32_t>(255.0 * (5 / d) / (1 + d / 100) + 0.5);
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000u | red << 16)) << std::hex << Pixel(32, 32);
    // Out of range the light gives nothing.
    Light_SetPoint(1, 0, 0, 5, 20, 0x0000FF);
    Graphics_Clear(0xFF000000, 1.0f, 0, 3);
    Square(10, 20, 0xFFFFFFFF);
    Graphics_FlushBatch();
    EXPECT_EQ(Pixel(32, 32), 0xFF000000u);
}

TEST_F(Lit3D, FogMixesByDistance) {
    Graphics_SetFog(true, 0xFF0000, 0, 40);  // blue fog from 0 to 40
    Square(10, 20, 0xFFFF0000);              // a quarter of the way
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000u | 191u << 16 | 64u)) << std::hex << Pixel(32, 32);
    Graphics_SetFog(false, 0, 0, 0);
}

}  // namespace
