#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/GPUState.h"
#include "gfx/VertexBatch.h"
#include "support/GfxTestEnv.h"

namespace {

class GPUStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfxTest_HasGL();
        Graphics_FlushBatch();
        GPUState_Reset();
        GPUState_ApplyAll();
    }
    void TearDown() override {
        GPUState_Reset();
        GPUState_ApplyAll();
    }
};

TEST_F(GPUStateTest, AChangeUndoneBeforeAFlushLeavesNothingDirty) {
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    Graphics_SetBlendMode(1);
    EXPECT_NE(g_GPUState.anyDirty, 0u);
    Graphics_SetBlendMode(0);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    Texture_SetRepeatExt(3, false);
    EXPECT_NE(g_GPUState.samplerDirty[0], 0u);
    Texture_SetRepeatExt(3, true);
    Texture_SetRepeatExt(3, false);
    Graphics_FlushBatch();
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    EXPECT_EQ(g_GPUState.deviceSampler[3][2], 1);
}

TEST_F(GPUStateTest, StackHoldsThirtyTwoEntries) {
    for (int i = 0; i < 33; ++i) {
        GPUState_SetRenderState(10, i);
        GPUState_Push();
    }
    EXPECT_EQ(g_GPUState.stackDepth, 32);
    for (int i = 0; i < 32; ++i) GPUState_Pop();
    EXPECT_EQ(GPUState_GetRenderState(10), 0);  // entry 0 held ref 0
    GPUState_SetRenderState(10, 77);
    GPUState_Pop();  // below the bottom: entry 0 again
    EXPECT_EQ(g_GPUState.stackDepth, 0);
    EXPECT_EQ(GPUState_GetRenderState(10), 0);
}

TEST_F(GPUStateTest, SeparateAlphaStatesAreKeptPushedAndPopped) {
    Graphics_SetBlendModeExt(2, 2);
    EXPECT_EQ(GPUState_GetRenderState(34), 2);
    EXPECT_EQ(GPUState_GetRenderState(35), 2);
    GPUState_Push();
    Graphics_SetBlendMode(0);
    EXPECT_EQ(GPUState_GetRenderState(34), 5);
    GPUState_Pop();
    EXPECT_EQ(GPUState_GetRenderState(35), 2);
}

TEST_F(GPUStateTest, OperationsRequestTheirStates) {
    struct Case {
        void (*op)();
        int id;
        int32_t want;
    } cases[] = {
        {[] { Graphics_SetBlendMode(2); }, 7, 4},
        {[] { Graphics_SetBlendMode(3); }, 6, 1},
        {[] { Graphics_SetBlendMode(7); }, 7, 6},
        {[] { Graphics_SetColourWriteEnable(true, false, true, false); }, 24, 5},
        {[] { Graphics_SetCulling(true); }, 8, 2},
        {[] { Graphics_SetShading(false); }, 3, 1},
        {[] { Graphics_SetAlphaTest(true); }, 5, 1},
        {[] { Graphics_SetAlphaTestRef(200); }, 10, 200},
        {[] { Graphics_SetZWriteEnable(false); }, 4, 0},
        {[] { Graphics_SetFog(true, 0x0000FF, 10, 20); }, 15, static_cast<int32_t>(0xFFFF0000)},
        {[] { Graphics_SetFog(false, 0, 0, 0); }, 13, 0},
    };
    for (const Case& c : cases) {
        c.op();
        EXPECT_EQ(GPUState_GetRenderState(c.id), c.want) << "state " << c.id;
    }
    EXPECT_TRUE(Graphics_GetAlphaTest());
    EXPECT_EQ(Graphics_GetAlphaTestRef(), 200);
    EXPECT_EQ(GPUState_GetRenderState(99), 0);
    EXPECT_EQ(GPUState_GetSamplerState(8, 0), 0);
}

TEST_F(GPUStateTest, RepeatOffClampsEveryStage) {
    for (int st = 0; st < 8; ++st) EXPECT_EQ(GPUState_GetSamplerState(st, 2), 0);
    Texture_SetRepeat(false);
    for (int st = 0; st < 8; ++st) {
        EXPECT_EQ(GPUState_GetSamplerState(st, 2), 1);
        EXPECT_EQ(GPUState_GetSamplerState(st, 3), 1);
    }
    EXPECT_FALSE(Texture_GetRepeat());
    Texture_SetInterpolation(false);
    EXPECT_EQ(GPUState_GetSamplerState(5, 0), 0);
    EXPECT_FALSE(Texture_GetInterpolation());
}

TEST(GPUStateTranslation, Tables) {
    EXPECT_EQ(D3D_TranslateBlend(1), 1);
    EXPECT_EQ(D3D_TranslateBlend(17), 17);
    EXPECT_EQ(D3D_TranslateBlend(18), 1);
    EXPECT_EQ(D3D_TranslateCompare(0), 8);
    EXPECT_EQ(D3D_TranslateCompare(7), 7);
    EXPECT_EQ(D3D_TranslateStencilOp(1), 1);
    EXPECT_EQ(D3D_TranslateStencilOp(8), 8);
    EXPECT_EQ(D3D_TranslateFogMode(5), 3);
    EXPECT_EQ(D3D_TranslateFill(9), 3);
    uint8_t buf[140];
    GPUState_Reset();
    GPUState_WriteDebug(buf);
    EXPECT_EQ(buf[(24 - 1) * 4], 15);  // colour write enable
    EXPECT_EQ(buf[(31 - 1) * 4 + 3], 0xFF);
}

}  // namespace

// In a fresh process the record holds its defaults before any device exists
// (render state 2 is 3, render state 18 the float 1.0).
TEST(GPUStateDeathTest, DefaultsHoldFromStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            float state18;
            std::memcpy(&state18, &g_GPUState.render[18], sizeof state18);
            std::fprintf(stderr, "state 2 %d, state 18 %g\n", g_GPUState.render[2], state18);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^state 2 3, state 18 1\n$");
}
