// The gpu_* built-ins over the requested GPU state, the matrix and frustum
// built-ins over the current matrices, and the light built-ins over the
// light table: what each stores and gives back, the whole state through a
// ds_map, and their messages.
#include <cmath>
#include <cstring>
#include <vector>

#include "BuiltinTest.h"
#include "builtins/GfxBuiltins.h"
#include "core/String.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Array.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/LightTable.h"
#include "gfx/Matrix.h"
#include "support/ConsoleCapture.h"
#include "support/GfxTestEnv.h"

namespace {

std::vector<double> Row(const Held& h) {
    std::vector<double> out;
    if (h.Kind() != VALUE_ARRAY) return out;
    for (int32_t i = 0; i < h.v.arr->rows[0].length; ++i) out.push_back(h.v.arr->rows[0].values[i].real);
    return out;
}

// An array value of the reals given.
Held Array(std::vector<double> values) {
    Held h;
    Value_MakeRealArray(&h.v, static_cast<int>(values.size()), values.data());
    return h;
}

class GpuBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        GfxTest_HasGL();
        g_GraphicsSettings.version2 = true;
        D3DBuiltins_Register();
        g_GraphicsSettings.version2 = false;
        GPUState_Reset();
    }
    void TearDown() override {
        GPUState_Reset();
        DS_DestroyAll();
        BuiltinTest::TearDown();
    }
};

TEST_F(GpuBuiltins, BlendModesFogAndColourMask) {
    Call("gpu_set_blendmode", {Held(0)});
    EXPECT_EQ(Real("gpu_get_blendmode"), 0);
    Call("gpu_set_blendmode_ext", {Held(5), Held(2)});
    EXPECT_EQ(Real("gpu_get_blendmode"), 1);
    Call("gpu_set_blendmode_ext_sepalpha", {Held(5), Held(6), Held(1), Held(1)});
    EXPECT_EQ(Real("gpu_get_blendmode"), -1);
    EXPECT_EQ(Row(Call("gpu_get_blendmode_ext_sepalpha")), (std::vector<double>{5, 6, 1, 1}));

    Call("gpu_set_fog", {Array({1, 0x0000FF, 10, 200})});
    EXPECT_EQ(Row(Call("gpu_get_fog")), (std::vector<double>{1, 4294901760.0, 10, 200}));
    Call("gpu_set_fog", {Held(0), Held(0xFFFFFF), Held(0), Held(100)});  // only the switch changes
    EXPECT_EQ(Row(Call("gpu_get_fog")), (std::vector<double>{0, 4294901760.0, 10, 200}));
    Call("gpu_set_fog", {Array({1, 2, 3})});
    EXPECT_EQ(errors.Only(), "gpu_set_fog() - invalid array (must be 4 values)");
    errors.Clear();

    Call("gpu_set_colourwriteenable", {Held(1), Held(0), Held(1), Held(0)});
    EXPECT_EQ(GPUState_GetRenderState(24), 5);
    EXPECT_EQ(Row(Call("gpu_get_colourwriteenable")), (std::vector<double>{1, 0, 1, 0}));

    EXPECT_EQ(Real("gpu_get_zfunc", {Held(1)}), 0);
    EXPECT_EQ(errors.Only(), "gpu_get_zfunc() - shouldn't take any arguments");
    errors.Clear();
    Call("gpu_set_zwriteenable");
    EXPECT_EQ(errors.Only(), "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)");
}

