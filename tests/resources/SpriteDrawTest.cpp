// Sprites and backgrounds drawn to the target and compared with images
// computed here (exact: nothing is filtered).
#include <vector>

#include "DrawTestEnv.h"
#include "gfx/TextureRegistry.h"
#include "resources/Background.h"
#include "resources/Sprite.h"

namespace {
// Frame f of a 4 x 4 strip: pixel (x, y) is 0xFF000000 | f << 20 | y << 12 | x << 4 | 0x0F.
uint32_t FramePixel(int f, int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(f) << 20 | static_cast<uint32_t>(y) << 12 |
           static_cast<uint32_t>(x) << 4 | 0x0F;
}

CSprite* Frames(int frames, int xo, int yo) {
    std::vector<uint32_t> px(static_cast<size_t>(frames) * 16);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) px[y * frames * 4 + f * 4 + x] = FramePixel(f, x, y);
    auto* s = new CSprite();
    s->CreateFromPixels(px.data(), frames * 4, 4, frames, false, false, false, xo, yo, true);
    return s;
}

class SpriteDraw : public DrawTest {};
}  // namespace

TEST_F(SpriteDraw, SimpleDrawPlacesTheOriginAndWrapsFrames) {
    CSprite* s = Frames(3, 1, 2);
    s->DrawSimple(-1, 10, 20);  // frame 2
    s->DrawSimple(4, 30, 30);   // frame 1
    EXPECT_EQ(Mismatches([](int x, int y) {
                  if (x >= 9 && x < 13 && y >= 18 && y < 22) return FramePixel(2, x - 9, y - 18);
                  if (x >= 29 && x < 33 && y >= 28 && y < 32) return FramePixel(1, x - 29, y - 28);
                  return 0xFF000000u;
              }),
              0);
    delete s;
}

TEST_F(SpriteDraw, TransformedStretchedAndPartDraws) {
    CSprite* s = Frames(1, 2, 2);
    // Scaled by 2 about the origin, blended with red: only red survives.
    s->Draw(0, 10, 10, 2, 2, 0, 0x0000FF, 1.0f);
    // Stretched to 8 x 4: the origin is ignored.
    s->DrawStretched(0, 40, 40, 8, 4, 0xFFFFFF, 1.0f);
    // The 2 x 2 part at (1, 1) at (20, 50).
    s->DrawPart(0, 1, 1, 2, 2, 20, 50, 1, 1, 0xFFFFFF, 1.0f);
    EXPECT_EQ(Mismatches([](int x, int y) {
                  if (x >= 6 && x < 14 && y >= 6 && y < 14)
                      return FramePixel(0, (x - 6) / 2, (y - 6) / 2) & 0xFFFF0000u;
                  if (x >= 40 && x < 48 && y >= 40 && y < 44) return FramePixel(0, (x - 40) / 2, y - 40);
                  if (x >= 20 && x < 22 && y >= 50 && y < 52) return FramePixel(0, x - 19, y - 49);
                  return 0xFF000000u;
              }),
              0);
    delete s;
}

TEST_F(SpriteDraw, CullingUsesTheBoundRadiusScaledAgainstTheCullRectangle) {
    // 32 x 32 with the origin at the centre: bound radius 23.
    std::vector<uint32_t> px(32 * 32, 0xFFFFFFFF);
    CSprite s;
    s.CreateFromPixels(px.data(), 32, 32, 1, false, false, false, 16, 16, true);
    ASSERT_EQ(s.boundRadius, 23);
    auto drawCalls = [&](auto draw) {
        Graphics_FlushBatch();
        int before = Graphics_DrawCallCount;
        draw();
        Graphics_FlushBatch();
        return Graphics_DrawCallCount - before;
    };
    EXPECT_EQ(drawCalls([&] { s.DrawSimple(0, -23, 10); }), 1);
    EXPECT_EQ(drawCalls([&] { s.DrawSimple(0, -24, 10); }), 0);
    EXPECT_EQ(drawCalls([&] { s.DrawSimple(0, 10, 64 + 23); }), 1);
    EXPECT_EQ(drawCalls([&] { s.Draw(0, -24, 10, 1, 1, 0, 0xFFFFFF, 1); }), 0);
    EXPECT_EQ(drawCalls([&] { s.Draw(0, -40, 10, 2, 1, 0, 0xFFFFFF, 1); }), 1);
    EXPECT_EQ(drawCalls([&] { s.Draw(0, -40, 10, 1, -2, 0, 0xFFFFFF, 1); }), 1);
    Graphics_3DMode = 1;
    EXPECT_EQ(drawCalls([&] { s.Draw(0, -200, 10, 1, 1, 0, 0xFFFFFF, 1); }), 1);
    EXPECT_EQ(drawCalls([&] { s.DrawSimple(0, -200, 10); }), 0);
    Graphics_3DMode = 0;
}

TEST_F(SpriteDraw, EmptyAndZeroSizedSpritesDrawNothing) {
    CSprite empty;
    empty.frameCount = 0;
    empty.DrawSimple(0, 10, 10);
    empty.Draw(3, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    CSprite* s = Frames(1, 0, 0);
    s->DrawStretched(0, 10, 10, 0, 5, 0xFFFFFF, 1);
    s->DrawStretched(0, 10, 10, 5, -1, 0xFFFFFF, 1);
    std::vector<uint32_t> px(3 * 4, 0xFFFFFFFF);
    CSprite narrow;
    narrow.CreateFromPixels(px.data(), 3, 4, 5, true, true, false, 0, 0, true);  // frames 0 pixels wide
    EXPECT_EQ(narrow.width, 0);
    narrow.DrawSimple(0, 10, 10);
    narrow.Draw(2, 10, 10, 3, 3, 45, 0xFFFFFF, 1);
    EXPECT_EQ(Mismatches([](int, int) { return 0xFF000000u; }), 0);
    delete s;
}

TEST_F(SpriteDraw, BackgroundsDrawWholeStretchedAndTiled) {
    CBackground b;
    b.CreateColour(3, 2, 0x00FF00, false);
    b.Draw(1, 1);
    b.DrawStretched(10, 10, 6, 6, 0xFFFFFF, 1.0f);
    b.DrawStretched(30, 30, 0, 6, 0xFFFFFF, 1.0f);
    EXPECT_EQ(Mismatches([](int x, int y) {
                  if (x >= 1 && x < 4 && y >= 1 && y < 3) return 0xFF00FF00u;
                  if (x >= 10 && x < 16 && y >= 10 && y < 16) return 0xFF00FF00u;
                  return 0xFF000000u;
              }),
              0);
    CBackground copy;
    copy.Assign(&b);
    EXPECT_NE(copy.texture, b.texture);
    EXPECT_EQ(copy.GetWidth(), 3);
    EXPECT_NE(copy.entry, b.entry);
}
