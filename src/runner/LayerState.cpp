// A layer's record in a saved game: the layer's own fields, then its
// background, tile map, sprite and tile elements, each group after its
// count. Instance, particle system and legacy tile elements are not saved
// (instances come back through their own records and rejoin their layers),
// and a sprite element's frame is not saved.
//
// Counts and sizes read back are checked against what is left of the
// buffer (in 64 bits) before anything is allocated for them; a count no
// buffer of that size could hold marks the buffer damaged.
#include "buffers/Buffer.h"
#include "core/Memory.h"
#include "runner/Layer.h"
#include "runner/LayerPools.h"
#include "runner/RoomSerialise.h"
#include "vm/Room.h"

namespace {
// The least bytes one saved element of each group takes.
constexpr int64_t BACKGROUND_RECORD_BYTES = 13 * 4;
constexpr int64_t TILEMAP_RECORD_BYTES = 7 * 4 + 1;
constexpr int64_t SPRITE_RECORD_BYTES = 10 * 4;
constexpr int64_t TILE_RECORD_BYTES = 13 * 4;

bool Flag(IBuffer* b) { return b->ReadS32() != 0; }

int64_t Left(const IBuffer* b) { return static_cast<int64_t>(b->size) - b->position; }

int32_t Count(IBuffer* b, int64_t bytes) {
    const int32_t n = b->ReadS32();
    if (n < 0 || static_cast<int64_t>(n) * bytes > Left(b)) {
        b->readFailed = true;
        return 0;
    }
    return n;
}

template <typename T, typename Each>
void ForEachOfKind(CLayer* layer, uint32_t kind, Each each) {
    for (LayerElement* e = layer->elements.first; e; e = e->next)
        if (e->kind == kind) each(static_cast<T*>(e));
}

// Background elements without their record are not saved.
bool Saved(const LayerElement* e) {
    return e->kind != LAYER_ELEMENT_BACKGROUND || static_cast<const LayerBackgroundElement*>(e)->background;
}

int32_t CountOfKind(CLayer* layer, uint32_t kind) {
    int32_t n = 0;
    for (LayerElement* e = layer->elements.first; e; e = e->next)
        if (e->kind == kind && Saved(e)) ++n;
    return n;
}

// Elements are appended, so that a layer read back lists each kind in the
// order it was saved (and saving it again writes the same record).
void Add(CRoom* room, CLayer* layer, LayerElement* e, bool current) {
    e->id = g_LayerGlobals.nextElementId++;
    Layer_LinkElement(room, layer, e, true);
    if (current) Layer_PrepareElement(room, layer, e);
}
}  // namespace

void Layer_Serialise(CLayer* layer, IBuffer* b) {
    b->WriteS32(layer->id);
    SaveText_Write(b, layer->name);
    b->WriteS32(layer->depth);
    b->WriteF32(layer->x);
    b->WriteF32(layer->y);
    b->WriteF32(layer->hspeed);
    b->WriteF32(layer->vspeed);
    b->WriteS32(layer->visible);
    b->WriteS32(layer->dynamic);
    b->WriteS32(layer->beginScript);
    b->WriteS32(layer->endScript);
    b->WriteS32(layer->shader);

    b->WriteS32(CountOfKind(layer, LAYER_ELEMENT_BACKGROUND));
    ForEachOfKind<LayerBackgroundElement>(layer, LAYER_ELEMENT_BACKGROUND, [&](LayerBackgroundElement* e) {
        const LayerBackground* g = e->background;
        if (!g) return;
        b->WriteS32(g->visible);
        b->WriteS32(g->foreground);
        b->WriteS32(g->sprite);
        b->WriteS32(g->htiled);
        b->WriteS32(g->vtiled);
        b->WriteF32(g->xscale);
        b->WriteF32(g->yscale);
        b->WriteS32(g->stretch);
        b->WriteS32(static_cast<int32_t>(g->blend));
        b->WriteF32(g->alpha);
        b->WriteF32(g->imageIndex);
        b->WriteF32(g->imageSpeed);
        b->WriteS32(g->speedType);
    });

    b->WriteS32(CountOfKind(layer, LAYER_ELEMENT_TILEMAP));
    ForEachOfKind<LayerTileMapElement>(layer, LAYER_ELEMENT_TILEMAP, [&](LayerTileMapElement* m) {
        const bool cells = m->cells != nullptr;
        b->WriteS32(m->tileSet);
        SaveText_Write(b, m->name);
        b->WriteF32(m->x);
        b->WriteF32(m->y);
        b->WriteS32(cells ? m->width : 0);
        b->WriteS32(cells ? m->height : 0);
        b->WriteF32(m->frame);
        if (cells)
            for (int32_t i = 0, n = m->width * m->height; i < n; ++i) b->WriteU32(TileMap_GetCell(m, i));
        b->WriteU32(m->mask);
    });

    b->WriteS32(CountOfKind(layer, LAYER_ELEMENT_SPRITE));
    ForEachOfKind<LayerSpriteElement>(layer, LAYER_ELEMENT_SPRITE, [&](LayerSpriteElement* s) {
        b->WriteS32(s->sprite);
        b->WriteF32(s->imageSpeed);
        b->WriteS32(s->speedType);
        b->WriteF32(s->xscale);
        b->WriteF32(s->yscale);
        b->WriteF32(s->angle);
        b->WriteU32(s->blend);
        b->WriteF32(s->alpha);
        b->WriteF32(s->x);
        b->WriteF32(s->y);
    });

    b->WriteS32(CountOfKind(layer, LAYER_ELEMENT_TILE));
    ForEachOfKind<LayerTileElement>(layer, LAYER_ELEMENT_TILE, [&](LayerTileElement* t) {
        b->WriteS32(t->visible);
        b->WriteS32(t->sprite);
        b->WriteF32(t->x);
        b->WriteF32(t->y);
        b->WriteS32(t->width);
        b->WriteS32(t->height);
        b->WriteF32(t->xscale);
        b->WriteF32(t->yscale);
        b->WriteF32(t->reserved);
        b->WriteU32(t->blend);
        b->WriteF32(t->alpha);
        b->WriteS32(t->left);
        b->WriteS32(t->top);
    });
}

