// A cleared 64 x 64 target for the pixel tests of the resources' drawing,
// with colours read back as 0xAARRGGBB.
#pragma once

#include <gtest/gtest.h>

#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "support/GfxTestEnv.h"

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GFX_GL();
        Texture_SetInterpolation(false);
        Graphics_SetViewport(0, 0, 64, 64);
        Graphics_SetViewTransform(0, 0, 64, 64, 0);
        Graphics_InvalidateCullRect();
        Graphics_Clear(0xFF000000, 1.0f, 0, 1);
        Draw_SetAlpha(1.0f);
        Draw_SetColour(0xFFFFFF);
    }
    static uint32_t Pixel(int x, int y) {
        uint32_t abgr = Graphics_GetPixel(x, y);
        return (abgr & 0xFF00FF00u) | ((abgr & 0xFF) << 16) | ((abgr >> 16) & 0xFF);
    }
    // Every pixel of the target against an expected image computed by the
    // test: `expected(x, y)` in 0xAARRGGBB.
    template <typename F>
    static int Mismatches(F expected) {
        Graphics_FlushBatch();
        int bad = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (Pixel(x, y) != expected(x, y) && ++bad <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << Pixel(x, y) << " not "
                                  << expected(x, y);
        return bad;
    }
};
