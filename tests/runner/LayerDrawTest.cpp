// Layers drawn to the 64 x 64 target and read back (exact: nothing is
// filtered): tile map cells mirrored, flipped and rotated, the animation
// frame of single cells, the masks, the visited cells under a view, and a
// room's layers in depth order with their background fill, sprites and
// tiles.
#include <vector>

#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/VertexBatch.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/DrawTestEnv.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/Layer.h"
#include "runner/LayerDraw.h"
#include "runner/RoomClass.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

constexpr int TILE = 4;
constexpr uint32_t BLACK = 0xFF000000u;

// Tile t of the set: pixel (x, y) is 0xFF000000 | t << 20 | y << 12 | x << 4 | 0x0F.
uint32_t TilePixel(uint32_t t, int x, int y) {
    return 0xFF000000u | t << 20 | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x) << 4 | 0x0F;
}

// A set of three 4 x 4 tiles in one row (tile 0 is never shown), two
// frames a tile: tile 1 shows tiles 1, 2; tile 2 shows 2, 1.
const uint32_t kFrames[] = {0, 0, 1, 2, 2, 1};

class LayerDraw : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (HasFailure() || IsSkipped()) return;
        TBitmap* image = TBitmap::Create();
        image->SetWidth(3 * TILE);
        image->SetHeight(TILE);
        image->SetFormat(7);
        auto* px = static_cast<uint32_t*>(image->Lock(0, nullptr, nullptr));
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < 3 * TILE; ++x) px[y * 3 * TILE + x] = TilePixel(x / TILE, x % TILE, y);
        set = Background_AddNew();
        CBackground* b = Background_GetByIndex(set);
        b->CreateFromBitmap(image, false, false, true, true);
        delete image;
        b->tileWidth = b->tileHeight = TILE;
        b->columns = 3;
        b->tileCount = 3;
        b->framesPerTile = 2;
        b->tileIds = kFrames;
    }
    void TearDown() override {
        if (set >= 0) Background_DeleteIndex(set);
        g_LayerGlobals.globalTileMask = TILE_MASK_ALL;
    }

    LayerTileMapElement Map(std::vector<uint32_t> cells, int32_t width) {
        LayerTileMapElement m{};
        m.tileSet = set;
        m.width = width;
        m.height = static_cast<int32_t>(cells.size()) / width;
        m.cells = TileMap_NewCells(m.width, m.height);
        m.ownsCells = 1;
        m.mask = TILE_MASK_ALL;
        for (size_t i = 0; i < cells.size(); ++i) TileMap_SetCell(&m, static_cast<int32_t>(i), cells[i]);
        return m;
    }

    int32_t set = -1;
};

TEST_F(LayerDraw, CellsAreMirroredFlippedAndRotatedWithinTheirCells) {
    LayerTileMapElement map = Map({1, 1 | TILE_MIRROR, 1 | TILE_FLIP, 1 | TILE_ROTATE, 1 | TILE_MIRROR | TILE_ROTATE,
                                   0, 2, 1 | TILE_FLIP | TILE_MIRROR},
                                  8);
    map.frame = 0.9f;  // the integer part chooses the frame
    Layer_DrawTileMapElement(IntRect{0, 0, 64, 64}, nullptr, &map, 8, 8, 0);
    EXPECT_EQ(Mismatches([](int x, int y) {
                  if (y < 8 || y >= 12 || x < 8 || x >= 40) return BLACK;
                  const int cell = (x - 8) / TILE, lx = (x - 8) % TILE, ly = y - 8;
                  switch (cell) {
                      case 0: return TilePixel(1, lx, ly);
                      case 1: return TilePixel(1, 3 - lx, ly);
                      case 2: return TilePixel(1, lx, 3 - ly);
                      case 3: return TilePixel(1, ly, 3 - lx);  // a quarter turn clockwise
                      case 4: return TilePixel(1, 3 - ly, 3 - lx);
                      case 6: return TilePixel(2, lx, ly);
                      case 7: return TilePixel(1, 3 - lx, 3 - ly);
                      default: return BLACK;
                  }
              }),
              0);
    Memory_Free(map.cells);
}

