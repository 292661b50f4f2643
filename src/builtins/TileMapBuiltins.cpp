// The tile map built-ins (creating, reading, changing and drawing tile
// maps, the map and global masks) and the cell value built-ins, which build
// and take apart single `TileMapCell` values. Cell arguments are read as
// unsigned 32-bit words, so that every bit pattern a script can build
// survives the trip.
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/LayerBuiltinArgs.h"
#include "builtins/LayerBuiltins.h"
#include "core/Console.h"
#include "gfx/ViewArea.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "runner/Layer.h"
#include "runner/LayerDraw.h"
#include "vm/Instance.h"
#include "vm/Room.h"

namespace {

uint32_t Cell(const RValue* args, int32_t argc, int32_t i) { return i < argc ? Value_GetArgUInt32(args, i) : 0; }

LayerTileMapElement* Map(CRoom* room, const RValue* args, CLayer** layer = nullptr) {
    CLayer* owner = nullptr;
    LayerElement* e = room ? LayerArgs_Element(room, args, 0, &owner) : nullptr;
    if (!e || e->kind != LAYER_ELEMENT_TILEMAP) return nullptr;
    if (layer) *layer = owner;
    return static_cast<LayerTileMapElement*>(e);
}

void Message(const char* name, const char* text) { g_DebugConsole->Output("%s() - %s\n", name, text); }
void Error(const char* name, const char* text) { LayerArgs_ShowError((std::string(name) + "() - " + text).c_str()); }

LAYER_BUILTIN(F_LayerTilemapGetId) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, "layer_tilemap_get_id")) return;
    CRoom* room = LayerArgs_Room();
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    if (!layer) {
        Message("layer_tilemap_get_id", "specified tilemap not found");
        return;
    }
    const LayerElement* e = Layer_FindElementByName(layer, layer->name);
    if (e && e->kind == LAYER_ELEMENT_TILEMAP) Result_Real(result, e->id);
}

LAYER_BUILTIN(F_LayerTilemapExists) {
    Result_Real(result, 0);
    if (!LayerArgs_CountNamed(argc, 2, "layer_tilemap_exists")) return;
    CRoom* room = LayerArgs_Room();
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    if (!layer) {
        Message("layer_tilemap_exists", "specified tilemap not found");
        return;
    }
    const LayerElement* e = Layer_FindElementInLayer(layer, ArgInt(args, argc, 1));
    if (e && e->kind == LAYER_ELEMENT_TILEMAP) Result_Real(result, 1);
}

LAYER_BUILTIN(F_LayerTilemapCreate) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 6, "layer_tilemap_create")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        Message("layer_tilemap_create", "could not find specified layer in current room");
        return;
    }
    auto* m = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    m->x = ArgFloat(args, argc, 1);
    m->y = ArgFloat(args, argc, 2);
    m->tileSet = ArgInt(args, argc, 3);
    const int32_t width = ArgInt(args, argc, 4), height = ArgInt(args, argc, 5);
    // A map of no (or a negative) size, or one too large to hold, has no
    // cells to read or write.
    m->cells = TileMap_NewCells(width, height);
    m->ownsCells = m->cells ? 1 : 0;
    m->width = m->cells ? width : 0;
    m->height = m->cells ? height : 0;
    Result_Real(result, Layer_AddElement(room, layer, m, LayerArgs_Prepare(room)));
}

LAYER_BUILTIN(F_LayerTilemapDestroy) { LayerArgs_DestroyElement(result, argc, args, "layer_tilemap_destroy"); }

template <typename Set>
void Setter(RValue* result, int32_t argc, RValue* args, const char* name, Set set) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 2, name)) return;
    if (LayerTileMapElement* m = Map(LayerArgs_Room(), args)) set(m);
}
template <typename Get>
void Getter(RValue* result, int32_t argc, RValue* args, const char* name, Get get) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, name)) return;
    if (const LayerTileMapElement* m = Map(LayerArgs_Room(), args)) Result_Real(result, get(m));
}

