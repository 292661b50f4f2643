#include <gtest/gtest.h>

#include <vector>

#include "gfx/Graphics.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "platform/PlatformWindow.h"
#include "support/GfxTestEnv.h"

namespace {

std::vector<WindowEvent> g_Forwarded;
bool Record(const WindowEvent& e, IPlatformWindow*) {
    g_Forwarded.push_back(e);
    return true;
}
int g_GameEnds = 0;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfxTest_HasGL();
        saved = g_WindowState;
        savedConfig = g_WindowConfig;
        g_Forwarded.clear();
        Window_InputHandler = Record;
        Window_OnGameEndRequest = [] { ++g_GameEnds; };
        ResizeCountdown = 0;
    }
    void TearDown() override {
        g_WindowState = saved;
        g_WindowConfig = savedConfig;
        ResizeCountdown = 0;
    }
    WindowState saved;
    WindowConfig savedConfig;
};

TEST_F(WindowTest, CursorKindsSelectTableEntries) {
    struct Case {
        int kind, entry;
    } cases[] = {{0, CURSOR_ARROW}, {-1, CURSOR_NONE},     {-2, CURSOR_ARROW},  {-3, CURSOR_CROSS},
                 {-9, CURSOR_SIZEWE}, {-15, CURSOR_NO},    {-19, CURSOR_APPSTARTING}, {-20, CURSOR_HELP},
                 {-21, CURSOR_HAND}, {-22, CURSOR_SIZEALL}};
    g_WindowConfig.showCursorOption = true;
    for (const Case& c : cases) {
        Graphics_SetCursor(c.kind);
        EXPECT_EQ(g_WindowState.currentCursor, c.entry) << c.kind;
        EXPECT_EQ(Graphics_GetCursor(), c.kind);
    }
    Graphics_SetCursor(5);  // stored, nothing else
    EXPECT_EQ(Graphics_GetCursor(), 5);
    EXPECT_EQ(g_WindowState.currentCursor, CURSOR_SIZEALL);
}

TEST_F(WindowTest, SizeRequestsWaitForTheCountdown) {
    g_WindowState.fullscreen = false;
    g_WindowState.clientWidth = 64;
    g_WindowState.clientHeight = 64;
    Window_SetSize(0, 10);
    EXPECT_EQ(ResizeCountdown, 0);
    Window_SetSize(64, 64);
    EXPECT_EQ(g_WindowState.pendingWidth, 64);
    EXPECT_EQ(ResizeCountdown, 0);  // already that size: only stored
    Window_SetSize(80, 50);
    EXPECT_EQ(ResizeCountdown, 10);
    EXPECT_EQ(g_WindowState.pendingHeight, 50);
    Graphics_SetFullscreen(true);
    EXPECT_EQ(ResizeCountdown, 1);
    EXPECT_EQ(g_WindowState.savedWidth, g_GraphicsSettings.backBufferWidth);
    ResizeCountdown = 1;
    Window_SetSize(90, 50);  // a pending mode change is not pushed back
    EXPECT_EQ(ResizeCountdown, 1);
}

TEST_F(WindowTest, TheFirstSizeMessageIsSkippedAndLaterOnesCountDown) {
    g_WindowState.fullscreen = false;
    g_WindowState.skipNextSize = true;
    Window_Proc({WEV_SIZE, 100, 80, 0, 0});
    EXPECT_EQ(ResizeCountdown, 0);
    Window_Proc({WEV_SIZE, 100, 80, 1, 0});
    EXPECT_EQ(ResizeCountdown, 10);
    EXPECT_TRUE(g_WindowState.userSized);
    EXPECT_EQ(g_WindowState.pendingWidth, 100);
    Window_Proc({WEV_SIZE, 0, 80, 0, 0});
    EXPECT_EQ(g_WindowState.pendingWidth, -1);
}

TEST_F(WindowTest, SystemKeysAndForwarding) {
    g_WindowState.fullscreen = false;
    g_WindowConfig.altEnterOption = false;
    Window_Proc({WEV_KEYDOWN, 13, 0, 0, 1});
    EXPECT_EQ(ResizeCountdown, 0);
    g_WindowConfig.altEnterOption = true;
    Window_Proc({WEV_KEYDOWN, 13, 0, 0, 1});
    EXPECT_TRUE(g_WindowState.fullscreen);
    EXPECT_TRUE(g_Forwarded.empty());
    g_WindowConfig.childGame = true;
    g_GameEnds = 0;
    Window_Proc({WEV_KEYDOWN, 115, 0, 0, 1});
    EXPECT_EQ(g_GameEnds, 1);
    EXPECT_FALSE(g_WindowState.quit);
    EXPECT_EQ(g_Forwarded.size(), 1u);  // F4 still reaches the input layer
    g_WindowConfig.childGame = false;
    Window_Proc({WEV_KEYDOWN, 115, 0, 0, 1});
    EXPECT_TRUE(g_WindowState.quit);
    Window_Proc({WEV_MOUSEMOVE, 0, 12, 34, 0});
    EXPECT_EQ(Mouse_GetWindowX(), 12);
    EXPECT_EQ(Mouse_GetWindowY(), 34);
    Window_Proc({WEV_CHAR, 'a', 0, 0, 0});
    EXPECT_EQ(g_Forwarded.back().kind, WEV_CHAR);
}

