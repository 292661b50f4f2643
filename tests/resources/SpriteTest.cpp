// Sprite records, bounding boxes and collision masks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FontImage.h"
#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/CBitmap32.h"
#include "gfx/TextureRegistry.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/ChunkDispatch.h"

namespace {
constexpr uint32_t OPAQUE = 0xFF112233, CLEAR = 0x00FFFFFF;

// A strip of `frames` frames of w x h; `solid(f, x, y)` picks opaque pixels.
template <typename F>
std::vector<uint32_t> Strip(int frames, int w, int h, F solid) {
    std::vector<uint32_t> px(static_cast<size_t>(frames) * w * h);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * (frames * w) + f * w + x] = solid(f, x, y) ? OPAQUE : CLEAR;
    return px;
}

CSprite* Made(const std::vector<uint32_t>& px, int stripWidth, int h, int frames, bool precise, bool removeBack,
              int xo = 0, int yo = 0) {
    auto* s = new CSprite();
    s->CreateFromPixels(px.data(), stripWidth, h, frames, precise, removeBack, false, xo, yo, true);
    return s;
}
}  // namespace

TEST(SpriteGeometry, BoundRadiusAndFrameWrap) {
    EXPECT_EQ(Sprite_BoundRadius(32, 32, 16, 16), 23);
    EXPECT_EQ(Sprite_BoundRadius(10, 10, 0, 0), 15);
    EXPECT_EQ(Sprite_BoundRadius(3, 4, 0, 0), 5);
    // Sizes from a damaged file stay in range.
    EXPECT_EQ(Sprite_BoundRadius(2147483647, 2147483647, -2147483647, 5), 2147483647);
    CSprite s;
    s.frameCount = 4;
    EXPECT_EQ(s.WrapFrame(-1), 3);
    EXPECT_EQ(s.WrapFrame(9), 1);
    EXPECT_EQ(s.WrapFrame(-8), 0);
    EXPECT_FLOAT_EQ(Sprite_WrapPositive(-3.0f, 10.0f), 7.0f);
    EXPECT_FLOAT_EQ(Sprite_WrapPositive(13.0f, 10.0f), 3.0f);
    EXPECT_FLOAT_EQ(Sprite_WrapPositive(13.0f, 0.0f), 13.0f);
}

TEST(SpriteCreation, StripsSplitIntoFramesAndDropTheRemainder) {
    std::vector<uint32_t> px(100 * 20, OPAQUE);
    CSprite* s = Made(px, 100, 20, 3, false, false);
    EXPECT_EQ(s->frameCount, 3);
    EXPECT_EQ(s->width, 33);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(s->bitmapCount, 3);
    EXPECT_EQ(s->ownsEntries, 1);
    EXPECT_EQ(s->textureCount, 3);
    delete s;
    for (int frames : {0, -4}) {
        CSprite* one = Made(px, 100, 20, frames, false, false);
        EXPECT_EQ(one->frameCount, 1);
        EXPECT_EQ(one->width, 100);
        delete one;
    }
}

TEST(SpriteBoundingBox, AutomaticFullAndManualModes) {
    // Frame 0 opaque at (2..4, 1), frame 1 at (6, 3..5), in 8 x 8 frames.
    auto px = Strip(2, 8, 8, [](int f, int x, int y) {
        return f == 0 ? (y == 1 && x >= 2 && x <= 4) : (x == 6 && y >= 3 && y <= 5);
    });
    CSprite* s = Made(px, 16, 8, 2, true, true);
    EXPECT_EQ((SpriteRect{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}.left), 2);
    EXPECT_EQ(s->bboxTop, 1);
    EXPECT_EQ(s->bboxRight, 6);
    EXPECT_EQ(s->bboxBottom, 5);
    // Not transparent: the full frame.
    CSprite* opaque = Made(px, 16, 8, 2, true, false);
    EXPECT_EQ(opaque->bboxRight, 7);
    EXPECT_EQ(opaque->bboxBottom, 7);
    EXPECT_EQ(opaque->hasMasks, 0);  // no masks without remove-background
    // Nothing opaque at all.
    auto empty = Strip(1, 6, 4, [](int, int, int) { return false; });
    CSprite* none = Made(empty, 6, 4, 1, true, true);
    EXPECT_EQ(none->bboxLeft, 5);
    EXPECT_EQ(none->bboxTop, 3);
    EXPECT_EQ(none->bboxRight, 0);
    EXPECT_EQ(none->bboxBottom, 0);

    s->SetBBox({0, 0, 1, 1});  // not manual: no effect
    EXPECT_EQ(s->bboxLeft, 2);
    s->SetBBoxMode(3);
    s->SetBBoxMode(-1);
    EXPECT_EQ(s->bboxMode, 0);
    s->SetBBoxMode(1);
    EXPECT_EQ(s->bboxLeft, 0);
    EXPECT_EQ(s->bboxRight, 7);
    s->SetBBoxMode(2);
    s->SetBBox({-3, 1, 99, 2});  // manual boxes are not clamped
    EXPECT_EQ(s->bboxLeft, -3);
    EXPECT_EQ(s->bboxRight, 99);
    delete s;
    delete opaque;
    delete none;
}

