// Sprites and backgrounds made from surfaces: what was drawn on the surface
// comes back exactly in the new frames, and drawn again, lands on another
// surface pixel for pixel.
#include "DrawTest.h"
#include "builtins/SpriteBuiltins.h"
#include "builtins/SpriteDrawBuiltins.h"
#include "gfx/CBitmap32.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

class SpriteSurface : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        Resource_RegisterBuiltins();
        SpriteDrawBuiltins_Register();
    }
    void TearDown() override {
        Sprite_FreeTable();
        Background_FreeTable();
        DrawTest::TearDown();
    }
    // An 8 x 8 surface cleared to `clear` (alpha `alpha`) with an opaque red
    // square from (2, 1) to (5, 4).
    int32_t Source(uint32_t clear, double alpha) {
        int32_t s = Target(8, 8, clear, alpha);
        Call("draw_set_colour", {Held(static_cast<double>(kRed))});
        Call("draw_rectangle", {Held(2), Held(1), Held(5), Held(4), Held(0)});
        Call("surface_reset_target");
        return s;
    }
    static bool InSquare(int x, int y) { return x >= 2 && x <= 5 && y >= 1 && y <= 4; }
    // Frame pixel as 0xAARRGGBB.
    static uint32_t FramePixel(int32_t sprite, int frame, int x, int y) {
        const CSprite* s = Sprite_GetByIndex(sprite);
        return s->bitmaps[frame]->pixels[y * s->bitmaps[frame]->width + x];
    }
};

