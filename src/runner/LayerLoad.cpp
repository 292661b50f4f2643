// The layers of a stored room, read from the ROOM chunk's layer records.
//
// Every offset and count comes from the file: each record, list and run of
// cells is checked to lie inside the reader's bounds before it is used
// (sizes in 64 bits, so that no count can wrap a check), and a fault raises
// DataFileError. A layer is linked into the room before its elements are
// read, so that whatever was built before a fault is owned by the room and
// goes with it.
#include "runner/DataFile.h"
#include "runner/Layer.h"
#include "runner/LayerPools.h"
#include "vm/Room.h"

namespace {
constexpr uint32_t LAYER_RECORD_BYTES = 36;
constexpr uint32_t BACKGROUND_DATA_BYTES = 40;
constexpr uint32_t TILE_RECORD_BYTES = 48;
constexpr uint32_t SPRITE_RECORD_BYTES = 44;
constexpr uint32_t TILEMAP_HEADER_BYTES = 12;

enum StoredLayerType : uint32_t { STORED_BACKGROUND = 1, STORED_INSTANCES = 2, STORED_ASSETS = 3, STORED_TILES = 4 };

float Alpha(uint32_t colour) { return static_cast<float>((colour >> 24) / 255.0); }

uint32_t SwapRB(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

void Add(CRoom* room, CLayer* layer, LayerElement* e) {
    e->id = g_LayerGlobals.nextElementId++;
    Layer_LinkElement(room, layer, e, false);
}

void ReadBackground(CRoom* room, CLayer* layer, const DataReader& r, uint32_t at) {
    r.Need(at, BACKGROUND_DATA_BYTES, "background layer");
    LayerBackgroundElement* e = Layer_NewBackgroundElement(r.I32(at + 8, "background layer"));
    LayerBackground* b = e->background;
    b->visible = r.U32(at, "") != 0;
    b->foreground = r.U32(at + 4, "") != 0;
    b->htiled = r.U32(at + 12, "") != 0;
    b->vtiled = r.U32(at + 16, "") != 0;
    b->stretch = r.U32(at + 20, "") != 0;
    const uint32_t colour = r.U32(at + 24, "");
    b->blend = SwapRB(colour);
    b->alpha = Alpha(colour);
    b->imageIndex = r.F32(at + 28, "");
    b->imageSpeed = r.F32(at + 32, "");
    b->speedType = r.I32(at + 36, "");
    e->name = layer->name;
    Add(room, layer, e);
}

void ReadInstances(CRoom* room, CLayer* layer, const DataReader& r, uint32_t at) {
    const uint32_t count = r.List(at, "instance layer");
    for (uint32_t i = 0; i < count; ++i) {
        auto* e = static_cast<LayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
        e->instanceId = r.I32(at + 4 + 4 * i, "instance layer");
        Add(room, layer, e);
    }
}

void ReadTile(CRoom* room, CLayer* layer, const DataReader& r, uint32_t at) {
    r.Need(at, TILE_RECORD_BYTES, "layer tile");
    auto* e = static_cast<LayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
    e->x = static_cast<float>(r.I32(at, ""));
    e->y = static_cast<float>(r.I32(at + 4, ""));
    e->sprite = r.I32(at + 8, "");
    e->left = r.I32(at + 12, "");
    e->top = r.I32(at + 16, "");
    e->width = r.I32(at + 20, "");
    e->height = r.I32(at + 24, "");
    e->xscale = r.F32(at + 36, "");
    e->yscale = r.F32(at + 40, "");
    const uint32_t colour = r.U32(at + 44, "");
    e->blend = colour & 0xFFFFFF;
    e->alpha = Alpha(colour);
    e->visible = 1;
    e->reserved = 0;
    Add(room, layer, e);
}

void ReadSprite(CRoom* room, CLayer* layer, const DataReader& r, uint32_t at) {
    r.Need(at, SPRITE_RECORD_BYTES, "layer sprite");
    const char* name = r.StringField(at, "layer sprite name");
    auto* e = static_cast<LayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    e->name = name;
    e->sprite = r.I32(at + 4, "");
    e->x = static_cast<float>(r.I32(at + 8, ""));
    e->y = static_cast<float>(r.I32(at + 12, ""));
    e->xscale = r.F32(at + 16, "");
    e->yscale = r.F32(at + 20, "");
    const uint32_t colour = r.U32(at + 24, "");
    e->blend = colour & 0xFFFFFF;
    e->alpha = Alpha(colour);
    e->imageSpeed = r.F32(at + 28, "");
    e->speedType = r.I32(at + 32, "");
    e->imageIndex = r.F32(at + 36, "");
    e->angle = r.F32(at + 40, "");
    Add(room, layer, e);
}

// Runs `each` over the records of a list {count, offsets}; offset 0 of the
// list means none.
template <typename Each>
void ForEachRecord(const DataReader& r, uint32_t list, const char* what, Each each) {
    if (list == 0) return;
    const uint32_t count = r.List(list, what);
    for (uint32_t i = 0; i < count; ++i) each(r.U32(list + 4 + 4 * i, what));
}

void ReadAssets(CRoom* room, CLayer* layer, const DataReader& r, uint32_t at) {
    r.Need(at, 8, "asset layer");
    const uint32_t tiles = r.U32(at, ""), sprites = r.U32(at + 4, "");
    ForEachRecord(r, tiles, "layer tile list", [&](uint32_t t) { ReadTile(room, layer, r, t); });
    ForEachRecord(r, sprites, "layer sprite list", [&](uint32_t s) { ReadSprite(room, layer, r, s); });
}

void ReadTileMap(CRoom* room, CLayer* layer, const DataReader& r, uint32_t at) {
    r.Need(at, TILEMAP_HEADER_BYTES, "tile layer");
    const int32_t width = r.I32(at + 4, ""), height = r.I32(at + 8, "");
    if (width < 0 || height < 0) r.Fail(at + 4, "tile layer of " + std::to_string(width) + " x " +
                                                      std::to_string(height) + " cells");
    const uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    r.Need(static_cast<uint64_t>(at) + TILEMAP_HEADER_BYTES, cells * 4, "tile layer cells");
    auto* e = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    e->tileSet = r.I32(at, "");
    e->width = width;
    e->height = height;
    e->cells = cells > 0 ? r.Ptr(at + TILEMAP_HEADER_BYTES) : nullptr;
    e->name = layer->name;
    Add(room, layer, e);
}
}  // namespace

void Layer_LoadRoomLayers(CRoom* room, const DataReader& r, uint32_t listAt) {
    if (listAt == 0) return;
    const uint32_t count = r.List(listAt, "layer list");
    for (uint32_t i = 0; i < count; ++i) {
        if (!g_LayerGlobals.poolsReady) Layer_InitPools();
        const uint32_t at = r.U32(listAt + 4 + 4 * i, "layer list");
        r.Need(at, LAYER_RECORD_BYTES, "layer record");
        const char* name = r.StringField(at, "layer name");
        CLayer* layer = LayerPool_TakeLayer();
        layer->name = const_cast<char*>(name);
        layer->id = r.I32(at + 4, "");
        const uint32_t type = r.U32(at + 8, "");
        layer->depth = r.I32(at + 12, "");
        layer->x = r.F32(at + 16, "");
        layer->y = r.F32(at + 20, "");
        layer->hspeed = r.F32(at + 24, "");
        layer->vspeed = r.F32(at + 28, "");
        layer->visible = r.U32(at + 32, "") != 0;
        Layer_Insert(room, layer);
        if (layer->id > g_LayerGlobals.highestStoredLayerId) g_LayerGlobals.highestStoredLayerId = layer->id;
        const uint32_t data = at + LAYER_RECORD_BYTES;
        switch (type) {
            case STORED_BACKGROUND: ReadBackground(room, layer, r, data); break;
            case STORED_INSTANCES: ReadInstances(room, layer, r, data); break;
            case STORED_ASSETS: ReadAssets(room, layer, r, data); break;
            case STORED_TILES: ReadTileMap(room, layer, r, data); break;
            default: break;
        }
    }
}
