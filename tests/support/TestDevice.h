// One window and OpenGL device shared by the tests of a test executable,
// made under SDL's offscreen driver with Mesa's software rasteriser unless
// the environment asks for another driver (xvfb-run sets DISPLAY; set
// SDL_VIDEODRIVER=x11 to use it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/GraphicsDevice.h"
#include "platform/PlatformWindow.h"

struct TestDevice {
    IPlatformWindow* window = nullptr;
    IGraphicsDevice* device = nullptr;
    bool tried = false;
};

inline TestDevice& TestDevice_Shared(int width = 64, int height = 64) {
    static TestDevice s;
    if (!s.tried) {
        s.tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        WindowCreateParams p{width, height, WINDOW_STYLE_FIXED, true, false};
        s.window = Platform_CreateWindow(p);
        if (s.window) s.device = Platform_CreateGLDevice(s.window);
    }
    return s;
}

// Skips the calling test with a clear reason when no GL context can be made.
#define REQUIRE_GL_DEVICE(dev)                                                                  \
    IGraphicsDevice* dev = TestDevice_Shared().device;                                          \
    if (!dev) GTEST_SKIP() << "no OpenGL context could be made (offscreen driver and Mesa missing?)"

inline uint32_t TestDevice_Pixel(IGraphicsDevice* d, int x, int y, TDeviceTexture* source = nullptr) {
    uint32_t p = 0;
    EXPECT_TRUE(d->ReadPixels(source, x, y, 1, 1, &p));
    return p;
}