LAYER_BUILTIN(F_TilemapTileset) {
    Setter(result, argc, args, "tilemap_tileset", [&](LayerTileMapElement* m) { m->tileSet = ArgInt(args, argc, 1); });
}
LAYER_BUILTIN(F_TilemapX) {
    Setter(result, argc, args, "tilemap_x", [&](LayerTileMapElement* m) { m->x = ArgFloat(args, argc, 1); });
}
LAYER_BUILTIN(F_TilemapY) {
    Setter(result, argc, args, "tilemap_y", [&](LayerTileMapElement* m) { m->y = ArgFloat(args, argc, 1); });
}
LAYER_BUILTIN(F_TilemapSetWidth) {
    Setter(result, argc, args, "tilemap_set_width",
           [&](LayerTileMapElement* m) { TileMap_Resize(m, ArgInt(args, argc, 1), m->height); });
}
LAYER_BUILTIN(F_TilemapSetHeight) {
    Setter(result, argc, args, "tilemap_set_height",
           [&](LayerTileMapElement* m) { TileMap_Resize(m, m->width, ArgInt(args, argc, 1)); });
}
LAYER_BUILTIN(F_TilemapGetTileset) {
    Getter(result, argc, args, "tilemap_get_tileset", [](const LayerTileMapElement* m) { return m->tileSet; });
}
LAYER_BUILTIN(F_TilemapGetWidth) {
    Getter(result, argc, args, "tilemap_get_width", [](const LayerTileMapElement* m) { return m->width; });
}
LAYER_BUILTIN(F_TilemapGetHeight) {
    Getter(result, argc, args, "tilemap_get_height", [](const LayerTileMapElement* m) { return m->height; });
}
LAYER_BUILTIN(F_TilemapGetX) {
    Getter(result, argc, args, "tilemap_get_x", [](const LayerTileMapElement* m) { return m->x; });
}
LAYER_BUILTIN(F_TilemapGetY) {
    Getter(result, argc, args, "tilemap_get_y", [](const LayerTileMapElement* m) { return m->y; });
}
LAYER_BUILTIN(F_TilemapGetMask) {
    Getter(result, argc, args, "tilemap_get_mask", [](const LayerTileMapElement* m) { return m->mask; });
}

// The tile set's tile width or height, or the error.
void TileSize(RValue* result, int32_t argc, RValue* args, const char* name, bool width) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, name)) return;
    const LayerTileMapElement* m = Map(LayerArgs_Room(), args);
    if (!m) return;
    const CBackground* set = Background_GetByIndex(m->tileSet);
    if (!set) {
        Error(name, "could not find tileset for this map");
        return;
    }
    Result_Real(result, width ? set->tileWidth : set->tileHeight);
}
LAYER_BUILTIN(F_TilemapGetTileWidth) { TileSize(result, argc, args, "tilemap_get_tile_width", true); }
LAYER_BUILTIN(F_TilemapGetTileHeight) { TileSize(result, argc, args, "tilemap_get_tile_height", false); }

// Whether the index is below the tile set's tile count.
bool InTileSet(const CBackground* set, uint32_t index) {
    return set->tileCount > 0 && index < static_cast<uint32_t>(set->tileCount);
}

