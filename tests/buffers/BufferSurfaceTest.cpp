#include <gtest/gtest.h>

#include <vector>

#include "gfx/Surface.h"
#include "buffers/Buffer.h"
#include "support/GfxTestEnv.h"

namespace {

TEST(BufferSurface, PixelsGoIntoASurfaceAndComeBackWithRowGaps) {
    REQUIRE_GFX_GL();
    const int32_t s = Surface_Create(3, 2, -1);
    ASSERT_GE(s, 0);
    Buffer_Standard source(3 * 2 * 4, BUFFER_FIXED, 1);
    for (int32_t i = 0; i < source.size; ++i) source.data[i] = uint8_t(i * 7 + 1);
    source.SetSurface(s, 0, 99);

    // Rows of 12 bytes from offset 2, each followed by 5 bytes left alone.
    Buffer_Standard back(2 + 12 + 5 + 12, BUFFER_FIXED, 1);
    for (int32_t i = 0; i < back.size; ++i) back.data[i] = 0xEE;
    back.GetSurface(s, 0, 2, 5);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(back.data[2 + i], source.data[i]) << i;
        EXPECT_EQ(back.data[2 + 12 + 5 + i], source.data[12 + i]) << i;
    }
    EXPECT_EQ(back.data[0], 0xEE);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(back.data[14 + i], 0xEE);

    // One byte short of the rows, a missing surface, a negative offset:
    // nothing is read or written.
    Buffer_Standard tooSmall(2 + 12 + 5 + 11, BUFFER_FIXED, 1);
    tooSmall.GetSurface(s, 0, 2, 5);
    for (int32_t i = 0; i < tooSmall.size; ++i) EXPECT_EQ(tooSmall.data[i], 0) << i;
    Buffer_Standard other(24, BUFFER_FIXED, 1);
    other.GetSurface(s + 1000, 0, 0, 0);
    other.GetSurface(s, 0, -4, 0);
    for (int32_t i = 0; i < other.size; ++i) EXPECT_EQ(other.data[i], 0) << i;
    Buffer_Standard shortSource(23, BUFFER_FIXED, 1);
    shortSource.SetSurface(s, 0, 0);
    back.GetSurface(s, 0, 2, 5);
    EXPECT_EQ(back.data[2], source.data[0]);
    Surface_Free(s, true);
}

}  // namespace
