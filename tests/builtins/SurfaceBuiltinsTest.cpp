// Surfaces through their built-ins: exact read-back of what was drawn, the
// surface stack and its two limits, copies with clipping, and bad ids and
// sizes that must never crash.
#include "DrawTest.h"

namespace {

using SurfaceBuiltins = DrawTest;

constexpr uint32_t kOpaque = 0xFF000000u;

TEST_F(SurfaceBuiltins, GetPixelReturnsExactlyTheColourDrawn) {
    int32_t s = Target(32, 16, 0x000000, 0);
    // Colours a floor generator might use to mark cells: every byte matters.
    const uint32_t colours[] = {0x123456, 0x010203, 0xFEFDFC, 0x7F8081};
    for (int i = 0; i < 4; ++i) {
        Call("draw_set_colour", {Held(static_cast<double>(colours[i]))});
        Call("draw_rectangle", {Held(4 * i), Held(6), Held(4 * i + 2), Held(9), Held(0)});
    }
    EXPECT_EQ(Real("surface_reset_target"), 1.0);
    ExpectImage(s, 32, 16, [&](int x, int y) -> uint32_t {
        int i = x / 4;
        if (i < 4 && x % 4 <= 2 && y >= 6 && y <= 9) return kOpaque | colours[i];
        return 0;
    });
    EXPECT_EQ(Real("surface_getpixel", {Held(s), Held(0), Held(6)}), 0x123456);
    EXPECT_EQ(Pixel(s, 8, 7), kOpaque | 0xFEFDFC);
}

TEST_F(SurfaceBuiltins, APointLightsOnePixelInItsColour) {
    // Which pixel a point on a pixel corner lights is the rasteriser's
    // choice; the colour and the count are not.
    int32_t s = Target(8, 8);
    Call("draw_set_colour", {Held(0x0A0B0C)});
    Call("draw_point", {Held(3), Held(3)});
    Call("surface_reset_target");
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (uint32_t p = Pixel(s, x, y)) {
                ++lit;
                EXPECT_EQ(p, kOpaque | 0x0A0B0C);
                EXPECT_NEAR(x, 3.5, 1.0);
                EXPECT_NEAR(y, 3.5, 1.0);
            }
    EXPECT_EQ(lit, 1);
}

TEST_F(SurfaceBuiltins, ClearAlphaKeepsItsAlphaByte) {
    int32_t s = Target(4, 4, 0x0000FF, 0.5);
    Call("surface_reset_target");
    EXPECT_EQ(Pixel(s, 1, 1), 0x7F0000FFu);
    Call("surface_set_target", {Held(s)});
    Call("draw_clear", {Held(0x00FF00)});
    Call("surface_reset_target");
    EXPECT_EQ(Pixel(s, 3, 3), 0xFF00FF00u);
}

TEST_F(SurfaceBuiltins, StackRestoresTargetsAndReportsItsLimits) {
    int32_t a = Target(8, 8, 0xFF0000, 1);
    int32_t b = Target(8, 8, 0x00FF00, 1);
    EXPECT_EQ(Surface_CurrentTargets[0], b);
    EXPECT_EQ(Real("surface_reset_target"), 1.0);
    EXPECT_EQ(Surface_CurrentTargets[0], a);
    EXPECT_EQ(Real("surface_reset_target"), 1.0);
    EXPECT_EQ(Surface_CurrentTargets[0], -1);
    EXPECT_EQ(Real("surface_reset_target"), 0.0);
    EXPECT_EQ(Pixel(a, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(b, 0, 0), 0xFF00FF00u);

    // The same target again pushes without a device change: 36 entries.
    for (int i = 0; i < SURFACE_STACK_ENTRIES; ++i) EXPECT_EQ(Real("surface_set_target", {Held(a)}), 1.0) << i;
    EXPECT_EQ(Real("surface_set_target", {Held(a)}), 0.0);
    while (Surface_StackDepth() > 0) Surface_ResetTarget();

    // Alternating targets change the device each time: 8 levels.
    errors.Clear();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Real("surface_set_target", {Held(i % 2 ? b : a)}), 1.0) << i;
    EXPECT_EQ(Real("surface_set_target", {Held(a)}), 0.0);
    EXPECT_EQ(errors.Only(),
              "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    EXPECT_EQ(Real("surface_set_target_ext", {Held(4), Held(a)}), 0.0);
}

TEST_F(SurfaceBuiltins, FreeingTheTargetPopsTheStack) {
    int32_t s = Target(8, 8);
    ASSERT_EQ(Surface_StackDepth(), 1);
    Call("surface_free", {Held(s)});
    EXPECT_EQ(Surface_StackDepth(), 0);
    EXPECT_EQ(Real("surface_exists", {Held(s)}), 0.0);
    // Ids are not handed out again.
    EXPECT_GT(Real("surface_create", {Held(4), Held(4)}), s);
}

TEST_F(SurfaceBuiltins, CopiesAreClippedAgainstBothSurfaces) {
    int32_t src = Target(100, 100, 0x0000FF, 1);
    Call("surface_reset_target");
    int32_t dst = Target(100, 100, 0x00FF00, 1);
    Call("surface_reset_target");
    Call("surface_copy", {Held(dst), Held(60), Held(0), Held(src)});
    EXPECT_EQ(Pixel(dst, 59, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(dst, 60, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(dst, 99, 99), 0xFF0000FFu);

    int32_t dst2 = Target(100, 100, 0x00FF00, 1);
    Call("surface_reset_target");
    Call("surface_copy_part", {Held(dst2), Held(10), Held(0), Held(src), Held(-5), Held(0), Held(20), Held(1)});
    EXPECT_EQ(Pixel(dst2, 14, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(dst2, 15, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(dst2, 29, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(dst2, 30, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(dst2, 15, 1), 0xFF00FF00u);
    EXPECT_EQ(Surface_StackDepth(), 0);
}

TEST_F(SurfaceBuiltins, BadIdsAndSizesNeverCrash) {
    errors.Clear();
    EXPECT_EQ(Real("surface_getpixel", {Held(999), Held(0), Held(0)}), 0.0);
    EXPECT_EQ(errors.Only(), "Trying to use non-existing surface.");
    errors.Clear();
    Call("draw_surface_part", {Held(999), Held(0), Held(0), Held(1), Held(1), Held(0), Held(0)});
    EXPECT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(Real("surface_get_width", {Held(999)}), -1.0);
    EXPECT_EQ(Real("surface_set_target", {Held(999)}), 0.0);
    Held texture = Call("surface_get_texture", {Held(999)});
    EXPECT_EQ(texture.Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(reinterpret_cast<intptr_t>(texture.v.ptr), -1);
    Call("surface_free", {Held(999)});

    errors.Clear();
    Call("surface_create", {Held(0), Held(10)});
    EXPECT_EQ(errors.Only(), "Can't create a surface with either a width or height of 0");

    // Sizes no device can make: the surface exists without a texture.
    for (auto size : {std::pair{-5, 10}, std::pair{100000, 100000}, std::pair{1 << 30, 2}}) {
        int32_t s = static_cast<int32_t>(Real("surface_create", {Held(size.first), Held(size.second)}));
        ASSERT_GE(s, 0);
        EXPECT_EQ(Real("surface_exists", {Held(s)}), 1.0);
        EXPECT_EQ(Real("surface_set_target", {Held(s)}), 0.0);
        EXPECT_EQ(Real("surface_getpixel", {Held(s), Held(1), Held(1)}), 0.0);
        Call("draw_surface", {Held(s), Held(0), Held(0)});
        Call("surface_free", {Held(s)});
    }
    errors.Clear();
    Call("surface_resize", {Held(g_AppSurfaceIds.id), Held(8193), Held(10)});
    EXPECT_EQ(errors.Only(), "Invalid surface dimensions");
}

TEST_F(SurfaceBuiltins, ResizingTheApplicationSurfaceOnlyRecordsTheRequest) {
    int32_t s = static_cast<int32_t>(Real("surface_create", {Held(8), Held(8)}));
    g_AppSurfaceIds.id = s;
    EXPECT_EQ(Real("surface_resize", {Held(s), Held(8192), Held(8192)}), 1.0);
    EXPECT_TRUE(g_AppSurfaceIds.resizePending);
    EXPECT_EQ(g_AppSurfaceIds.newWidth, 8192);
    Call("surface_free", {Held(s)});
    EXPECT_EQ(Real("surface_exists", {Held(s)}), 1.0);
    g_AppSurfaceIds = {SURFACE_NONE_ID, -1, -1, false, 0, 0};
}

TEST_F(SurfaceBuiltins, DrawingASurfaceCopiesItsPixels) {
    int32_t src = Target(4, 4, 0x000000, 1);
    Call("draw_set_colour", {Held(0x3366CC)});
    Call("draw_rectangle", {Held(1), Held(1), Held(2), Held(2), Held(0)});
    Call("surface_reset_target");
    int32_t dst = Target(16, 16, 0xFFFFFF, 1);
    Call("draw_surface", {Held(src), Held(5), Held(6)});
    Call("draw_surface_stretched", {Held(src), Held(8), Held(8), Held(8), Held(8)});
    Call("surface_reset_target");
    ExpectImage(dst, 16, 16, [](int x, int y) -> uint32_t {
        bool plain = x >= 5 && x < 9 && y >= 6 && y < 10;
        bool plainInner = x >= 6 && x <= 7 && y >= 7 && y <= 8;
        bool stretched = x >= 8 && y >= 8;
        bool stretchedInner = x >= 10 && x < 14 && y >= 10 && y < 14;
        if (stretched) return stretchedInner ? kOpaque | 0x3366CC : kOpaque;
        if (plain) return plainInner ? kOpaque | 0x3366CC : kOpaque;
        return kOpaque | 0xFFFFFF;
    });
}

}  // namespace
