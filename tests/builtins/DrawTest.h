// The graphics built-ins called through the table on the shared OpenGL
// device, with helpers that read a surface back and compare it with an
// image the test computes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BuiltinTest.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Memory.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Surface.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "support/GfxTestEnv.h"
#include "support/PixelCompare.h"
#include "vm/BuiltinFunction.h"

class DrawTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        REQUIRE_GFX_GL();
        Graphics_RegisterBuiltins();
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
        Graphics_SetBlendMode(0);
    }
    void TearDown() override {
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        Surface_FreeAll();
        Graphics_SetViewport(0, 0, 64, 64);
        Graphics_SetViewTransform(0, 0, 64, 64, 0);
        BuiltinTest::TearDown();
    }
    // A cleared surface made the render target.
    int32_t Target(int w, int h, uint32_t clear = 0x000000, double alpha = 0) {
        int32_t s = static_cast<int32_t>(Real("surface_create", {Held(w), Held(h)}));
        EXPECT_EQ(Real("surface_set_target", {Held(s)}), 1.0);
        Call("draw_clear_alpha", {Held(static_cast<double>(clear)), Held(alpha)});
        return s;
    }
    uint32_t Pixel(int32_t s, int x, int y) {
        return static_cast<uint32_t>(Real("surface_getpixel_ext", {Held(s), Held(x), Held(y)}));
    }
    // Every pixel of the surface against `expected` (0xAABBGGRR; kAnyPixel
    // where an edge may go either way); the first mismatch is reported.
    void ExpectImage(int32_t s, int w, int h, const std::function<uint32_t(int, int)>& expected) {
        Graphics_FlushBatch();
        uint8_t* px = Surface_ReadPixels(s, 0, 0, w, h);
        ExpectPixels(px, w, h, false, expected);
        if (px) Memory_Free(px);
    }
};
