// The SDL window layer without a usable video driver: the failure is
// reported once, and the per-frame queries then answer as without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/PlatformWindow.h"
#include "support/ConsoleCapture.h"

namespace {

// Run in a child process, whose video subsystem is then left failed.
int FailedStartMessages() {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    ConsoleCapture console;
    for (int frame = 0; frame < 3; ++frame) {
        if (Display_GetCount() != 0 || Clipboard_HasText() || Clipboard_GetText() != nullptr) return 100;
        int x = -1, y = -1;
        Display_GetGlobalMouse(&x, &y);
    }
    const std::string& text = console.Debug();
    int count = 0;
    for (size_t at = text.find("Cannot start the video subsystem"); at != std::string::npos;
         at = text.find("Cannot start the video subsystem", at + 1))
        ++count;
    return count;
}

TEST(SdlVideoDeathTest, AFailedStartIsReportedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FailedStartMessages()), ::testing::ExitedWithCode(1), "");
}

// Without a display SDL would fall back to its offscreen driver by itself,
// and a game would run on invisibly; that driver counts only when asked for.
int StartWithoutADisplay(const char* driver) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (driver)
        setenv("SDL_VIDEODRIVER", driver, 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    ConsoleCapture console;
    const int count = Display_GetCount();
    if (console.Debug().find("no display is available") != std::string::npos) return 10 + count;
    return 20 + count;
}

TEST(SdlVideoDeathTest, TheOffscreenDriverIsTakenOnlyWhenAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(StartWithoutADisplay(nullptr)), ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(std::exit(StartWithoutADisplay("offscreen")), ::testing::ExitedWithCode(21), "");
}

}  // namespace

// One process may play several games, each asking for its own driver: the
// video subsystem started under one is started afresh for the next, once no
// window is open on it.
int WindowsUnderChangingDrivers() {
    const WindowCreateParams gl{64, 48, WINDOW_STYLE_FIXED, true, false};
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (Display_GetCount() != 1) return 1;
    // The dummy driver carries no OpenGL context.
    if (IPlatformWindow* w = Platform_CreateWindow(gl)) {
        delete w;
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    IPlatformWindow* w = Platform_CreateWindow(gl);
    if (!w) return 3;
    // Not while a window is open on the running driver.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    if (Display_GetCount() != 1) return 4;
    delete w;
    if (Display_GetCount() != 0) return 5;
    // Back to a driver that works after a failed start.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    w = Platform_CreateWindow(gl);
    if (!w) return 6;
    delete w;
    return 0;
}

TEST(SdlVideoDeathTest, AnotherDriverIsTakenBetweenGames) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The GL driver's libraries, loaded and dropped with the offscreen
    // windows, leave blocks the leak checker can no longer name: the child
    // leaves without the exit handlers that would run it.
    EXPECT_EXIT(std::_Exit(WindowsUnderChangingDrivers()), ::testing::ExitedWithCode(0), "");
}