TEST(SpriteMasks, PreciseMasksFollowAlpha) {
    auto px = Strip(2, 4, 4, [](int f, int x, int y) { return f == 0 ? x == y : x == 3 - y; });
    CSprite* s = Made(px, 8, 4, 2, true, true);
    ASSERT_EQ(s->hasMasks, 1);
    ASSERT_EQ(s->maskCount, 2);
    EXPECT_EQ(s->masks[0].bytes[0 * 4 + 0], 1);
    EXPECT_EQ(s->masks[0].bytes[0 * 4 + 3], 0);
    EXPECT_EQ(s->masks[1].bytes[0 * 4 + 3], 1);
    SpriteRect box = {0, 0, 3, 3};
    EXPECT_TRUE(s->MaskCollidePoint(0, 0, 0, 1, 1, 0, 2, 2));
    EXPECT_FALSE(s->MaskCollidePoint(0, 0, 0, 1, 1, 0, 2, 1));
    EXPECT_TRUE(s->MaskCollidePoint(1, 0, 0, 1, 1, 0, 2, 1));
    EXPECT_TRUE(s->MaskCollidePoint(-1, 0, 0, 1, 1, 0, 2, 1));  // frame -1 is frame 1
    EXPECT_FALSE(s->MaskCollidePoint(0, 0, 0, 1, 1, 0, 9, 9));
    EXPECT_TRUE(s->MaskCollideRect(0, box, 0, 0, 1, 1, 0, {3, 3, 3, 3}));
    EXPECT_FALSE(s->MaskCollideRect(0, box, 0, 0, 1, 1, 0, {2, 0, 3, 1}));
    // A vertical line is a one-pixel-wide rectangle.
    EXPECT_TRUE(s->MaskCollideLine(0, box, 0, 0, 1, 1, 0, 1, 3, 1, 0));
    EXPECT_FALSE(s->MaskCollideLine(1, box, 0, 0, 1, 1, 0, 0, 0, 0, 2));
    EXPECT_TRUE(s->MaskCollideLine(0, box, 0, 0, 1, 1, 0, 0, 0, 3, 2));
    EXPECT_TRUE(s->MaskCollideEllipse(0, box, 0, 0, 1, 1, 0, {0, 0, 3, 3}));
    // Placed at (10, 10) with its origin at (0, 0).
    SpriteRect placed = {10, 10, 13, 13};
    EXPECT_TRUE(s->MaskCollidePoint(0, 10, 10, 1, 1, 0, 11, 11));
    EXPECT_FALSE(s->MaskCollidePoint(0, 10, 10, 1, 1, 0, 12, 11));
    // Mask against mask: the two diagonals cross.
    EXPECT_TRUE(s->MaskCollideMask(0, placed, 10, 10, 1, 1, 0, s, 1, {11, 10, 14, 13}, 11, 10, 1, 1, 0));
    EXPECT_FALSE(s->MaskCollideMask(0, placed, 10, 10, 1, 1, 0, s, 1, placed, 10, 10, 1, 1, 0));
    EXPECT_FALSE(s->MaskCollideMask(0, placed, 10, 10, 1, 1, 0, s, 0, {11, 10, 14, 13}, 11, 10, 1, 1, 0));
    EXPECT_FALSE(s->MaskCollideMask(0, placed, 10, 10, 1, 1, 0, nullptr, 0, placed, 10, 10, 1, 1, 0));
    // Turned off: no masks, every test inside the boxes hits.
    s->SetPrecise(0);
    EXPECT_EQ(s->hasMasks, 0);
    EXPECT_TRUE(s->MaskCollidePoint(0, 0, 0, 1, 1, 0, 2, 1));
    delete s;
}