LAYER_BUILTIN(F_TilemapSet) {
    Result_Bool(result, false);
    if (!LayerArgs_Count(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
    LayerTileMapElement* m = Map(LayerArgs_Room(), args);
    if (!m) {
        Message("tilemap_set", "couldn't find specified tilemap");
        return;
    }
    if (!m->cells) {
        Message("tilemap_set", "tilemap is 0 by 0, not setting anything");
        return;
    }
    const uint32_t cell = Cell(args, argc, 1);
    const int32_t column = ArgInt(args, argc, 2), row = ArgInt(args, argc, 3);
    if (column < 0 || column >= m->width || row < 0 || row >= m->height) return;
    const CBackground* set = Background_GetByIndex(m->tileSet);
    if (set && !InTileSet(set, m->mask & g_LayerGlobals.globalTileMask & cell & TILE_INDEX_MASK)) {
        Message("tilemap_set", "tile index outside tile set size");
        return;
    }
    TileMap_SetCell(m, column + row * m->width, cell);
    Result_Bool(result, true);
}

// The map of argument 0 on a layer with cells and a tile set, for the
// at-pixel built-ins; null after their messages.
LayerTileMapElement* PixelMap(const RValue* args, const char* name, CLayer** layer, const CBackground** set) {
    LayerTileMapElement* m = Map(LayerArgs_Room(), args, layer);
    if (!m || !*layer) {
        Message(name, "couldn't find specified tilemap");
        return nullptr;
    }
    if (!m->cells) {
        Error(name, "tilemap element corrupted");
        return nullptr;
    }
    *set = Background_GetByIndex(m->tileSet);
    if (!*set) {
        Error(name, "could not find tileset for this map");
        return nullptr;
    }
    return m;
}

LAYER_BUILTIN(F_TilemapSetAtPixel) {
    Result_Bool(result, false);
    if (!LayerArgs_CountNamed(argc, 4, "tilemap_set_at_pixel")) return;
    CLayer* layer = nullptr;
    const CBackground* set = nullptr;
    LayerTileMapElement* m = PixelMap(args, "tilemap_set_at_pixel", &layer, &set);
    if (!m) return;
    int32_t cx, cy;
    if (!TileMap_CellAtPixel(m, layer, set->tileWidth, set->tileHeight, ArgFloat(args, argc, 2),
                             ArgFloat(args, argc, 3), &cx, &cy))
        return;
    const uint32_t cell = Cell(args, argc, 1);
    if (!InTileSet(set, cell & m->mask & g_LayerGlobals.globalTileMask & TILE_INDEX_MASK)) {
        Message("tilemap_set_at_pixel", "tile index outside tile set count");
        return;
    }
    TileMap_SetCell(m, cx + cy * m->width, cell);
    Result_Bool(result, true);
}

LAYER_BUILTIN(F_TilemapGet) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 3, "tilemap_get")) return;
    const LayerTileMapElement* m = Map(LayerArgs_Room(), args);
    if (!m) {
        Message("tilemap_get", "couldn't find specified tilemap");
        return;
    }
    if (!m->cells) {
        Error("tilemap_get", "tilemap element corrupted");
        return;
    }
    const int32_t column = ArgInt(args, argc, 1), row = ArgInt(args, argc, 2);
    if (column < 0 || column >= m->width || row < 0 || row >= m->height) return;
    Result_Real(result, TileMap_GetCell(m, column + row * m->width));
}

enum PixelQuery { QUERY_CELL, QUERY_COLUMN, QUERY_ROW };

void AtPixel(RValue* result, int32_t argc, RValue* args, const char* name, PixelQuery query) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 3, name)) return;
    CLayer* layer = nullptr;
    const CBackground* set = nullptr;
    const LayerTileMapElement* m = PixelMap(args, name, &layer, &set);
    int32_t cx, cy;
    if (!m || !TileMap_CellAtPixel(m, layer, set->tileWidth, set->tileHeight, ArgFloat(args, argc, 1),
                                   ArgFloat(args, argc, 2), &cx, &cy))
        return;
    Result_Real(result, query == QUERY_COLUMN ? cx : query == QUERY_ROW ? cy : TileMap_GetCell(m, cx + cy * m->width));
}
LAYER_BUILTIN(F_TilemapGetAtPixel) { AtPixel(result, argc, args, "tilemap_get_at_pixel", QUERY_CELL); }
LAYER_BUILTIN(F_TilemapGetCellXAtPixel) { AtPixel(result, argc, args, "tilemap_get_cell_x_at_pixel", QUERY_COLUMN); }
LAYER_BUILTIN(F_TilemapGetCellYAtPixel) { AtPixel(result, argc, args, "tilemap_get_cell_y_at_pixel", QUERY_ROW); }

LAYER_BUILTIN(F_TilemapClear) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 2, "tilemap_clear")) return;
    CLayer* layer = nullptr;
    LayerTileMapElement* m = Map(LayerArgs_Room(), args, &layer);
    if (!m || !layer) return;
    if (!m->cells) {
        Error("tilemap_clear", "tilemap element corrupted");
        return;
    }
    const uint32_t cell = Cell(args, argc, 1);
    for (int32_t i = 0, n = m->width * m->height; i < n; ++i) TileMap_SetCell(m, i, cell);
}

