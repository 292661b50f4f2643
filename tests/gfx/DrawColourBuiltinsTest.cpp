#include <gtest/gtest.h>

#include "core/RValue.h"
#include "gfx/DrawColour.h"
#include "gfx/DrawColourBuiltins.h"
#include "gfx/GPUState.h"
#include "vm/BuiltinFunction.h"

namespace {

double Call(const char* name, std::initializer_list<double> args) {
    static bool registered = false;
    if (!registered) {
        DrawColour_RegisterBuiltins();
        registered = true;
    }
    int32_t id = -1;
    EXPECT_TRUE(Builtin_FindFunction(name, &id)) << name;
    RValue values[4], *ptrs[4];
    int n = 0;
    for (double a : args) {
        values[n] = Value_Real(a);
        ptrs[n] = &values[n];
        ++n;
    }
    RValue result = Value_Undefined();
    Builtin_CallByIndex(nullptr, nullptr, &result, n, id, ptrs);
    return Value_Kind(&result) == VALUE_REAL ? result.real : -12345.0;
}

TEST(DrawColourBuiltins, ColourArithmetic) {
    EXPECT_EQ(Call("make_colour_rgb", {300, 0, 0}), 300);
    EXPECT_EQ(Call("colour_get_red", {300}), 44);
    EXPECT_EQ(Call("color_get_green", {300}), 1);
    EXPECT_EQ(Call("colour_get_red", {-1}), -1);
    EXPECT_EQ(Call("colour_get_blue", {0xFF0000}), 255);
    EXPECT_EQ(Call("colour_get_hue", {0x00FF00}), 85);
    EXPECT_EQ(Call("colour_get_hue", {0xFF0000}), 170);
    EXPECT_EQ(Call("make_colour_hsv", {255, 200, 100}), Call("make_colour_hsv", {0, 200, 100}));
    EXPECT_EQ(Call("make_color_hsv", {0, 0, 255}), 0xFFFFFF);
    EXPECT_EQ(Call("merge_colour", {0, 0xFFFFFF, 0.5}), 0x808080);
}

TEST(DrawColourBuiltins, DrawStateSettersAndGetters) {
    DrawColour = {0xFF000000u, 255, 0xFF000000u};
    EXPECT_EQ(Call("draw_set_colour", {255}), -12345.0);  // the result stays undefined
    EXPECT_EQ(Call("draw_get_colour", {}), 255);
    Call("draw_set_alpha", {0.5});
    EXPECT_NEAR(Call("draw_get_alpha", {}), 127.0 / 255.0, 1e-6);
    Call("draw_set_blend_mode", {7});
    EXPECT_EQ(GPUState_GetRenderState(7), 6);
    Call("draw_set_blend_mode_ext", {2, 2});
    EXPECT_EQ(GPUState_GetRenderState(35), 2);
    Call("draw_set_colour_write_enable", {1, 0, 0, 1});
    EXPECT_EQ(GPUState_GetRenderState(24), 9);
    Call("draw_set_alpha_test_ref_value", {300});
    EXPECT_EQ(Call("draw_get_alpha_test_ref_value", {}), 300);
    DrawColour = {0xFF000000u, 255, 0xFF000000u};
}

}  // namespace