TEST_F(GpuBuiltins, SamplerStatesAndTheWholeStateThroughAMap) {
    ConsoleCapture console;
    Call("gpu_set_tex_max_aniso", {Held(17)});
    EXPECT_EQ(console.Debug(), "gpu_set_tex_max_aniso() - value must be between 1 and 16");
    for (int s = 0; s < 8; ++s) EXPECT_EQ(GPUState_GetSamplerState(s, 8), 16);
    Call("gpu_set_texfilter_ext", {Held(8), Held(1)});  // nothing, and nothing said
    EXPECT_TRUE(errors.Messages().empty());
    Call("gpu_set_texrepeat", {Held(0)});
    Call("gpu_set_texrepeat_ext", {Held(2), Held(1)});
    EXPECT_EQ(Real("gpu_get_texrepeat_ext", {Held(2)}), 1);
    EXPECT_EQ(Real("gpu_get_texrepeat"), 0);
    Call("gpu_set_tex_mip_bias", {Held(-1.5)});
    EXPECT_EQ(Real("gpu_get_tex_mip_bias_ext", {Held(7)}), -1.5);

    // The map holds 18 render keys and 10 sampler keys for each of 8 stages.
    const double map = Real("gpu_get_state");
    ASSERT_GE(map, 0);
    CDS_Map* m = DS_GetMap(static_cast<int32_t>(map));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size(), 98);
    RValue key;
    Value_MakeString(&key, "magfilter7");
    EXPECT_TRUE(m->Exists(&key));
    Value_Release(&key);

    GPUStateEntry before;
    std::memcpy(before.render, g_GPUState.render, sizeof before.render);
    std::memcpy(before.sampler, g_GPUState.sampler, sizeof before.sampler);
    GPUState_Reset();
    Call("gpu_set_state", {Held(map)});
    EXPECT_EQ(std::memcmp(before.sampler, g_GPUState.sampler, sizeof before.sampler), 0);
    for (int i : {12, 1, 9, 4, 13, 15, 17, 18, 8, 6, 7, 34, 35, 33, 24, 5, 10, 11})
        EXPECT_EQ(g_GPUState.render[i], before.render[i]) << i;

    // "maxaniso3" sets stage 3 only; "maxaniso" alone stage 0.
    const double small = Real("ds_map_create");
    Call("ds_map_add", {Held(small), Held("maxaniso3"), Held(4)});
    Call("ds_map_add", {Held(small), Held("maxaniso"), Held(2)});
    Call("gpu_set_state", {Held(small)});
    EXPECT_EQ(GPUState_GetSamplerState(3, 8), 4);
    EXPECT_EQ(GPUState_GetSamplerState(0, 8), 2);
    EXPECT_EQ(GPUState_GetSamplerState(1, 8), 16);
    Call("gpu_set_state", {Held(9999)});
    EXPECT_EQ(errors.Only(), "gpu_set_state() - ds_map index is invalid");
}