float CallerDepth(const CInstance* self) { return self ? self->depth : 0.0f; }

LAYER_BUILTIN(F_DrawTilemap) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 3, "draw_tilemap")) return;
    const LayerTileMapElement* m = Map(LayerArgs_Room(), args);
    if (!m) {
        Message("draw_tilemap", "couldn't find specified tilemap");
        return;
    }
    if (!m->cells) {
        Error("draw_tilemap", "tilemap element corrupted");
        return;
    }
    Layer_DrawTileMapElement(Graphics_CullRect, nullptr, m, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2),
                             CallerDepth(self));
}

LAYER_BUILTIN(F_DrawTile) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 5, "draw_tile")) return;
    const int32_t tileSet = ArgInt(args, argc, 0);
    const CBackground* set = Background_GetByIndex(tileSet);
    if (!set) {
        Message("draw_tile", "couldn't find specified tilemap");
        return;
    }
    const uint32_t cell = Cell(args, argc, 1);
    if (!InTileSet(set, cell & TILE_INDEX_MASK)) {
        Message("draw_tile", "tile index outside tile set count");
        return;
    }
    TileMap_DrawCell(tileSet, cell, ArgInt(args, argc, 2), ArgFloat(args, argc, 3), ArgFloat(args, argc, 4),
                     CallerDepth(self));
}

LAYER_BUILTIN(F_TilemapSetGlobalMask) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, "tilemap_set_global_mask")) return;
    g_LayerGlobals.globalTileMask = Cell(args, argc, 0);
}
LAYER_BUILTIN(F_TilemapGetGlobalMask) { Result_Real(result, g_LayerGlobals.globalTileMask); }

LAYER_BUILTIN(F_TilemapSetMask) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 2, "tilemap_set_mask")) return;
    if (LayerTileMapElement* m = Map(LayerArgs_Room(), args))
        m->mask = Cell(args, argc, 1);
    else
        Message("tilemap_set_mask", "couldn't find specified tilemap");
}

LAYER_BUILTIN(F_TilemapGetFrame) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, "tilemap_get_frame")) return;
    if (const LayerTileMapElement* m = Map(LayerArgs_Room(), args))
        Result_Real(result, m->frame);
    else
        Message("tilemap_get_frame", "couldn't find specified tilemap");
}

// ---------------------------------------------------------------- cell values
// Setters give the cell's signed value; getters read one field.
template <typename Make>
void CellSetter(RValue* result, int32_t argc, RValue* args, int32_t need, const char* name, Make make) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, need, name)) return;
    Result_Real(result, static_cast<int32_t>(make(Cell(args, argc, 0))));
}
uint32_t WithBit(uint32_t cell, uint32_t bit, double on) { return on > 0.5 ? cell | bit : cell & ~bit; }

LAYER_BUILTIN(F_TileSetEmpty) {
    CellSetter(result, argc, args, 1, "tile_set_empty", [](uint32_t c) { return c & ~TILE_INDEX_MASK; });
}
LAYER_BUILTIN(F_TileSetIndex) {
    CellSetter(result, argc, args, 2, "tile_set_index",
               [&](uint32_t c) { return Cell(args, argc, 1) | (c & ~TILE_INDEX_MASK); });
}
LAYER_BUILTIN(F_TileSetFlip) {
    CellSetter(result, argc, args, 2, "tile_set_flip", [&](uint32_t c) { return WithBit(c, TILE_FLIP, ArgReal(args, argc, 1)); });
}
LAYER_BUILTIN(F_TileSetMirror) {
    CellSetter(result, argc, args, 2, "tile_set_mirror",
               [&](uint32_t c) { return WithBit(c, TILE_MIRROR, ArgReal(args, argc, 1)); });
}
LAYER_BUILTIN(F_TileSetRotate) {
    CellSetter(result, argc, args, 2, "tile_set_rotate",
               [&](uint32_t c) { return WithBit(c, TILE_ROTATE, ArgReal(args, argc, 1)); });
}

