// Vector sprites: data written by the builder and read back through the SPRT
// reader or from a ".zvs" file, the sprite's geometry, point tests against
// shapes, gradients, drawing with masks, and damaged data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "DrawTestEnv.h"
#include "LoadedFixture.h"
#include "builder/Builder.h"
#include "core/Memory.h"
#include "builder/VectorData.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/VectorSprite.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/Fixtures.h"
#include "support/FileSandbox.h"

namespace {
// A square of side `side` pixels with its top-left corner at (x, y), in
// shape units, filled with `colour`.
VectorItemDesc Square(int32_t id, float x, float y, float side, uint32_t colour) {
    VectorItemDesc item;
    item.id = id;
    VectorSubshapeDesc sub;
    VectorFillDesc fill;
    fill.colour = colour;
    sub.fills = {fill};
    VectorPartDesc part;
    part.fill = 0;
    const float u = 20;
    part.vertices = {x * u, y * u, (x + side) * u, y * u, (x + side) * u, (y + side) * u, x * u, (y + side) * u};
    part.triangles = {0, 1, 2, 0, 2, 3};
    sub.parts = {part};
    item.subshapes = {sub};
    return item;
}

VectorObjectDesc Placed(int32_t item, int32_t depth, int32_t clipDepth = 0) {
    VectorObjectDesc o;
    o.item = item;
    o.depth = depth;
    o.clipDepth = clipDepth;
    return o;
}

// Two frames: a 10-pixel red square at (2, 2), then the same in green.
VectorDesc TwoFrames() {
    VectorDesc v;
    v.items = {Square(7, 2, 2, 10, 0xFFFF0000), Square(8, 2, 2, 10, 0xFF00FF00)};
    v.bounds = {0, 16, 0, 14};
    v.frames = {{{2, 12, 2, 12}, {Placed(0, 1)}}, {{2, 12, 2, 12}, {Placed(1, 1)}}};
    return v;
}

SpriteDesc VectorSpriteDesc(const VectorDesc& v) {
    SpriteDesc s;
    s.name = "spr_shape";
    s.extended = true;
    s.kind = 1;
    s.collisionKind = 0;
    s.xOrigin = 3;
    s.yOrigin = 4;
    s.vector = v;
    return s;
}

// The file of `d` read through the dispatcher.
struct LoadedSprites : LoadedFixture {
    explicit LoadedSprites(const GameDescription& d) : LoadedFixture(Fixture_Build(d), Sprite_FreeTable) { Dispatch(); }
};

GameDescription OneSprite(const VectorDesc& v) {
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    d.sprites = {VectorSpriteDesc(v)};
    return d;
}
}  // namespace

TEST(VectorSprite, FromTheDataFileWithItsGeometry) {
    LoadedSprites l(OneSprite(TwoFrames()));
    CSprite* s = Sprite_GetByIndex(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, SPRITE_VECTOR);
    EXPECT_EQ(s->vectorLoaded, 1);
    ASSERT_NE(s->vectorData, nullptr);
    EXPECT_EQ(s->frameCount, 2);
    // Without masks the size is the bounds' right and bottom; a data-file
    // sprite that is not precise keeps the box and origin of its entry.
    EXPECT_EQ(s->width, 16);
    EXPECT_EQ(s->height, 14);
    EXPECT_EQ(s->xOrigin, 3);
    EXPECT_EQ(s->GetTexture(0), -1);
    SpriteRect* r = s->GetFrameRect(1);
    EXPECT_EQ(r->left, 2);
    EXPECT_EQ(r->right, 12);
    Memory_Free(r);
    EXPECT_EQ(Sprite_FindVectorItem(s->vectorData, 8), &s->vectorData->items[1]);
    EXPECT_EQ(Sprite_FindVectorItem(s->vectorData, 9), nullptr);
}

