// Tile map cells: reading and writing them (a map read from the data file
// uses its cells in place, at any byte offset the file gives, so cells are
// read and written as little-endian words through memcpy), resizing a map
// and finding the cell under a room position.
#include <cmath>
#include <cstring>

#include "core/Memory.h"
#include "runner/Layer.h"

namespace {
constexpr const char* TILEMAP_FILE = "Files/Room/Room_Layers";
// Cells of a map made at run time: as many as an allocation of the memory
// manager can hold. A larger map keeps no cells, which every reader and
// writer of cells takes as an empty map.
constexpr uint64_t TILEMAP_MAX_CELLS = 0x3FFFFFFF;
}  // namespace

uint8_t* TileMap_NewCells(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    const uint64_t n = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (n > TILEMAP_MAX_CELLS) return nullptr;
    return static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(n * 4), TILEMAP_FILE, __LINE__, true));
}

uint32_t TileMap_GetCell(const LayerTileMapElement* map, int32_t index) {
    uint32_t cell;
    std::memcpy(&cell, map->cells + static_cast<size_t>(index) * 4, 4);
    return cell;
}

void TileMap_SetCell(LayerTileMapElement* map, int32_t index, uint32_t cell) {
    std::memcpy(map->cells + static_cast<size_t>(index) * 4, &cell, 4);
}

void TileMap_Resize(LayerTileMapElement* map, int32_t width, int32_t height) {
    if (width == map->width && height == map->height) return;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    uint8_t* cells = TileMap_NewCells(width, height);
    if (cells && map->cells) {
        const int32_t rows = map->height < height ? map->height : height;
        const int32_t columns = map->width < width ? map->width : width;
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(cells + static_cast<size_t>(r) * width * 4,
                        map->cells + static_cast<size_t>(r) * map->width * 4, static_cast<size_t>(columns) * 4);
    }
    if (map->ownsCells) Memory_Free(map->cells);
    map->cells = cells;
    map->ownsCells = cells ? 1 : 0;
    map->width = cells ? width : 0;
    map->height = cells ? height : 0;
}

bool TileMap_CellAtPixel(const LayerTileMapElement* map, const CLayer* layer, int32_t tileWidth, int32_t tileHeight,
                         float px, float py, int32_t* cx, int32_t* cy) {
    if (tileWidth <= 0 || tileHeight <= 0) return false;
    const float ox = map->x + (layer ? layer->x : 0.0f);
    const float oy = map->y + (layer ? layer->y : 0.0f);
    const float rx = px - ox, ry = py - oy;
    const float tw = static_cast<float>(tileWidth), th = static_cast<float>(tileHeight);
    if (!(rx >= 0) || rx >= tw * static_cast<float>(map->width) || !(ry >= 0) ||
        ry >= th * static_cast<float>(map->height))
        return false;
    const float ix = std::floor(rx * (1.0f / tw)), iy = std::floor(ry * (1.0f / th));
    int32_t x = ix >= static_cast<float>(map->width) ? map->width - 1 : static_cast<int32_t>(ix);
    int32_t y = iy >= static_cast<float>(map->height) ? map->height - 1 : static_cast<int32_t>(iy);
    *cx = x < 0 ? 0 : x;
    *cy = y < 0 ? 0 : y;
    return true;
}