bool Layer_ReadState(CRoom* room, IBuffer* b, bool current) {
    CLayer* layer = LayerPool_TakeLayer();
    layer->id = b->ReadS32();
    layer->name = SaveText_Read(b);
    layer->ownsName = layer->name ? 1 : 0;
    layer->depth = b->ReadS32();
    layer->x = b->ReadF32();
    layer->y = b->ReadF32();
    layer->hspeed = b->ReadF32();
    layer->vspeed = b->ReadF32();
    layer->visible = Flag(b);
    layer->dynamic = Flag(b);
    layer->beginScript = b->ReadS32();
    layer->endScript = b->ReadS32();
    layer->shader = b->ReadS32();
    Layer_Insert(room, layer);
    if (b->readFailed) return false;
    if (layer->beginScript != -1 || layer->endScript != -1) Layer_EnsureScriptInstance();

    for (int32_t n = Count(b, BACKGROUND_RECORD_BYTES); n > 0 && !b->readFailed; --n) {
        LayerBackgroundElement* e = Layer_NewBackgroundElement(-1);
        LayerBackground* g = e->background;
        g->visible = Flag(b);
        g->foreground = Flag(b);
        g->sprite = b->ReadS32();
        g->htiled = Flag(b);
        g->vtiled = Flag(b);
        g->xscale = b->ReadF32();
        g->yscale = b->ReadF32();
        g->stretch = Flag(b);
        g->blend = static_cast<uint32_t>(b->ReadS32());
        g->alpha = b->ReadF32();
        g->imageIndex = b->ReadF32();
        g->imageSpeed = b->ReadF32();
        g->speedType = b->ReadS32();
        Add(room, layer, e, current);
    }

    for (int32_t n = Count(b, TILEMAP_RECORD_BYTES); n > 0 && !b->readFailed; --n) {
        auto* m = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        Add(room, layer, m, current);
        m->tileSet = b->ReadS32();
        char* name = SaveText_Read(b);
        m->name = Layer_InternName(name);
        Memory_Free(name);
        m->x = b->ReadF32();
        m->y = b->ReadF32();
        const int32_t width = b->ReadS32(), height = b->ReadS32();
        m->frame = b->ReadF32();
        const int64_t cells = static_cast<int64_t>(width) * height;
        if (width < 0 || height < 0 || cells > Left(b) / 4) {
            b->readFailed = true;
            break;
        }
        m->cells = TileMap_NewCells(width, height);
        m->ownsCells = m->cells ? 1 : 0;
        if (cells > 0 && !m->cells) {
            b->readFailed = true;
            break;
        }
        m->width = width;
        m->height = height;
        for (int64_t i = 0; i < cells; ++i) TileMap_SetCell(m, static_cast<int32_t>(i), b->ReadU32());
        m->mask = b->ReadU32();
    }

    for (int32_t n = Count(b, SPRITE_RECORD_BYTES); n > 0 && !b->readFailed; --n) {
        auto* s = static_cast<LayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
        s->sprite = b->ReadS32();
        s->imageSpeed = b->ReadF32();
        s->speedType = b->ReadS32();
        s->xscale = b->ReadF32();
        s->yscale = b->ReadF32();
        s->angle = b->ReadF32();
        s->blend = b->ReadU32();
        s->alpha = b->ReadF32();
        s->x = b->ReadF32();
        s->y = b->ReadF32();
        Add(room, layer, s, current);
    }

    for (int32_t n = Count(b, TILE_RECORD_BYTES); n > 0 && !b->readFailed; --n) {
        auto* t = static_cast<LayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        t->visible = Flag(b);
        t->sprite = b->ReadS32();
        t->x = b->ReadF32();
        t->y = b->ReadF32();
        t->width = b->ReadS32();
        t->height = b->ReadS32();
        t->xscale = b->ReadF32();
        t->yscale = b->ReadF32();
        t->reserved = b->ReadF32();
        t->blend = b->ReadU32();
        t->alpha = b->ReadF32();
        t->left = b->ReadS32();
        t->top = b->ReadS32();
        Add(room, layer, t, current);
    }
    return !b->readFailed;
}