TEST_F(LayerDraw, FramesAndMasks) {
    // Frame 1 of the clock shows each tile's second frame; the map mask
    // takes mirroring away; a global mask of 0 empties every cell.
    LayerTileMapElement map = Map({1 | TILE_MIRROR, 2}, 2);
    map.frame = 1.5f;
    map.mask = TILE_INDEX_MASK;
    Layer_DrawTileMapElement(IntRect{0, 0, 64, 64}, nullptr, &map, 0, 0, 0);
    g_LayerGlobals.globalTileMask = 0;
    Layer_DrawTileMapElement(IntRect{0, 0, 64, 64}, nullptr, &map, 0, 20, 0);
    g_LayerGlobals.globalTileMask = TILE_MASK_ALL;
    // A single cell with frame 5 of 2 frames a tile shows frame 1; the
    // negative frame -1 does too.
    TileMap_DrawCell(set, 1, 5, 40, 40, 0);
    TileMap_DrawCell(set, 1, -1, 48, 40, 0);
    EXPECT_EQ(Mismatches([](int x, int y) {
                  if (y < TILE && x < TILE) return TilePixel(2, x, y);
                  if (y < TILE && x < 2 * TILE) return TilePixel(1, x - TILE, y);
                  if (y >= 40 && y < 44 && x >= 40 && x < 44) return TilePixel(2, x - 40, y - 40);
                  if (y >= 40 && y < 44 && x >= 48 && x < 52) return TilePixel(2, x - 48, y - 40);
                  return BLACK;
              }),
              0);
    Memory_Free(map.cells);
}

TEST_F(LayerDraw, OnlyTheCellsUnderTheViewAreVisited) {
    // 100 x 100 cells of one tile under a view of 20 x 12 pixels at the
    // map's origin: 6 x 4 cells (21 x 16 for 320 x 240 and 16-pixel tiles).
    std::vector<uint32_t> cells(100 * 100, 1);
    LayerTileMapElement map = Map(cells, 100);
    Graphics_FlushBatch();
    const int before = Graphics_DrawCallCount;
    Layer_DrawTileMapElement(IntRect{0, 0, 20, 12}, nullptr, &map, 0, 0, 0);
    EXPECT_EQ(Mismatches([](int x, int y) { return x < 24 && y < 16 ? TilePixel(1, x % 4, y % 4) : BLACK; }), 0);
    EXPECT_EQ(Graphics_DrawCallCount - before, 1);
    Memory_Free(map.cells);
}

TEST_F(LayerDraw, LayersDrawDeepestFirstWithTheirElements) {
    std::vector<uint32_t> red(16, 0xFFFF0000u), green(16, 0xFF00FF00u);
    const int32_t redSprite = Sprite_AddNew(), greenSprite = Sprite_AddNew();
    Sprite_GetByIndex(redSprite)->CreateFromPixels(red.data(), 4, 4, 1, false, false, false, 0, 0, true);
    Sprite_GetByIndex(greenSprite)->CreateFromPixels(green.data(), 4, 4, 1, false, false, false, 0, 0, true);
    CRoom* room = Room_New();

    // Deepest: a background without a sprite fills the whole target.
    CLayer* back = Layer_Create(room, 10, "Back");
    LayerBackgroundElement* fill = Layer_NewBackgroundElement(-1);
    fill->background->blend = 0xFF0000;  // blue
    Layer_AddElement(room, back, fill, true);
    CLayer* sprites = Layer_Create(room, 5, "Sprites");
    auto* s = static_cast<LayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    s->sprite = redSprite;
    s->x = 2;
    s->y = 2;
    Layer_AddElement(room, sprites, s, true);
    sprites->x = 10;  // the layer's offset moves its elements
    CLayer* tiles = Layer_Create(room, 0, "Tiles");
    auto* t = static_cast<LayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
    t->sprite = greenSprite;
    t->visible = 1;
    t->left = t->top = 1;
    t->width = t->height = 2;
    t->x = t->y = 14;
    Layer_AddElement(room, tiles, t, true);
    // Nearest and hidden: it would cover everything.
    CLayer* hidden = Layer_Create(room, -5, "Hidden");
    Layer_AddElement(room, hidden, Layer_NewBackgroundElement(-1), true);
    hidden->visible = 0;

    Room_DrawLayers(room, IntRect{0, 0, 64, 64});
    EXPECT_EQ(Mismatches([](int x, int y) -> uint32_t {
                  if (x >= 14 && x < 16 && y >= 14 && y < 16) return 0xFF00FF00u;
                  if (x >= 12 && x < 16 && y >= 2 && y < 6) return 0xFFFF0000u;
                  return 0xFF0000FFu;
              }),
              0);
    Room_Delete(room);
    Sprite_Delete(redSprite);
    Sprite_Delete(greenSprite);
}

}  // namespace