template <typename Read>
void CellGetter(RValue* result, int32_t argc, RValue* args, const char* name, Read read) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, name)) return;
    Result_Real(result, read(Cell(args, argc, 0)));
}
LAYER_BUILTIN(F_TileGetEmpty) {
    CellGetter(result, argc, args, "tilemap_tile_get_empty", [](uint32_t c) { return (c & TILE_INDEX_MASK) == 0 ? 1 : 0; });
}
LAYER_BUILTIN(F_TileGetIndex) {
    CellGetter(result, argc, args, "tilemap_tile_get_index", [](uint32_t c) { return c & TILE_INDEX_MASK; });
}
LAYER_BUILTIN(F_TileGetFlip) {
    CellGetter(result, argc, args, "tilemap_tile_get_flip", [](uint32_t c) { return (c & TILE_FLIP) ? 1 : 0; });
}
LAYER_BUILTIN(F_TileGetMirror) {
    CellGetter(result, argc, args, "tilemap_tile_get_mirror", [](uint32_t c) { return (c & TILE_MIRROR) ? 1 : 0; });
}
LAYER_BUILTIN(F_TileGetRotate) {
    CellGetter(result, argc, args, "tilemap_tile_get_rotate", [](uint32_t c) { return (c & TILE_ROTATE) ? 1 : 0; });
}

const GfxBuiltin kTileMaps[] = {
    {"layer_tilemap_get_id", F_LayerTilemapGetId, 1, 1},
    {"layer_tilemap_exists", F_LayerTilemapExists, 2, 1},
    {"layer_tilemap_create", F_LayerTilemapCreate, 6, 1},
    {"layer_tilemap_destroy", F_LayerTilemapDestroy, 1, 1},
    {"tilemap_tileset", F_TilemapTileset, 2, 1},
    {"tilemap_x", F_TilemapX, 2, 1},
    {"tilemap_y", F_TilemapY, 2, 1},
    {"tilemap_set", F_TilemapSet, 4, 1},
    {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4, 1},
    {"tilemap_get_tileset", F_TilemapGetTileset, 1, 1},
    {"tilemap_get_tile_width", F_TilemapGetTileWidth, 1, 1},
    {"tilemap_get_tile_height", F_TilemapGetTileHeight, 1, 1},
    {"tilemap_get_width", F_TilemapGetWidth, 1, 1},
    {"tilemap_get_height", F_TilemapGetHeight, 1, 1},
    {"tilemap_set_width", F_TilemapSetWidth, 2, 1},
    {"tilemap_set_height", F_TilemapSetHeight, 2, 1},
    {"tilemap_get_x", F_TilemapGetX, 1, 1},
    {"tilemap_get_y", F_TilemapGetY, 1, 1},
    {"tilemap_get", F_TilemapGet, 3, 1},
    {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3, 1},
    {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel, 3, 1},
    {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel, 3, 1},
    {"tilemap_clear", F_TilemapClear, 2, 1},
    {"draw_tilemap", F_DrawTilemap, 3, 1},
    {"draw_tile", F_DrawTile, 5, 1},
    {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1, 1},
    {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0, 1},
    {"tilemap_set_mask", F_TilemapSetMask, 2, 1},
    {"tilemap_get_mask", F_TilemapGetMask, 1, 1},
    {"tilemap_get_frame", F_TilemapGetFrame, 1, 1},
    {"tile_set_empty", F_TileSetEmpty, 1, 1},
    {"tile_set_index", F_TileSetIndex, 2, 1},
    {"tile_set_flip", F_TileSetFlip, 2, 1},
    {"tile_set_mirror", F_TileSetMirror, 2, 1},
    {"tile_set_rotate", F_TileSetRotate, 2, 1},
    {"tile_get_empty", F_TileGetEmpty, 1, 1},
    {"tile_get_index", F_TileGetIndex, 1, 1},
    {"tile_get_flip", F_TileGetFlip, 1, 1},
    {"tile_get_mirror", F_TileGetMirror, 1, 1},
    {"tile_get_rotate", F_TileGetRotate, 1, 1},
};

}  // namespace

void TileMapBuiltins_Register() { Gfx_AddBuiltins(kTileMaps); }
