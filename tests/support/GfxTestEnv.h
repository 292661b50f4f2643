// The graphics layer of a test executable, started once: on the OpenGL
// device under SDL's offscreen driver when a context can be made, else on
// the null device (pixel tests then skip).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/Graphics.h"
#include "gfx/Window.h"
#include "platform/GraphicsDevice.h"

inline bool GfxTest_HasGL() {
    static int state = 0;
    if (state == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        g_WindowConfig.headless = false;
        Window_Create(64, 64);
        bool ok = g_WindowState.window && Graphics_Init(g_WindowState.window, 64, 64, 0);
        if (!ok) {
            Window_Destroy();
            g_WindowConfig.headless = true;
            g_GraphicsSettings.headless = true;
            Window_Create(64, 64);
            Graphics_Init(g_WindowState.window, 64, 64, 0);
        }
        state = ok ? 1 : 2;
        g_GraphicsSettings.sceneDepth = 0;
        Graphics_StartFrame();
    }
    return state == 1;
}

#define REQUIRE_GFX_GL()                                                                     \
    if (!GfxTest_HasGL()) GTEST_SKIP() << "no OpenGL context could be made: pixel test skipped"