TEST_F(GpuBuiltins, MatricesStacksAndFrusta) {
    REQUIRE_GFX_GL();
    Held translation = Call("matrix_build", {Held(10), Held(0), Held(0), Held(0), Held(0), Held(0), Held(1), Held(1), Held(1)});
    EXPECT_EQ(Row(Call("matrix_transform_vertex", {translation, Held(1), Held(2), Held(3)})),
              (std::vector<double>{11, 2, 3}));
    Held rotation = Call("matrix_build", {Held(0), Held(0), Held(0), Held(0), Held(0), Held(90), Held(1), Held(1), Held(1)});
    // Translating first, then rotating: the origin ends at the rotated offset.
    const std::vector<double> moved =
        Row(Call("matrix_transform_vertex", {Call("matrix_multiply", {translation, rotation}), Held(0), Held(0), Held(0)}));
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[0], 0, 1e-4);
    EXPECT_NEAR(moved[1], -10, 1e-4);

    Matrix44 world;
    Matrix_Get(MATRIX_WORLD, &world);
    Call("matrix_set", {Held(2), translation});
    EXPECT_EQ(Row(Call("matrix_get", {Held(2)})), Row(translation));
    Matrix_Set(MATRIX_WORLD, &world);
    Call("matrix_get", {Held(3)});
    EXPECT_EQ(errors.Only(), "Illegal matrix type");
    errors.Clear();

    for (int i = 0; i < 50; ++i) Call("matrix_stack_push");
    EXPECT_TRUE(errors.Messages().empty());
    Call("matrix_stack_push");
    EXPECT_EQ(errors.Only(), "matrix_stack_push() - stack is full");
    errors.Clear();
    Call("matrix_stack_clear");
    Call("matrix_stack_push", {Held("x")});
    EXPECT_EQ(errors.Only(), "matrix_stack_push() - argument must be matrix");
    EXPECT_EQ(Real("matrix_stack_is_empty"), 1);
    Call("matrix_stack_set", {translation});
    Call("matrix_stack_pop");  // the bottom entry goes back to the identity
    EXPECT_EQ(Row(Call("matrix_stack_top")), Row(Call("matrix_build_identity")));

    // The identity view and projection: the clip box is the frustum.
    Matrix44 kept[2], identity;
    Matrix_Get(MATRIX_VIEW, &kept[0]);
    Matrix_Get(MATRIX_PROJECTION, &kept[1]);
    Matrix_Identity(&identity);
    const unsigned char half = Graphics_HalfPixelAdjust;
    Graphics_HalfPixelAdjust = 0;
    Matrix_Set(MATRIX_VIEW, &identity);
    Matrix_Set(MATRIX_PROJECTION, &identity);
    Call("frustum_build");
    EXPECT_EQ(Real("frustum_test_sphere", {Held(0), Held(0), Held(0.5), Held(0.1)}), 1);
    EXPECT_EQ(Real("frustum_test_sphere", {Held(3), Held(0), Held(0.5), Held(0.1)}), 0);
    EXPECT_EQ(Real("frustum_test_sphere", {Held(1.05), Held(0), Held(0.5), Held(0.1)}), 1);
    EXPECT_EQ(Real("frustum_test_sphere", {Held(0), Held(0), Held(-0.2), Held(0.1)}), 0);
    Matrix_Set(MATRIX_VIEW, &kept[0]);
    Matrix_Set(MATRIX_PROJECTION, &kept[1]);
    Graphics_HalfPixelAdjust = half;
}

TEST_F(GpuBuiltins, TheLightTable) {
    LightBuiltins_RegisterFirstGeneration();
    Call("draw_light_define_point", {Held(3), Held(10), Held(20), Held(30), Held(100), Held(0x0000FF)});
    EXPECT_EQ(Row(Call("draw_light_get", {Held(3)})), (std::vector<double>{0, 1, 10, 20, 30, 100, 4278190335.0}));
    Call("draw_light_enable", {Held(3), Held(1)});
    Call("draw_light_define_direction", {Held(3), Held(0), Held(0), Held(2), Held(0xFFFFFF)});
    // A light keeps its switch when redefined; a directional light points
    // at the light and has no position.
    EXPECT_EQ(Row(Call("draw_light_get", {Held(3)})), (std::vector<double>{1, 0, 0, 0, -1, 1, 4294967295.0}));
    EXPECT_EQ(g_LightTable[3].positionRange[3], 0.0f);
    Call("draw_light_define_ambient", {Held(0x00FF8040)});
    EXPECT_EQ(Real("draw_light_get_ambient"), 16744512);
    Call("draw_light_enable", {Held(8), Held(1)});
    EXPECT_EQ(errors.Only(), "Light index out of range - must be between 0 and 7 (inclusive)");
    errors.Clear();
    Call("draw_set_lighting", {Held(1)});
    EXPECT_EQ(Real("draw_get_lighting"), 1);
    Call("draw_set_lighting", {Held(0)});
    // A fog end beyond 16 bits keeps its low 16.
    Call("d3d_set_fog", {Held(1), Held(0x808080), Held(0), Held(70000)});
    EXPECT_EQ(g_GPUCompanion.fogEnd, 4464.0f);
    Call("d3d_set_fog", {Held(0), Held(0), Held(0), Held(0)});
    g_LightTable[3] = LightRecord{};
    g_LightAmbientColour = 0xFFFFFFFFu;
}

}  // namespace
