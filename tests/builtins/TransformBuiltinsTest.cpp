// The world-matrix stack, the composed world transforms and the 2D depth,
// through their built-ins, and a translated world read back from a surface.
#include <cmath>

#include "DrawTest.h"
#include "gfx/Matrix.h"
#include "gfx/Transform.h"

namespace {

class TransformBuiltins : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        D3DBuiltins_Register();
        Call("d3d_transform_stack_clear");
        Call("d3d_transform_set_identity");
    }
    void TearDown() override {
        Call("d3d_transform_stack_clear");
        Call("d3d_transform_set_identity");
        Call("d3d_end");
        DrawTest::TearDown();
    }
    static Matrix44 World() {
        Matrix44 m;
        Matrix_Get(MATRIX_WORLD, &m);
        return m;
    }
    static void ExpectSame(const Matrix44& a, const Matrix44& b) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5) << r << "," << c;
    }
    // d3d_transform_vertex of a point.
    std::array<double, 3> Through(double x, double y, double z) {
        Held v = Call("d3d_transform_vertex", {Held(x), Held(y), Held(z)});
        EXPECT_EQ(v.Kind(), VALUE_ARRAY);
        const RValue* p = v.v.arr->rows[0].values;
        return {p[0].real, p[1].real, p[2].real};
    }
};

TEST_F(TransformBuiltins, TheStackHoldsFiftyOneWorldsAndRestoresThem) {
    for (int i = 0; i < TRANSFORM_STACK_ENTRIES; ++i) EXPECT_EQ(Real("d3d_transform_stack_push"), 1) << i;
    EXPECT_EQ(Real("d3d_transform_stack_push"), 0);
    Call("d3d_transform_stack_clear");
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 1);
    for (const char* name : {"d3d_transform_stack_pop", "d3d_transform_stack_top", "d3d_transform_stack_discard"})
        EXPECT_EQ(Real(name), 0) << name;

    Call("d3d_transform_set_translation", {Held(5), Held(6), Held(0)});
    const Matrix44 pushed = World();
    Call("d3d_transform_stack_push");
    Call("d3d_transform_set_scaling", {Held(3), Held(3), Held(3)});
    EXPECT_EQ(Real("d3d_transform_stack_top"), 1);  // leaves the entry
    ExpectSame(World(), pushed);
    Call("d3d_transform_set_identity");
    EXPECT_EQ(Real("d3d_transform_stack_pop"), 1);
    ExpectSame(World(), pushed);
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 1);
    Call("d3d_transform_stack_push");
    EXPECT_EQ(Real("d3d_transform_stack_discard"), 1);
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 1);
}

TEST_F(TransformBuiltins, AddedTransformsComposeAfterTheWorld) {
    Call("d3d_transform_set_scaling", {Held(2), Held(2), Held(2)});
    Call("d3d_transform_add_translation", {Held(10), Held(0), Held(0)});
    auto p = Through(1, 1, 0);  // scaled first, then moved by the unscaled amount
    EXPECT_EQ(p[0], 12);
    EXPECT_EQ(p[1], 2);

    Call("d3d_transform_set_rotation_axis", {Held(0), Held(0), Held(1), Held(30)});
    const Matrix44 axis = World();
    Call("d3d_transform_set_rotation_z", {Held(30)});
    ExpectSame(World(), axis);
}

TEST_F(TransformBuiltins, DepthIsKeptOnlyIn3DMode) {
    Call("d3d_set_depth", {Held(20000)});
    EXPECT_EQ(DrawDepth, 0);
    EXPECT_EQ(Real("d3d_start"), 1);
    Call("d3d_set_depth", {Held(20000)});
    EXPECT_EQ(DrawDepth, 16000);
    Call("d3d_set_depth", {Held(-20)});
    EXPECT_EQ(DrawDepth, -20);
    Call("d3d_set_hidden", {Held(0)});
    EXPECT_EQ(GPUState_GetRenderState(1), 0);
    Call("d3d_set_hidden", {Held(1)});
    EXPECT_EQ(GPUState_GetRenderState(1), 1);
    EXPECT_EQ(Real("d3d_end"), 1);
    Call("d3d_set_hidden", {Held(1)});
    EXPECT_EQ(GPUState_GetRenderState(1), 0);
}

TEST_F(TransformBuiltins, ATranslatedWorldMovesWhatIsDrawn) {
    int32_t s = Target(32, 32);
    Call("d3d_transform_set_translation", {Held(10), Held(5), Held(0)});
    Call("draw_set_colour", {Held(0x0000FF)});
    Call("draw_rectangle", {Held(0), Held(0), Held(3), Held(3), Held(0)});
    Call("d3d_transform_set_identity");
    Call("surface_reset_target");
    ExpectImage(s, 32, 32, [](int x, int y) -> uint32_t {
        return x >= 10 && x <= 13 && y >= 5 && y <= 8 ? 0xFF0000FFu : 0;
    });
}

TEST_F(TransformBuiltins, AnOrthographicProjectionShowsItsRectangle) {
    // The room rectangle (100, 200, 16, 16) shown over the whole 32 x 32 surface.
    int32_t s = Target(32, 32);
    Call("d3d_set_projection_ortho", {Held(100), Held(200), Held(16), Held(16), Held(0)});
    Call("draw_set_colour", {Held(0x00FF00)});
    Call("draw_rectangle", {Held(108), Held(200), Held(115), Held(207), Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 32, 32, [](int x, int y) -> uint32_t { return x >= 16 && y < 16 ? 0xFF00FF00u : 0; });
}

}  // namespace
