// The texture query and setting built-ins and the pixel and timing
// built-ins of the display family, on the shared OpenGL device.
#include "DrawTest.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"

namespace {

using TextureDisplayBuiltins = DrawTest;

TEST_F(TextureDisplayBuiltins, GlobalScaleTakesOnlyPowersOfTwo) {
    Call("texture_global_scale", {Held(4)});
    EXPECT_EQ(Texture_GlobalScale, 4);
    EXPECT_TRUE(errors.Messages().empty());
    Call("texture_global_scale", {Held(3)});
    EXPECT_EQ(errors.Only(), "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    Call("texture_global_scale", {Held(1)});
}

TEST_F(TextureDisplayBuiltins, TexturesOfSurfacesAndNumbersThatAreNone) {
    const double s = Real("surface_create", {Held(32), Held(16)});
    const Held t = Call("surface_get_texture", {Held(s)});  // a pointer value
    EXPECT_EQ(Real("texture_exists", {t}), 1);
    EXPECT_EQ(Real("texture_get_width", {t}), 1);  // a target fills its texture
    EXPECT_EQ(Real("texture_get_height", {t}), 1);
    EXPECT_EQ(Real("texture_exists", {Held(-1)}), 0);
    // A number far above every index is no texture and no page item.
    EXPECT_EQ(Real("texture_exists", {Held(1e9)}), 0);
    Call("surface_free", {Held(s)});
    EXPECT_EQ(Real("texture_exists", {t}), 0);
}

TEST_F(TextureDisplayBuiltins, GetPixelReadsTheTargetInScriptColours) {
    Target(8, 8, 0x0000FF, 1);  // opaque red
    Graphics_FlushBatch();
    EXPECT_EQ(Real("draw_getpixel", {Held(1), Held(1)}), 255);
    EXPECT_EQ(static_cast<uint32_t>(Real("draw_getpixel_ext", {Held(1), Held(1)})), 0xFF0000FFu);
    Call("surface_reset_target");
}

TEST_F(TextureDisplayBuiltins, TimingMethodAndBorderQueries) {
    Call("display_set_timing_method", {Held(0)});
    EXPECT_EQ(Real("display_get_timing_method"), 1);
    Call("display_set_timing_method", {Held(1)});
    EXPECT_EQ(Real("display_get_timing_method"), 0);
    EXPECT_EQ(Real("window_get_showborder"), 0);
}

}  // namespace
