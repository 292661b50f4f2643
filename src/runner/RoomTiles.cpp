#include "runner/RoomTiles.h"

#include <algorithm>

#include "core/Memory.h"
#include "runner/RoomClass.h"
#include "runner/RoomTable.h"
#include "vm/Room.h"

namespace {
constexpr const char* ARRAY_FILE = "Files/Platform/cARRAY_STRUCTURE";
constexpr int32_t TILE_GROWTH = 10;

bool Covers(const RoomTile& t, float x, float y) {
    const float x2 = t.x + static_cast<float>(t.width) * t.xscale;
    const float y2 = t.y + static_cast<float>(t.height) * t.yscale;
    return x >= std::min(t.x, x2) && x < std::max(t.x, x2) && y >= std::min(t.y, y2) && y < std::max(t.y, y2);
}

// Keeps, in order, the tiles `drop` does not take; frees the array when none
// remain.
template <typename Drop>
void KeepTiles(CRoom* room, Drop drop) {
    int32_t kept = 0;
    for (int32_t i = 0; i < room->tileCount; ++i)
        if (!drop(room->tiles[i])) room->tiles[kept++] = room->tiles[i];
    room->tileCount = kept;
    if (kept == 0) Room_ResizeTiles(room, 0);
}

template <typename Change>
void ChangeLayer(CRoom* room, float depth, Change change) {
    for (int32_t i = 0; i < room->tileCount; ++i)
        if (room->tiles[i].depth == depth) change(room->tiles[i]);
}
}  // namespace

void Room_ResizeTiles(CRoom* room, int32_t n) {
    if (n <= 0) {
        Memory_Free(room->tiles);
        room->tiles = nullptr;
        room->tileCapacity = 0;
        return;
    }
    room->tiles = static_cast<RoomTile*>(
        Memory_Realloc(room->tiles, static_cast<uint32_t>(n) * static_cast<uint32_t>(sizeof(RoomTile)), ARRAY_FILE,
                       __LINE__));
    room->tileCapacity = n;
    if (room->tileCount > n) room->tileCount = n;
}

int32_t Room_AddTile(CRoom* room, const RoomTile& tile) {
    if (room->tileCount >= room->tileCapacity) Room_ResizeTiles(room, room->tileCount + TILE_GROWTH);
    const int32_t index = room->tileCount++;
    room->tiles[index] = tile;
    room->tiles[index].id = Room_NextTileId();
    room->lastFoundTile = index;
    return index;
}

void Room_DeleteTile(CRoom* room, int32_t index) {
    if (index < 0 || index >= room->tileCount) return;
    std::copy(room->tiles + index + 1, room->tiles + room->tileCount, room->tiles + index);
    if (--room->tileCount == 0) Room_ResizeTiles(room, 0);
}

int32_t Room_FindTile(CRoom* room, int32_t id) {
    const int32_t cached = room->lastFoundTile;
    if (cached >= 0 && cached < room->tileCount && room->tiles[cached].id == id) return cached;
    for (int32_t i = 0; i < room->tileCount; ++i) {
        if (room->tiles[i].id == id) {
            room->lastFoundTile = i;
            return i;
        }
    }
    return -1;
}

void Room_HideTileLayer(CRoom* room, float depth) {
    ChangeLayer(room, depth, [](RoomTile& t) { t.visible = 0; });
}

void Room_ShowTileLayer(CRoom* room, float depth) {
    ChangeLayer(room, depth, [](RoomTile& t) { t.visible = 1; });
}

void Room_ShiftTileLayer(CRoom* room, float depth, float dx, float dy) {
    ChangeLayer(room, depth, [&](RoomTile& t) {
        t.x += dx;
        t.y += dy;
    });
}

void Room_SetTileLayerDepth(CRoom* room, float depth, float newDepth) {
    ChangeLayer(room, depth, [&](RoomTile& t) { t.depth = newDepth; });
}

int32_t Room_FindTileAt(CRoom* room, float depth, float x, float y) {
    int32_t best = -1;
    float bestDistance = 0;
    for (int32_t i = 0; i < room->tileCount; ++i) {
        const RoomTile& t = room->tiles[i];
        if (t.depth != depth || !Covers(t, x, y)) continue;
        const float cx = t.x + static_cast<float>(t.width) * t.xscale * 0.5f;
        const float cy = t.y + static_cast<float>(t.height) * t.yscale * 0.5f;
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) room->lastFoundTile = best;
    return best;
}

void Room_DeleteTileLayer(CRoom* room, float depth) {
    KeepTiles(room, [&](const RoomTile& t) { return t.depth == depth; });
}

void Room_DeleteTilesAt(CRoom* room, float depth, float x, float y) {
    KeepTiles(room, [&](const RoomTile& t) { return t.depth == depth && Covers(t, x, y); });
}

void Room_SortTiles(CRoom* room) {
    RoomTile* tiles = room->tiles;
    const int32_t n = room->tileCount;
    int32_t i = 1;
    while (i < n && tiles[i].depth <= tiles[i - 1].depth) ++i;
    if (i >= n) return;
    // Insertion from the first tile out of order: every step keeps the tiles
    // of equal depth in their order.
    for (; i < n; ++i) {
        const RoomTile t = tiles[i];
        int32_t j = i;
        while (j > 0 && tiles[j - 1].depth < t.depth) {
            tiles[j] = tiles[j - 1];
            --j;
        }
        tiles[j] = t;
    }
}