TEST(VectorSprite, PointsInsideShapes) {
    LoadedSprites l(OneSprite(TwoFrames()));
    CSprite* s = Sprite_GetByIndex(0);
    // The square spans (2, 2) to (12, 12) at scale 1: placed at (100, 50).
    EXPECT_TRUE(s->CollideShape(7, 100, 50, 0, 1, 1, 103, 53));
    EXPECT_FALSE(s->CollideShape(7, 100, 50, 0, 1, 1, 101, 53));
    EXPECT_FALSE(s->CollideShape(7, 100, 50, 0, 1, 1, 113, 53));
    // Twice as large, and turned a quarter (counter-clockwise on screen).
    EXPECT_TRUE(s->CollideShape(7, 100, 50, 0, 2, 2, 123, 60));
    EXPECT_TRUE(s->CollideShape(7, 100, 50, 90, 1, 1, 103, 47));
    EXPECT_FALSE(s->CollideShape(7, 100, 50, 90, 1, 1, 103, 53));
    EXPECT_FALSE(s->CollideShape(99, 100, 50, 0, 1, 1, 103, 53));
}

TEST(VectorSprite, GradientColoursAndTextures) {
    VectorFillStyle g;
    g.type = 2;
    EXPECT_EQ(Sprite_GradientColour(g, 10), 0u);
    g.stops = {{64, 0xFF000000}, {192, 0xFFFFFFFF}};
    EXPECT_EQ(Sprite_GradientColour(g, 0), 0xFF000000u);
    EXPECT_EQ(Sprite_GradientColour(g, 300), 0xFFFFFFFFu);
    // Half way: each stop's share shifted down on its own, so 255 and 255
    // mix to 254.
    EXPECT_EQ(Sprite_GradientColour(g, 128), 0xFE7F7F7Fu);
    g.stops = {{0, 0}, {255, 0xFF}, {100, 0x10}};  // out of order: no overflow
    Sprite_GradientColour(g, 200);
}

TEST(VectorSprite, OlderFormatsAndDamagedData) {
    // Format 4 (no version word): parts have no anti-aliasing counts.
    std::vector<uint32_t> w = {0,   // blob length 0, version 4
                               1,   // one item
                               1, 5, 0, 0, 0, 0,  // shape 5
                               1,   // one subshape
                               1, 0, 1,  // a fill, no lines, a part
                               1, 0xFF0000FF,  // solid red (bytes r, g, b, a)
                               0, 0, 0xFFFFFFFF, 3, 0, 1, 0, 0};  // part: fill 0, 3 vertices, 1 triangle
    const float tri[6] = {0, 0, 200, 0, 0, 200};
    for (float f : tri) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        w.push_back(u);
    }
    w.insert(w.end(), {0, 1, 2});        // the triangle
    w.insert(w.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0});  // the frame table: one frame, no masks
    w.insert(w.end(), {0, 0, 0, 0, 0});  // the frame: no objects
    CSprite s;
    ASSERT_TRUE(s.LoadVectorBytes(reinterpret_cast<uint8_t*>(w.data()), static_cast<uint32_t>(w.size() * 4), 0, 0));
    EXPECT_EQ(s.vectorData->version, 4);
    ASSERT_EQ(s.vectorData->items[0].subshapes[0].parts[0].fillTriangles.size(), 3u);
    EXPECT_EQ(s.vectorData->items[0].subshapes[0].fills[0].colour, 0xFFFF0000u);
    EXPECT_TRUE(s.CollideShape(5, 0, 0, 0, 1, 1, 2, 2));
    // Every cut of the data fails softly; a count far beyond the data too.
    for (size_t n = 0; n < w.size() * 4; ++n) {
        CSprite cut;
        EXPECT_FALSE(cut.LoadVectorBytes(reinterpret_cast<uint8_t*>(w.data()), static_cast<uint32_t>(n), 0, 0)) << n;
    }
    w[1] = 0x40000000;
    CSprite huge;
    EXPECT_FALSE(huge.LoadVectorBytes(reinterpret_cast<uint8_t*>(w.data()), static_cast<uint32_t>(w.size() * 4), 0, 0));
    // In a data file the same damage is a load failure.
    FixtureImage f = Fixture_Build(OneSprite(TwoFrames()));
    const uint32_t body = f.Chunk("SPRT");
    const uint32_t entry = f.U32(body + 4);
    f.Put(entry + 84, 0x7FFFFFFF);  // the item count, after the data's first two words
    LoadedFixture l(std::move(f), Sprite_FreeTable);
    EXPECT_THROW(l.Dispatch(), DataFileError);
}

