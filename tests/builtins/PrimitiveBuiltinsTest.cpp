// The 2D shapes and the vertex-by-vertex primitives, read back from a
// surface and compared with images the tests compute.
#include <cmath>

#include "DrawTest.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"

namespace {

using PrimitiveBuiltins = DrawTest;

constexpr uint32_t kOpaque = 0xFF000000u;

TEST_F(PrimitiveBuiltins, FilledRectanglesCoverTheirRightColumnAndBottomRow) {
    int32_t s = Target(32, 32);
    Call("draw_set_colour", {Held(0x00FF00)});
    Call("draw_rectangle", {Held(10), Held(10), Held(20), Held(20), Held(0)});
    // Corners given the other way round draw the same rectangle.
    Call("draw_set_colour", {Held(0x0000FF)});
    Call("draw_rectangle", {Held(6), Held(4), Held(2), Held(1), Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 32, 32, [](int x, int y) -> uint32_t {
        if (x >= 10 && x <= 20 && y >= 10 && y <= 20) return kOpaque | 0x00FF00;
        if (x >= 2 && x <= 6 && y >= 1 && y <= 4) return kOpaque | 0x0000FF;
        return 0;
    });
}

TEST_F(PrimitiveBuiltins, ColourRectangleGetsItsCornerColours) {
    int32_t s = Target(16, 16);
    Call("draw_rectangle_colour",
         {Held(0), Held(0), Held(9), Held(9), Held(0x0000FF), Held(0x0000FF), Held(0x0000FF), Held(0x0000FF), Held(0)});
    Call("surface_reset_target");
    // The right edge lies at 10.01: columns 0..9 and rows 0..9.
    ExpectImage(s, 16, 16, [](int x, int y) -> uint32_t { return x <= 9 && y <= 9 ? kOpaque | 0x0000FF : 0; });
}

TEST_F(PrimitiveBuiltins, CirclesFollowTheirPrecisionAndBox) {
    for (auto [asked, got] : {std::pair{30, 28}, std::pair{2, 4}, std::pair{100, 64}, std::pair{24, 24}}) {
        Call("draw_set_circle_precision", {Held(asked)});
        EXPECT_EQ(CircleTable.precision, got) << asked;
    }
    int32_t s = Target(32, 32);
    Call("draw_circle", {Held(15), Held(15), Held(10), Held(0)});
    Call("surface_reset_target");
    // Around (16, 16): lit well inside the 24-sided polygon (inradius
    // 9.91), dark outside the circle; the rim may go either way.
    ExpectImage(s, 32, 32, [](int x, int y) -> uint32_t {
        double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
        return d < 9.2 ? kOpaque | 0xFFFFFF : d > 10.0 ? 0 : kAnyPixel;
    });
}

TEST_F(PrimitiveBuiltins, DegenerateShapesQueueNothing) {
    int32_t s = Target(16, 16);
    Call("draw_line_width", {Held(4), Held(4), Held(4), Held(4), Held(6)});
    Call("draw_arrow", {Held(4), Held(4), Held(4), Held(4), Held(6)});
    Call("draw_healthbar", {Held(0), Held(0), Held(9), Held(3), Held(-5), Held(0x0000FF), Held(0x00FF00), Held(0xFF0000),
                            Held(0), Held(0), Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 16, 16, [](int, int) -> uint32_t { return 0; });
}

TEST_F(PrimitiveBuiltins, HealthBarsFillByAmountAndDirection) {
    int32_t s = Target(32, 16);
    // 150 is a full bar in the max colour; direction 7 fills from the left.
    Call("draw_healthbar", {Held(0), Held(0), Held(9), Held(3), Held(150), Held(0), Held(0x00FF00), Held(0xFF0000),
                            Held(7), Held(0), Held(0)});
    Call("draw_healthbar", {Held(12), Held(0), Held(21), Held(3), Held(50), Held(0), Held(0x0000FF), Held(0xFF0000),
                            Held(1), Held(0), Held(0)});
    Call("surface_reset_target");
    EXPECT_EQ(Pixel(s, 0, 0), kOpaque | 0xFF0000);
    EXPECT_EQ(Pixel(s, 9, 3), kOpaque | 0xFF0000);
    // Half a bar from the right, in the mid colour (min and max merged).
    uint32_t mid = 0x800000 | 0x80;
    EXPECT_EQ(Pixel(s, 21, 0) & 0xFFFEFFFE, (kOpaque | mid) & 0xFFFEFFFE);
    EXPECT_EQ(Pixel(s, 12, 0), 0u);
}

TEST_F(PrimitiveBuiltins, BuiltPrimitivesKeepTheirVerticesAndLimits) {
    int32_t s = Target(16, 16);
    Call("draw_primitive_begin", {Held(4)});
    const int tri[7][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}, {16, 8}, {8, 16}, {15, 15}};
    for (auto& v : tri) Call("draw_vertex_colour", {Held(v[0]), Held(v[1]), Held(0x00FFFF), Held(1)});
    Call("draw_primitive_end");
    Call("surface_reset_target");
    // Two triangles; the seventh vertex is carried and draws nothing.
    ExpectImage(s, 16, 16, [](int x, int y) -> uint32_t {
        double cx = x + 0.5, cy = y + 0.5;
        bool first = cx + cy < 8;
        bool second = cx > 8 && cy > 8 && (cx - 8) + (cy - 8) < 8;
        return first || second ? kOpaque | 0x00FFFF : 0;
    });

    Call("draw_primitive_begin", {Held(2)});
    for (int i = 0; i < PRIMITIVE_MAX_VERTICES + 5; ++i) Call("draw_vertex", {Held(i % 16), Held(0)});
    EXPECT_EQ(PrimitiveBuilder.count, PRIMITIVE_MAX_VERTICES);
    Call("draw_primitive_begin", {Held(7)});
    Call("draw_vertex", {Held(0), Held(0)});
    Call("draw_primitive_end");
}

TEST_F(PrimitiveBuiltins, TexturedPrimitivesAddressTheItemOnItsPage) {
    uint32_t page[16 * 16];
    for (int i = 0; i < 256; ++i) page[i] = 0xFF000000u | static_cast<uint32_t>(i);
    int tex = Texture_CreateFromData(16, 16, reinterpret_cast<uint8_t*>(page), sizeof page);
    TPageEntry item = {4, 8, 4, 4, 0, 0, 4, 4, 4, 4, static_cast<int16_t>(tex)};
    Texture_RememberPageItem(&item);
    Draw_PrimitiveBegin(4, reinterpret_cast<intptr_t>(&item));
    Draw_VertexTexture(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(PrimitiveBuilder.pageWidth, 16.0f);
    Draw_PrimitiveBegin(4, tex);
    Draw_VertexTexture(0, 0, 1, 1);
    EXPECT_EQ(PrimitiveBuilder.texture, tex);
    errors.Clear();
    Call("draw_primitive_begin_texture", {Held(4), Held(99999)});
    EXPECT_EQ(errors.Only(), "Illegal texture supplied.");
    Texture_Free(tex);
}

}  // namespace