TEST_F(WindowTest, LimitsAndColour) {
    EXPECT_EQ(Window_SetMaxWidth(800), 800);
    EXPECT_EQ(g_WindowState.maxWidth, 800);
    EXPECT_EQ(Window_SetColour(0xAA123456), 0xFF123456u);
    EXPECT_EQ(Graphics_GetWindowColour(), 0x123456u);
    Window_SetCaption(nullptr);
    EXPECT_STREQ(Window_GetCaption(), "");
    Window_SetCaption("Marrowen");
    EXPECT_STREQ(Window_GetCaption(), "Marrowen");
}

TEST(ViewArea, BoundsOfPlainAndRotatedViews) {
    Graphics_SetViewBounds(0, 0, 640, 480, 0);
    EXPECT_EQ(Graphics_ViewBounds.left, 0);
    EXPECT_EQ(Graphics_ViewBounds.right, 640);
    EXPECT_EQ(Graphics_ViewBounds.bottom, 480);
    Graphics_SetViewBounds(0.5f, 0.5f, 10, 10, 0);
    EXPECT_EQ(Graphics_ViewBounds.left, 0);
    EXPECT_EQ(Graphics_ViewBounds.top, 0);
    EXPECT_EQ(Graphics_ViewBounds.right, 11);
    EXPECT_EQ(Graphics_ViewBounds.bottom, 11);
    Graphics_SetViewBounds(0, 0, 640, 480, 90);
    // A quarter turn swaps the sides about the same centre (single-precision
    // cosines leave a pixel of slack).
    EXPECT_NEAR(Graphics_ViewBounds.right - Graphics_ViewBounds.left, 480, 1);
    EXPECT_NEAR(Graphics_ViewBounds.bottom - Graphics_ViewBounds.top, 640, 1);
    EXPECT_NEAR(Graphics_ViewBounds.left, 80, 1);
    EXPECT_NEAR(Graphics_ViewBounds.top, -80, 1);
}

TEST(ViewArea, AppSurfaceRectLetterboxesOnlyWithKeepAspect) {
    GfxTest_HasGL();
    GraphicsSettings saved = g_GraphicsSettings;
    g_GraphicsSettings.backBufferWidth = 800;
    g_GraphicsSettings.backBufferHeight = 800;
    g_AppSurface = {400, 200, true, true};
    int l, t, r, b;
    g_GraphicsSettings.keepAspect = false;
    Graphics_GetAppSurfaceRect(&l, &t, &r, &b);
    EXPECT_EQ(b, 800);
    g_GraphicsSettings.keepAspect = true;
    Graphics_GetAppSurfaceRect(&l, &t, &r, &b);
    EXPECT_EQ(t, 200);
    EXPECT_EQ(b, 600);
    EXPECT_EQ(r, 800);
    g_AppSurface.enabledLastFrame = false;
    Graphics_GetAppSurfaceRect(&l, &t, &r, &b);
    EXPECT_EQ(t, 0);
    g_GraphicsSettings = saved;
    g_AppSurface = {0, 0, true, true};
}

class ViewMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfxTest_HasGL();
        savedMapping = g_ViewMapping;
        savedState = g_WindowState;
        g_WindowState.clientWidth = 640;
        g_WindowState.clientHeight = 480;
        g_AppSurface = {640, 480, true, true};
        g_ViewMapping.hasRoom = [] { return true; };
        g_ViewMapping.roomWidth = [] { return 1280.0f; };
        g_ViewMapping.roomHeight = [] { return 960.0f; };
        g_ViewMapping.isScreenView = [](int n) { return n < 2; };
        ViewPort_ResetAll();
    }
    void TearDown() override {
        g_ViewMapping = savedMapping;
        g_WindowState = savedState;
        ViewPort_ResetAll();
        g_AppSurface = {0, 0, true, true};
    }
    ViewMappingSource savedMapping;
    WindowState savedState;
};

TEST_F(ViewMappingTest, WithoutViewsTheRoomScalesToTheWindow) {
    int x, y;
    View_WindowToRoom(100, 50, &x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(View_FindAtWindowPoint(100, 50), -1);
}

TEST_F(ViewMappingTest, TheHigherViewWinsAndOutsidePointsUseTheLowest) {
    ViewPort_Set(0, 0, 0, 640, 480, 0, 0, 640, 480, 0, 0, -1);
    ViewPort_Set(1, 0, 0, 320, 240, 1000, 500, 320, 240, 0, 0, -1);
    int x, y;
    View_WindowToRoom(10, 20, &x, &y);
    EXPECT_EQ(x, 1010);
    EXPECT_EQ(y, 520);
    EXPECT_EQ(View_FindAtWindowPoint(10, 20), 1);
    View_WindowToRoom(400, 300, &x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(View_FindAtWindowPoint(400, 300), 0);
    View_RoomToWindow(1, 1010, 520, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(ViewMappingTest, AHalfTurnMapsThePortCornerToTheFarRoomCorner) {
    ViewPort_Set(0, 0, 0, 640, 480, 0, 0, 640, 480, 180, 0, -1);
    int x, y;
    View_WindowToRoomInView(0, 0, 0, &x, &y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 480);
    EXPECT_EQ(Mouse_GetRoomX(10), 0);
}

}  // namespace
