// The frame's timing marks and the debug overlay: the mark limit and the
// stack, the reset, the statistics printed at shutdown, the tap pattern
// that opens the menu, and the bars drawn into the window (none while the
// game is paused).
#include <gtest/gtest.h>

#include <cstring>

#include "builtins/Debug.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "input/InputState.h"
#include "runner/DebugOverlay.h"
#include "support/ConsoleCapture.h"
#include "support/GfxTestEnv.h"

namespace {

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        GfxTest_HasGL();
        DebugOverlay_Install();
        DebugOverlay_Reset();
        g_DebugSwitches.displayFlags = 0;
    }
    void TearDown() override {
        g_DebugSwitches.displayFlags = 0;
        g_DebugOverlayServices = DebugOverlayServices{};
        Graphics_OnFrameStart = nullptr;
        Graphics_OnFrameEnd = nullptr;
        std::memset(g_InputStep.mouseReleased, 0, sizeof g_InputStep.mouseReleased);
    }
    // A release of the left button at a cell of the 10 x 10 grid.
    static void Tap(int column, int row) {
        const int w = g_GraphicsSettings.backBufferWidth, h = g_GraphicsSettings.backBufferHeight;
        g_InputStep.mouseX[0] = column * w / 10 + w / 20;
        g_InputStep.mouseY[0] = row * h / 10 + h / 20;
        g_InputStep.mouseReleased[0] = 1;
        DebugOverlay_EndFrame();
        g_InputStep.mouseReleased[0] = 0;
    }
};

TEST_F(Overlay, MarksBeyondTheLimitAreDroppedAndPopsCloseTheInnermost) {
    Debug_TimingBeginFrame();
    for (int i = 0; i < 1100; ++i) Debug_TimingPush(0xFF000000u | static_cast<uint32_t>(i), "m");
    EXPECT_EQ(g_DebugOverlay.markCount, DEBUG_TIMING_MARKS);
    EXPECT_EQ(g_DebugOverlay.marks[1023].colour, 0xFF000000u | 1022u);  // "Total" took the first
    g_DebugOverlay.marks[1023].end = 0;
    Debug_TimingPop();
    EXPECT_GT(g_DebugOverlay.marks[1023].end, 0);
    DebugOverlay_EndFrame();
    EXPECT_FALSE(g_DebugOverlay.frameStarted);

    // The reset empties the stack, keeps the texture and sets the line height.
    DeviceTexture* font = g_DebugOverlay.font;
    Debug_TimingPush(1, "open");
    DebugOverlay_Reset();
    EXPECT_EQ(g_DebugOverlay.depth, 0);
    EXPECT_EQ(g_DebugOverlay.font, font);
    EXPECT_EQ(g_DebugOverlay.lineHeight, 15.0f);
    EXPECT_EQ(g_DebugOverlay.span, 66666.664f);
}

TEST_F(Overlay, TheStatisticsPrintedAtShutdown) {
    g_DebugOverlay.fpsMin = INT32_MAX;
    g_DebugOverlay.fpsMax = 70;
    g_DebugOverlay.fpsAverage = 58;
    ConsoleCapture console;
    DebugOverlay_PrintStats();
    const std::string dashes(63, '-');
    EXPECT_EQ(console.Debug(), dashes + "\nminFPS, maxFPS, avgFPS\n58, 70, 58\n" + dashes + "\n");
}

TEST_F(Overlay, ATapPatternOpensTheMenuAndAWrongTapStartsItAgain) {
    const int open[7][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {4, 4}, {9, 9}};
    for (int i = 0; i < 3; ++i) Tap(open[i][0], open[i][1]);
    Tap(5, 0);  // wrong: the pattern starts again
    EXPECT_EQ(g_DebugOverlay.tapState, 0);
    for (int i = 0; i < 6; ++i) Tap(open[i][0], open[i][1]);
    EXPECT_EQ(g_DebugSwitches.displayFlags & OVERLAY_MENU, 0u);
    Tap(open[6][0], open[6][1]);
    EXPECT_NE(g_DebugSwitches.displayFlags & OVERLAY_MENU, 0u);
    // "CLOSE" closes it.
    const int w = g_GraphicsSettings.backBufferWidth;
    g_InputStep.mouseX[0] = w - 40;
    g_InputStep.mouseY[0] = 85;
    g_InputStep.mouseReleased[0] = 1;
    DebugOverlay_EndFrame();
    EXPECT_EQ(g_DebugSwitches.displayFlags & OVERLAY_MENU, 0u);
}

TEST_F(Overlay, BarsAreDrawnOverTheFrameAndNotWhilePaused) {
    REQUIRE_GFX_GL();
    g_DebugSwitches.displayFlags = OVERLAY_TIMING;
    const int w = g_GraphicsSettings.backBufferWidth;
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        static bool s_Paused;
        s_Paused = paused;
        g_DebugOverlayServices.paused = [] { return s_Paused; };
        Graphics_Clear(0xFF000000, 1.0f, 0, 1);
        Debug_TimingBeginFrame();
        Debug_TimingPush(0xFFFF0000, "red");
        Debug_TimingPop();
        // The red mark over the third quarter of the span.
        TimingMark& red = g_DebugOverlay.marks[1];
        red.start = g_DebugOverlay.frameStart + static_cast<int64_t>(g_DebugOverlay.span / 2);
        red.end = g_DebugOverlay.frameStart + static_cast<int64_t>(g_DebugOverlay.span * 3 / 4);
        DebugOverlay_EndFrame();
        Graphics_FlushBatch();
        // A mark's colour reaches the device with red and blue exchanged:
        // the red mark's bar is blue (0xAABBGGRR read back).
        const uint32_t px = Graphics_GetPixel(w * 5 / 8, 18);
        EXPECT_EQ(px & 0xFFFFFF, paused ? 0u : 0xFF0000u);
    }
}

TEST_F(Overlay, TheRuntimesOwnFontIsLetGoAtShutdownWhenTexturesAreMadeOnDemand) {
    // With no built-in image table the font is the runtime's own copy, which
    // lies in the program's data; freeing it as a heap block crashed the
    // shutdown of a game ended by an error.
    DebugOverlay_Shutdown();
    DeviceTexture_OnDemand = true;
    DebugOverlay_Reset();
    ASSERT_NE(g_DebugOverlay.font, nullptr);
    DebugOverlay_Shutdown();
    EXPECT_EQ(g_DebugOverlay.font, nullptr);
    DeviceTexture_OnDemand = false;
}

}  // namespace