namespace {
class VectorFile : public FileSandbox {};
}  // namespace

TEST_F(VectorFile, SpritesAddedFromZvsFiles) {
    const std::vector<uint8_t> data = VectorData_Encode(TwoFrames());
    Write(Game("shape.ZVS"), std::string(data.begin(), data.end()));
    Write(Game("broken.zvs"), std::string(data.begin(), data.begin() + 40));
    const int32_t index = Sprite_AddFromFile("shape.ZVS", 1, false, false, false, true, 5, 6);
    ASSERT_GE(index, 0);
    const CSprite* s = Sprite_GetByIndex(index);
    EXPECT_EQ(s->kind, SPRITE_VECTOR);
    EXPECT_EQ(s->frameCount, 2);
    // A file's vector sprite takes its box from the bounds, its origin from
    // the call.
    EXPECT_EQ(s->bboxRight, 16);
    EXPECT_EQ(s->xOrigin, 5);
    EXPECT_EQ(s->boundRadius, 13);  // to the corner (16, 14) from (5, 6)
    EXPECT_EQ(Sprite_AddFromFile("broken.zvs", 1, false, false, false, true, 0, 0), -1);
    Sprite_FreeTable();
}

namespace {
class VectorDraw : public DrawTest {
protected:
    void TearDown() override { Sprite_FreeTable(); }
};
}  // namespace

TEST_F(VectorDraw, FramesAndTheirMasks) {
    // Frame 0: a mask over (0, 0)-(32, 32) with clip depth 3, then squares
    // at depths 2, 3 and 4 crossing its edge: the first two are clipped to
    // it, the third (drawn over the second) is not.
    VectorDesc v;
    v.items = {Square(1, 0, 0, 32, 0xFFFFFFFF), Square(2, 24, 4, 16, 0xFF0000FF), Square(3, 24, 24, 16, 0xFF00FF00),
               Square(4, 20, 28, 16, 0xFFFF0000), Square(5, 44, 44, 16, 0xFFFFFF00)};
    v.bounds = {0, 64, 0, 64};
    v.frames = {{{0, 64, 0, 64}, {Placed(0, 1, 3), Placed(1, 2), Placed(2, 3), Placed(3, 4)}},
                {{0, 64, 0, 64}, {Placed(4, 1)}}};
    LoadedSprites l(OneSprite(v));
    CSprite* s = Sprite_GetByIndex(0);
    s->xOrigin = s->yOrigin = 0;
    Graphics_Clear(0xFF000000, 1.0f, 0, 7);
    const int32_t colourWrite = GPUState_GetRenderState(24), stencil = GPUState_GetRenderState(25);
    s->Draw(0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    s->Draw(-1, 0, 0, 1, 1, 0, 0xFFFFFF, 1);  // frame -1: the last
    // A full channel of the style times the white drawing colour comes out
    // as 254 ((255 x 255) / 256), blended on black at alpha 254 to 253.
    EXPECT_EQ(Mismatches([](int x, int y) -> uint32_t {
                  if (x >= 24 && x < 32 && y >= 28 && y < 32) return 0xFEFD0100;  // red over green
                  if (x >= 20 && x < 36 && y >= 28 && y < 44) return 0xFEFD0000;  // red, past the mask
                  if (x >= 24 && x < 32 && y >= 4 && y < 20) return 0xFE0000FD;   // clipped blue
                  if (x >= 24 && x < 32 && y >= 24 && y < 32) return 0xFE00FD00;  // clipped green
                  if (x >= 44 && x < 60 && y >= 44 && y < 60) return 0xFEFDFD00;  // frame 1
                  return 0xFF000000;  // the mask itself draws nothing
              }),
              0);
    // The states are as they were.
    EXPECT_EQ(GPUState_GetRenderState(25), stencil);
    EXPECT_EQ(GPUState_GetRenderState(24), colourWrite);
}
