// Compares 32-bit pixels read back from a surface or the window (bytes blue,
// green, red, alpha) with an image a test computes, as 0xAABBGGRR.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

// Where an edge may go either way.
constexpr uint32_t kAnyPixel = 0x01020304u;

// Every pixel against `expected`; with `rgbOnly` the alpha bytes are not
// compared. The first mismatch fails the test.
inline void ExpectPixels(const uint8_t* px, int w, int h, bool rgbOnly,
                         const std::function<uint32_t(int, int)>& expected) {
    ASSERT_NE(px, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
            uint32_t got = static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
            uint32_t want = expected(x, y);
            if (want == kAnyPixel) continue;
            if (rgbOnly) got &= 0xFFFFFF, want &= 0xFFFFFF;
            if (got != want) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << want;
                return;
            }
        }
}
