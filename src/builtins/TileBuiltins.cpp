// The old-style tile built-ins: the running tiles of the current room, by
// tile id or by depth (every tile of one depth is a "tile layer"). A tile
// id that names no tile is reported without ending the game; the getters
// then give 0.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Memory.h"
#include "resources/BackgroundTable.h"
#include "runner/RoomClass.h"
#include "runner/RoomTiles.h"
#include "vm/Room.h"

namespace {

// The running tile named by argument 0, or null after the report.
RoomTile* FindTile(const RValue* args, int32_t argc) {
    CRoom* room = g_CurrentRoom;
    const int32_t index = room ? Room_FindTile(room, ArgInt(args, argc, 0)) : -1;
    if (index < 0) {
        Gfx_ReportError("Tile does not exist.");
        return nullptr;
    }
    return &room->tiles[index];
}

template <typename Get>
void Getter(RValue* result, const RValue* args, int32_t argc, Get get) {
    const RoomTile* t = FindTile(args, argc);
    Result_Real(result, t ? get(*t) : 0.0);
}

#define TILE_GETTER(name, expr) \
    GFX_BUILTIN(name) { Getter(result, args, argc, [](const RoomTile& t) -> double { return expr; }); }

TILE_GETTER(F_TileGetX, t.x)
TILE_GETTER(F_TileGetY, t.y)
TILE_GETTER(F_TileGetLeft, t.left)
TILE_GETTER(F_TileGetTop, t.top)
TILE_GETTER(F_TileGetWidth, t.width)
TILE_GETTER(F_TileGetHeight, t.height)
TILE_GETTER(F_TileGetDepth, t.depth)
TILE_GETTER(F_TileGetVisible, t.visible ? 1 : 0)
TILE_GETTER(F_TileGetXScale, t.xscale)
TILE_GETTER(F_TileGetYScale, t.yscale)
TILE_GETTER(F_TileGetBlend, t.blend)
TILE_GETTER(F_TileGetAlpha, t.alpha)
TILE_GETTER(F_TileGetBackground, t.background)

GFX_BUILTIN(F_TileSetVisible) {
    if (RoomTile* t = FindTile(args, argc)) t->visible = ArgBool(args, argc, 1) ? 1 : 0;
}
GFX_BUILTIN(F_TileSetBackground) {
    if (RoomTile* t = FindTile(args, argc)) t->background = ArgInt(args, argc, 1);
}
GFX_BUILTIN(F_TileSetRegion) {
    if (RoomTile* t = FindTile(args, argc)) {
        t->left = ArgInt(args, argc, 1);
        t->top = ArgInt(args, argc, 2);
        t->width = ArgInt(args, argc, 3);
        t->height = ArgInt(args, argc, 4);
    }
}
GFX_BUILTIN(F_TileSetPosition) {
    if (RoomTile* t = FindTile(args, argc)) {
        t->x = ArgFloat(args, argc, 1);
        t->y = ArgFloat(args, argc, 2);
    }
}
GFX_BUILTIN(F_TileSetDepth) {
    if (RoomTile* t = FindTile(args, argc)) t->depth = ArgFloat(args, argc, 1);
}
GFX_BUILTIN(F_TileSetScale) {
    if (RoomTile* t = FindTile(args, argc)) {
        t->xscale = ArgFloat(args, argc, 1);
        t->yscale = ArgFloat(args, argc, 2);
    }
}
GFX_BUILTIN(F_TileSetBlend) {
    if (RoomTile* t = FindTile(args, argc)) t->blend = static_cast<uint32_t>(ArgInt(args, argc, 1));
}
GFX_BUILTIN(F_TileSetAlpha) {
    if (RoomTile* t = FindTile(args, argc)) t->alpha = ArgFloat(args, argc, 1);
}

GFX_BUILTIN(F_TileGetCount) { Result_Real(result, g_CurrentRoom ? g_CurrentRoom->tileCount : 0); }
GFX_BUILTIN(F_TileGetId) {
    const CRoom* room = g_CurrentRoom;
    const int32_t i = ArgInt(args, argc, 0);
    Result_Real(result, room && i >= 0 && i < room->tileCount ? room->tiles[i].id : -1);
}

// The ids of the tiles `take` accepts, in array order, as one row of reals;
// with `leadingZero` the row holds a 0 when no tile is taken.
template <typename Take>
void Ids(RValue* result, const CRoom* room, bool leadingZero, Take take) {
    double* ids = static_cast<double*>(MEMORY_ALLOC(static_cast<uint32_t>(room->tileCount + 1) * 8u, true));
    int32_t n = 0;
    for (int32_t i = 0; i < room->tileCount; ++i)
        if (take(room->tiles[i])) ids[n++] = room->tiles[i].id;
    Value_MakeRealArray(result, n == 0 && leadingZero ? 1 : n, ids);
    Memory_Free(ids);
}

GFX_BUILTIN(F_TileGetIds) {
    const CRoom* room = g_CurrentRoom;
    if (!room || room->tileCount == 0) return;
    if (argc != 0) {
        Gfx_ReportError("Incorrect argument count");
        return;
    }
    Ids(result, room, false, [](const RoomTile&) { return true; });
}
GFX_BUILTIN(F_TileGetIdsAtDepth) {
    const CRoom* room = g_CurrentRoom;
    if (!room || room->tileCount == 0) return;
    const float depth = ArgFloat(args, argc, 0);
    Ids(result, room, true, [depth](const RoomTile& t) { return t.depth == depth; });
}

GFX_BUILTIN(F_TileAdd) {
    Result_Real(result, -1);
    const int32_t background = ArgInt(args, argc, 0);
    if (!Background_Exists(background)) {
        Gfx_ReportError("Background does not exist.");
        return;
    }
    if (!g_CurrentRoom) return;
    RoomTile t{};
    t.background = background;
    t.left = ArgInt(args, argc, 1);
    t.top = ArgInt(args, argc, 2);
    t.width = ArgInt(args, argc, 3);
    t.height = ArgInt(args, argc, 4);
    t.x = ArgFloat(args, argc, 5);
    t.y = ArgFloat(args, argc, 6);
    t.depth = ArgFloat(args, argc, 7);
    t.xscale = t.yscale = 1.0f;
    t.blend = 0xFFFFFF;
    t.alpha = 1.0f;
    t.visible = 1;
    const int32_t index = Room_AddTile(g_CurrentRoom, t);
    Result_Real(result, g_CurrentRoom->tiles[index].id);
}
GFX_BUILTIN(F_TileExists) {
    Result_Real(result, g_CurrentRoom && Room_FindTile(g_CurrentRoom, ArgInt(args, argc, 0)) >= 0 ? 1 : 0);
}
GFX_BUILTIN(F_TileDelete) {
    if (RoomTile* t = FindTile(args, argc)) Room_DeleteTile(g_CurrentRoom, static_cast<int32_t>(t - g_CurrentRoom->tiles));
}

GFX_BUILTIN(F_TileLayerHide) {
    if (g_CurrentRoom) Room_HideTileLayer(g_CurrentRoom, ArgFloat(args, argc, 0));
}
GFX_BUILTIN(F_TileLayerShow) {
    if (g_CurrentRoom) Room_ShowTileLayer(g_CurrentRoom, ArgFloat(args, argc, 0));
}
GFX_BUILTIN(F_TileLayerDelete) {
    if (g_CurrentRoom) Room_DeleteTileLayer(g_CurrentRoom, ArgFloat(args, argc, 0));
}
GFX_BUILTIN(F_TileLayerShift) {
    if (g_CurrentRoom)
        Room_ShiftTileLayer(g_CurrentRoom, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2));
}
GFX_BUILTIN(F_TileLayerFind) {
    CRoom* room = g_CurrentRoom;
    const int32_t i =
        room ? Room_FindTileAt(room, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2)) : -1;
    Result_Real(result, i >= 0 ? room->tiles[i].id : -1);
}
GFX_BUILTIN(F_TileLayerDeleteAt) {
    if (g_CurrentRoom)
        Room_DeleteTilesAt(g_CurrentRoom, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2));
}
GFX_BUILTIN(F_TileLayerDepth) {
    if (g_CurrentRoom) Room_SetTileLayerDepth(g_CurrentRoom, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}

const GfxBuiltin kTiles[] = {
    {"tile_get_x", F_TileGetX, 1, 0},
    {"tile_get_y", F_TileGetY, 1, 0},
    {"tile_get_left", F_TileGetLeft, 1, 0},
    {"tile_get_top", F_TileGetTop, 1, 0},
    {"tile_get_width", F_TileGetWidth, 1, 0},
    {"tile_get_height", F_TileGetHeight, 1, 0},
    {"tile_get_depth", F_TileGetDepth, 1, 0},
    {"tile_get_visible", F_TileGetVisible, 1, 0},
    {"tile_get_xscale", F_TileGetXScale, 1, 0},
    {"tile_get_yscale", F_TileGetYScale, 1, 0},
    {"tile_get_blend", F_TileGetBlend, 1, 0},
    {"tile_get_alpha", F_TileGetAlpha, 1, 0},
    {"tile_get_background", F_TileGetBackground, 1, 0},
    {"tile_set_visible", F_TileSetVisible, 2, 0},
    {"tile_set_background", F_TileSetBackground, 2, 0},
    {"tile_set_region", F_TileSetRegion, 5, 0},
    {"tile_set_position", F_TileSetPosition, 3, 0},
    {"tile_set_depth", F_TileSetDepth, 2, 0},
    {"tile_set_scale", F_TileSetScale, 3, 0},
    {"tile_set_blend", F_TileSetBlend, 2, 1},
    {"tile_set_alpha", F_TileSetAlpha, 2, 0},
    {"tile_get_count", F_TileGetCount, 0, 0},
    {"tile_get_id", F_TileGetId, 1, 0},
    {"tile_get_ids", F_TileGetIds, 0, 0},
    {"tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1, 0},
    {"tile_add", F_TileAdd, 8, 0},
    {"tile_exists", F_TileExists, 1, 0},
    {"tile_delete", F_TileDelete, 1, 0},
    {"tile_layer_hide", F_TileLayerHide, 1, 0},
    {"tile_layer_show", F_TileLayerShow, 1, 0},
    {"tile_layer_delete", F_TileLayerDelete, 1, 0},
    {"tile_layer_shift", F_TileLayerShift, 3, 0},
    {"tile_layer_find", F_TileLayerFind, 3, 0},
    {"tile_layer_delete_at", F_TileLayerDeleteAt, 3, 0},
    {"tile_layer_depth", F_TileLayerDepth, 2, 0},
};

}  // namespace

void TileBuiltins_Register() { Gfx_AddBuiltins(kTiles); }
