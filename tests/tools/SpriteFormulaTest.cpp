// Formula sprites against the values their rules state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "spritemaps/SpriteSource.h"
#include "support/SourceTree.h"

namespace {
SpriteSource Asset(const std::string& path) {
    return SpriteSource_Load(SourceDir() + "/assets/sprites/" + path);
}

std::vector<int> Row(const SpriteSource& s, int frame, int y, int from, int to) {
    std::vector<int> out;
    for (int x = from; x <= to; ++x) out.push_back(s.Alpha(frame, x, y));
    return out;
}
}  // namespace

TEST(ShadowQuarters, PiecesFollowTheAlphaRule) {
    const SpriteSource visible = Asset("lighting/darkness_spr.txt");
    const SpriteSource hidden = Asset("lighting/darkerness_spr.txt");
    ASSERT_EQ(visible.frames.size(), 16u);
    ASSERT_EQ(hidden.frames.size(), 20u);
    // Outer corner: 16 at the centre, 144 at the outer corner, +16 on the diagonal.
    EXPECT_EQ(visible.Alpha(0, 8, 8), 16);
    EXPECT_EQ(visible.Alpha(0, 15, 15), 144);
    EXPECT_EQ(visible.Alpha(0, 10, 10), 64);
    EXPECT_EQ(visible.Alpha(0, 10, 9), 48);
    // Inner corner: 0 at the centre, 128 at the outer corner.
    EXPECT_EQ(visible.Alpha(3, 8, 8), 0);
    EXPECT_EQ(visible.Alpha(3, 15, 15), 128);
    // The hidden side's bottom ramp runs 255 on the centre row to 144 at the bottom.
    EXPECT_EQ(hidden.Alpha(1, 11, 8), 255);
    EXPECT_EQ(hidden.Alpha(1, 11, 15), 144);
    // Across a straight boundary (hidden cell left, visible cell right):
    // the hidden cell's right ramp, then the visible cell's left ramp.
    std::vector<int> across = Row(hidden, 2, 12, 8, 15);
    const std::vector<int> visibleSide = Row(visible, 14, 12, 0, 7);
    across.insert(across.end(), visibleSide.begin(), visibleSide.end());
    EXPECT_EQ(across,
              (std::vector<int>{255, 240, 224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16}));
    // Frame n + 4 is frame n flipped top to bottom, n + 8 turned, n + 12 flipped left to right.
    for (int n = 0; n < 4; ++n)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                EXPECT_EQ(visible.Alpha(n + 4, x, y), visible.Alpha(n, x, 15 - y));
                EXPECT_EQ(hidden.Alpha(n + 8, x, y), hidden.Alpha(n, 15 - x, 15 - y));
                EXPECT_EQ(hidden.Alpha(n + 12, x, y), hidden.Alpha(n, 15 - x, y));
            }
    // Full quarters, and nothing outside the quarter; every pixel black.
    for (int f = 16; f < 20; ++f) {
        int full = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                full += hidden.Alpha(f, x, y) == 255;
                EXPECT_EQ(hidden.Colour(f, x, y), 0u);
            }
        EXPECT_EQ(full, 64);
    }
    EXPECT_EQ(hidden.Alpha(19, 3, 12), 255);
    EXPECT_EQ(hidden.Alpha(19, 12, 12), 0);
    EXPECT_EQ(visible.Alpha(5, 3, 3), 0);
}

TEST(LightFormula, GlowFadesFromTheOriginToTheEllipse) {
    const SpriteSource light = Asset("lighting/light_projectile_spr.txt");
    ASSERT_EQ(light.width, 32);
    // Brightest at the origin, gone at the ellipse's edge and beyond it.
    EXPECT_GT(light.Alpha(0, 16, 8), 250);
    EXPECT_EQ(light.Alpha(0, 0, 0), 0);
    EXPECT_LE(light.Alpha(0, 31, 8), 4);
    EXPECT_LE(light.Alpha(0, 16, 15), 4);
    for (int x = 17; x < 31; ++x) EXPECT_LE(light.Alpha(0, x + 1, 8), light.Alpha(0, x, 8));
    // Added lights fade their colour with their alpha; tints keep it.
    EXPECT_EQ(light.Colour(0, 20, 8) & 255, light.Alpha(0, 20, 8));
    const SpriteSource tint = Asset("lighting/flame_tint_spr.txt");
    EXPECT_EQ(tint.Colour(2, 250, 194), Rgb(84, 207, 194));
    EXPECT_LT(tint.Alpha(2, 250, 194), 255);
}
