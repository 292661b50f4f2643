// The running old-style tiles of a room: an array of `RoomTile` records in
// drawing order after `Room_SortTiles` (deepest first), found by id through
// a one-entry cache in front of a scan. A "tile layer" here is every tile
// of one depth, compared as exact f32 equality; it is not a layer of the
// layer model.
#pragma once

#include <cstdint>

struct CRoom;
struct RoomTile;

// Appends a copy of `tile` with a new id (last tile id + 1) and returns its
// index; the array grows by 10 records.
int32_t Room_AddTile(CRoom* room, const RoomTile& tile);
void Room_DeleteTile(CRoom* room, int32_t index);
// The index of the tile with `id`, or -1 (the cache then stays as it was).
int32_t Room_FindTile(CRoom* room, int32_t id);
void Room_HideTileLayer(CRoom* room, float depth);
void Room_ShowTileLayer(CRoom* room, float depth);
void Room_ShiftTileLayer(CRoom* room, float depth, float dx, float dy);
// Among the tiles of the depth that cover (x, y), the one whose centre is
// nearest (the earlier on a tie); -1 when none.
int32_t Room_FindTileAt(CRoom* room, float depth, float x, float y);
void Room_SetTileLayerDepth(CRoom* room, float depth, float newDepth);
void Room_DeleteTileLayer(CRoom* room, float depth);
void Room_DeleteTilesAt(CRoom* room, float depth, float x, float y);
// A stable sort into non-increasing depth; nothing when already sorted.
void Room_SortTiles(CRoom* room);
// Sizes the array to exactly n records (n = 0 frees it).
void Room_ResizeTiles(CRoom* room, int32_t n);