TEST_F(SpriteSurface, CreateKeepsTheSurfacesPixelsAndDrawsThemBack) {
    int32_t src = Source(0x000000, 0);
    int32_t sp = static_cast<int32_t>(
        Real("sprite_create_from_surface",
             {Held(src), Held(0), Held(0), Held(8), Held(8), Held(0), Held(0), Held(3), Held(2)}));
    ASSERT_TRUE(Sprite_Exists(sp));
    EXPECT_EQ(Call("sprite_get_name", {Held(sp)}).Text(), "__newsprite" + std::to_string(sp));
    EXPECT_EQ(Real("sprite_get_number", {Held(sp)}), 1);
    EXPECT_EQ(Real("sprite_get_width", {Held(sp)}), 8);
    EXPECT_EQ(Real("sprite_get_xoffset", {Held(sp)}), 3);
    EXPECT_EQ(Real("sprite_get_precise", {Held(sp)}), 1);
    EXPECT_EQ(Real("sprite_get_transparent", {Held(sp)}), 0);
    EXPECT_EQ(Real("sprite_get_preload", {Held(sp)}), 0);
    // Alpha came from the surface: the clear margin stays clear.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(FramePixel(sp, 0, x, y), InSquare(x, y) ? 0xFFFF0000u : 0u) << x << "," << y;
    // Not transparent: the box is the whole frame.
    EXPECT_EQ(Real("sprite_get_bbox_left", {Held(sp)}), 0);
    EXPECT_EQ(Real("sprite_get_bbox_bottom", {Held(sp)}), 7);

    int32_t dst = Target(16, 16);
    Call("draw_sprite", {Held(sp), Held(0), Held(7), Held(6)});  // top-left at (4, 4)
    Call("surface_reset_target");
    ExpectImage(dst, 16, 16,
                [&](int x, int y) -> uint32_t { return InSquare(x - 4, y - 4) ? 0xFF0000FFu : 0u; });
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(SpriteSurface, RemovingTheBackgroundKeysOnTheBottomLeftPixelAndBuildsMasks) {
    int32_t src = Source(kBlue, 1);
    int32_t sp = static_cast<int32_t>(
        Real("sprite_create_from_surface",
             {Held(src), Held(0), Held(0), Held(8), Held(8), Held(1), Held(0), Held(0), Held(0)}));
    EXPECT_EQ(Real("sprite_get_transparent", {Held(sp)}), 1);
    EXPECT_EQ(FramePixel(sp, 0, 3, 2), 0xFFFF0000u);
    EXPECT_EQ(FramePixel(sp, 0, 0, 7) >> 24, 0u);
    EXPECT_EQ(Real("sprite_get_bbox_left", {Held(sp)}), 2);
    EXPECT_EQ(Real("sprite_get_bbox_bottom", {Held(sp)}), 4);
    const CSprite* s = Sprite_GetByIndex(sp);
    ASSERT_EQ(s->maskCount, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s->masks[0].bytes[y * 8 + x] != 0, InSquare(x, y)) << x << "," << y;

    // The long form: precise, remove background, smooth, preload, origin;
    // alpha always from the surface.
    int32_t lng = static_cast<int32_t>(
        Real("sprite_create_from_surface", {Held(src), Held(2), Held(1), Held(4), Held(4), Held(0), Held(0),
                                            Held(0), Held(1), Held(1), Held(1)}));
    EXPECT_EQ(Real("sprite_get_precise", {Held(lng)}), 0);
    EXPECT_EQ(Real("sprite_get_preload", {Held(lng)}), 1);
    EXPECT_EQ(Real("sprite_get_width", {Held(lng)}), 4);
    EXPECT_EQ(FramePixel(lng, 0, 0, 0), 0xFFFF0000u);
}

TEST_F(SpriteSurface, AddAppendsAFrameResizedToTheSprite) {
    int32_t src = Source(0x000000, 0);
    int32_t sp = static_cast<int32_t>(
        Real("sprite_create_from_surface",
             {Held(src), Held(0), Held(0), Held(8), Held(8), Held(0), Held(0), Held(0), Held(0)}));
    // The 4 x 4 corner from (2, 1) is all red; at twice its size it fills
    // the second frame.
    Call("sprite_add_from_surface",
         {Held(sp), Held(src), Held(2), Held(1), Held(4), Held(4), Held(0), Held(0)});
    ASSERT_EQ(Real("sprite_get_number", {Held(sp)}), 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(FramePixel(sp, 1, x, y), 0xFFFF0000u);
    EXPECT_EQ(FramePixel(sp, 0, 0, 0), 0u);  // the first frame is untouched

    int32_t dst = Target(8, 8);
    Call("draw_sprite", {Held(sp), Held(1), Held(0), Held(0)});
    Call("surface_reset_target");
    ExpectImage(dst, 8, 8, [](int, int) { return 0xFF0000FFu; });
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(SpriteSurface, BadSurfacesAndSpritesWithoutBitmapsChangeNothing) {
    // A surface that does not exist still gives a new, empty sprite.
    int32_t empty = static_cast<int32_t>(
        Real("sprite_create_from_surface",
             {Held(12345), Held(0), Held(0), Held(8), Held(8), Held(0), Held(0), Held(0), Held(0)}));
    ASSERT_TRUE(Sprite_Exists(empty));
    EXPECT_EQ(Real("sprite_get_number", {Held(empty)}), 0);
    int32_t src = Source(0x000000, 0);
    int32_t zero = static_cast<int32_t>(
        Real("sprite_create_from_surface",
             {Held(src), Held(0), Held(0), Held(0), Held(8), Held(0), Held(0), Held(0), Held(0)}));
    EXPECT_EQ(Real("sprite_get_number", {Held(zero)}), 0);

    Call("sprite_add_from_surface",
         {Held(empty), Held(src), Held(0), Held(0), Held(4), Held(4), Held(0), Held(0)});
    EXPECT_EQ(errors.Only(),
              "sprite_add_from_surface() requires the destination sprite to have been duplicated");
    EXPECT_EQ(Real("sprite_get_number", {Held(empty)}), 0);
    errors.Clear();
    Call("sprite_add_from_surface",
         {Held(-1), Held(src), Held(0), Held(0), Held(4), Held(4), Held(0), Held(0)});
    EXPECT_TRUE(errors.Messages().empty());

    // A rectangle half outside the surface: the outside part is clear.
    int32_t part = static_cast<int32_t>(
        Real("sprite_create_from_surface",
             {Held(src), Held(4), Held(0), Held(8), Held(2), Held(0), Held(0), Held(0), Held(0)}));
    EXPECT_EQ(Real("sprite_get_width", {Held(part)}), 8);
    EXPECT_EQ(FramePixel(part, 0, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(FramePixel(part, 0, 5, 1), 0u);
}

TEST_F(SpriteSurface, BackgroundsTakeBoolFlagsAndAnOptionalPreload) {
    int32_t src = Source(kBlue, 1);
    // 0.9 counts as on for a bool: the blue background is removed.
    int32_t bg =
        static_cast<int32_t>(Real("background_create_from_surface",
                                  {Held(src), Held(0), Held(0), Held(8), Held(8), Held(0.9), Held(0)}));
    ASSERT_TRUE(Background_Exists(bg));
    EXPECT_EQ(Real("background_get_width", {Held(bg)}), 8);
    EXPECT_EQ(Real("background_get_transparent", {Held(bg)}), 1);
    EXPECT_EQ(Real("background_get_preload", {Held(bg)}), 1);
    const CBitmap32* b = Background_GetByIndex(bg)->bitmap;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixels[1 * 8 + 2], 0xFFFF0000u);
    EXPECT_EQ(b->pixels[7 * 8 + 0] >> 24, 0u);

    int32_t kept =
        static_cast<int32_t>(Real("background_create_from_surface", {Held(src), Held(0), Held(0), Held(8),
                                                                     Held(8), Held(0), Held(0), Held(0)}));
    EXPECT_EQ(Real("background_get_preload", {Held(kept)}), 0);
    EXPECT_EQ(Real("background_get_transparent", {Held(kept)}), 0);
    EXPECT_EQ(Background_GetByIndex(kept)->bitmap->pixels[0], 0xFF0000FFu);  // opaque blue

    int32_t dst = Target(8, 8);
    Call("draw_background", {Held(kept), Held(0), Held(0)});
    Call("surface_reset_target");
    ExpectImage(dst, 8, 8, [](int x, int y) { return InSquare(x, y) ? 0xFF0000FFu : 0xFFFF0000u; });

    EXPECT_EQ(Real("background_create_from_surface",
                   {Held(-7), Held(0), Held(0), Held(8), Held(8), Held(0), Held(0)}),
              kept + 1);
    EXPECT_TRUE(errors.Messages().empty());
}

}  // namespace