TEST(SpriteMasks, RotatedAndScaledPlacements) {
    // A 4 x 2 bar (above a clear row), origin at its top-left corner.
    auto px = Strip(1, 4, 3, [](int, int, int y) { return y < 2; });
    CSprite* s = Made(px, 4, 3, 1, true, true);
    SpriteRect box = {-100, -100, 100, 100};
    EXPECT_TRUE(s->MaskCollidePoint(0, 0, 0, 2, 2, 0, 7, 3));
    EXPECT_FALSE(s->MaskCollidePoint(0, 0, 0, 2, 2, 0, 9, 1));
    EXPECT_TRUE(s->MaskCollideRect(0, box, 0, 0, 2, 2, 0, {6, 3, 6, 3}));
    // Turned 90 degrees counter-clockwise the bar points up the screen.
    EXPECT_TRUE(s->MaskCollidePoint(0, 0, 0, 1, 1, 90, 0, -3));
    EXPECT_FALSE(s->MaskCollidePoint(0, 0, 0, 1, 1, 90, 3, 0));
    delete s;
}

TEST(SpriteMasks, CollisionMaskShapesAndTolerance) {
    // 10 x 10 frames; frame 0 opaque left half, frame 1 right half, frame 2
    // one pixel with alpha 0x40; the bottom row stays clear (the removed
    // background colour is the bottom-left pixel's).
    std::vector<uint32_t> px(30 * 10, CLEAR);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x) {
            px[y * 30 + x] = OPAQUE;
            px[y * 30 + 15 + x] = OPAQUE;
        }
    px[5 * 30 + 20 + 5] = 0x40FF0000;
    CSprite* s = Made(px, 30, 10, 3, true, true);

    s->SetCollisionMask(true, 1, {}, 2, 0);  // ellipse over the full frame
    EXPECT_EQ(s->bboxLeft, 0);
    EXPECT_EQ(s->bboxBottom, 9);
    const uint8_t* e = s->masks[0].bytes;
    EXPECT_EQ(e[4 * 10 + 4], 1);   // centre (4, 4)
    EXPECT_EQ(e[4 * 10 + 0], 1);   // (0 - 4) / 4.5 inside
    EXPECT_EQ(e[0 * 10 + 0], 0);   // corner outside
    EXPECT_EQ(e[9 * 10 + 4], 0);   // (9 - 4) / 4.5 is past the edge
    s->SetCollisionMask(true, 1, {}, 3, 0);  // diamond
    EXPECT_EQ(s->masks[0].bytes[4 * 10 + 4], 1);
    EXPECT_EQ(s->masks[0].bytes[1 * 10 + 1], 0);

    // Precise, without separate masks: every mask after the first also holds
    // frame 0's shape.
    s->SetCollisionMask(false, 0, {}, 0, 0);
    EXPECT_EQ(s->masks[2].bytes[5 * 10 + 5], 1);  // frame 2's own pixel
    EXPECT_EQ(s->masks[2].bytes[0 * 10 + 0], 1);  // from frame 0
    EXPECT_EQ(s->masks[2].bytes[0 * 10 + 7], 0);  // frame 1 is not in it
    EXPECT_EQ(s->masks[1].bytes[0 * 10 + 7], 1);
    EXPECT_EQ(s->bboxLeft, 0);
    EXPECT_EQ(s->bboxRight, 9);
    // Tolerance compares alpha: 0x40 passes 0x3F, not 0x40.
    s->SetCollisionMask(true, 0, {}, 0, 0x3F);
    EXPECT_EQ(s->masks[2].bytes[5 * 10 + 5], 1);
    s->SetCollisionMask(true, 0, {}, 0, 0x40);
    EXPECT_EQ(s->masks[2].bytes[5 * 10 + 5], 0);
    EXPECT_EQ(s->masks[0].bytes[0], 1);
    // Manual boxes are clamped to the frame.
    s->SetCollisionMask(true, 2, {-5, 2, 50, 3}, 1, 0);
    EXPECT_EQ(s->bboxLeft, 0);
    EXPECT_EQ(s->bboxRight, 9);
    EXPECT_EQ(s->masks[1].bytes[2 * 10 + 9], 1);
    EXPECT_EQ(s->masks[1].bytes[4 * 10 + 9], 0);
    delete s;
}
