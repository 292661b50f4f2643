// Layer elements: linking, finding, moving, destroying and copying them,
// their run-time preparation while their room runs, and how instances join
// and leave layers.
#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "runner/DataFile.h"
#include "runner/Layer.h"
#include "runner/LayerMaps.h"
#include "runner/LayerPools.h"
#include "runner/RoomClass.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr const char* ELEMENT_FILE = "Files/Room/Room_Layers";
constexpr int32_t STORED_INSTANCE_NONE = -14;

bool Version2() { return g_GameInfo.version2; }

void UnlinkElement(LayerElement* e) {
    CLayer* layer = e->layer;
    if (!layer) return;
    LayerElementList& list = layer->elements;
    if (e->prev)
        e->prev->next = e->next;
    else if (list.first == e)
        list.first = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else if (list.last == e)
        list.last = e->prev;
    e->next = e->prev = nullptr;
    e->layer = nullptr;
    --list.count;
}

void PutElement(CLayer* layer, LayerElement* e, bool atEnd) {
    LayerElementList& list = layer->elements;
    e->layer = layer;
    if (atEnd) {
        e->next = nullptr;
        e->prev = list.last;
        if (list.last)
            list.last->next = e;
        else
            list.first = e;
        list.last = e;
    } else {
        e->prev = nullptr;
        e->next = list.first;
        if (list.first)
            list.first->prev = e;
        else
            list.last = e;
        list.first = e;
    }
    ++list.count;
}

LayerInstanceElement* AsInstance(LayerElement* e) {
    return e && e->kind == LAYER_ELEMENT_INSTANCE ? static_cast<LayerInstanceElement*>(e) : nullptr;
}

void ForgetElement(CRoom* room, LayerElement* e) {
    IdMap_RemoveIf(room->elementMap, e->id, e);
    if (room->lastFoundElement == e) room->lastFoundElement = nullptr;
    if (LayerInstanceElement* ie = AsInstance(e)) IdMap_RemoveIf(room->instanceElementMap, ie->instanceId, e);
}

void DestroyLayerIfEmptyDynamic(CRoom* room, CLayer* layer) {
    if (layer && layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

// Run-time tiles of a legacy tile element from its stored records.
void BuildBlocks(LayerOldTilesElement* t) {
    if (!t->stored) return;
    uint32_t count;
    std::memcpy(&count, t->stored, 4);
    const uint8_t* records = t->stored + 4 + static_cast<size_t>(count) * sizeof(void*);
    for (uint32_t i = 0; i < count; ++i) {
        if (!t->lastBlock || t->lastBlock->count == LEGACY_TILES_PER_BLOCK) {
            LegacyTileBlock* b = LayerPool_TakeBlock();
            b->prev = t->lastBlock;
            if (t->lastBlock)
                t->lastBlock->next = b;
            else
                t->firstBlock = b;
            t->lastBlock = b;
            ++t->blockCount;
        }
        const uint8_t* r = records + static_cast<size_t>(i) * 48;
        int32_t w[12];
        std::memcpy(w, r, sizeof w);
        LegacyTile& tile = t->lastBlock->tiles[t->lastBlock->count++];
        tile.x = static_cast<float>(w[0]);
        tile.y = static_cast<float>(w[1]);
        tile.sprite = w[2];
        tile.left = w[3];
        tile.top = w[4];
        tile.width = w[5];
        tile.height = w[6];
        tile.depth = static_cast<float>(w[7]);
        tile.id = w[8];
        std::memcpy(&tile.xscale, r + 36, 4);
        std::memcpy(&tile.yscale, r + 40, 4);
        const uint32_t colour = static_cast<uint32_t>(w[11]);
        tile.blend = colour & 0xFFFFFF;
        tile.alpha = static_cast<float>((colour >> 24) / 255.0);
        tile.visible = 1;
    }
    t->tileCount = static_cast<int32_t>(count);
}

void GiveBackBlocks(LayerOldTilesElement* t) {
    while (LegacyTileBlock* b = t->firstBlock) {
        t->firstBlock = b->next;
        LayerPool_GiveBlock(b);
    }
    t->lastBlock = nullptr;
    t->blockCount = 0;
}

void Bind(CRoom* room, CLayer* layer, LayerInstanceElement* e) {
    CInstance* inst = Instance_FindById(e->instanceId);
    if (!inst) return;
    if (inst->onLayer && Layer_FindById(room, inst->layerId)) {
        LayerElement* old = IdMap_Find(room->instanceElementMap, inst->id);
        if (old && old != e) {
            ForgetElement(room, old);
            UnlinkElement(old);
            LayerPool_GiveElement(old);
        }
    }
    IdMap_Insert(room->instanceElementMap, e->instanceId, static_cast<LayerElement*>(e));
    e->instance = inst;
    inst->layerId = layer->id;
    inst->onLayer = 1;
    e->ready = 1;
}

// Only the instance the element holds is let go: a stored room's elements
// name the ids of the running room's instances without holding them, and
// releasing them must not take a live instance off its layer.
void Unbind(LayerInstanceElement* e) {
    CInstance* inst = Instance_FindById(e->instanceId);
    if (inst && inst == e->instance) {
        inst->onLayer = 0;
        inst->layerId = -1;
    }
    e->instance = nullptr;
}
}  // namespace

LayerElement* Layer_NewElement(uint32_t kind) { return LayerPool_TakeElement(kind); }

LayerBackgroundElement* Layer_NewBackgroundElement(int32_t sprite) {
    auto* e = static_cast<LayerBackgroundElement*>(LayerPool_TakeElement(LAYER_ELEMENT_BACKGROUND));
    auto* b = static_cast<LayerBackground*>(Memory_Alloc(sizeof(LayerBackground), ELEMENT_FILE, __LINE__, true));
    b->visible = 1;
    b->sprite = sprite;
    b->xscale = b->yscale = 1.0f;
    b->blend = 0xFFFFFFFF;
    b->alpha = 1.0f;
    b->imageSpeed = 1.0f;
    e->background = b;
    return e;
}

LayerParticleElement* Layer_NewParticleSystemElement() {
    return static_cast<LayerParticleElement*>(LayerPool_TakeElement(LAYER_ELEMENT_PARTICLES));
}

void Layer_FreeElement(LayerElement* e) { LayerPool_GiveElement(e); }

void Layer_LinkElement(CRoom* room, CLayer* layer, LayerElement* e, bool atEnd) {
    PutElement(layer, e, atEnd);
    IdMap_Insert(room->elementMap, e->id, e);
    if (LayerInstanceElement* ie = AsInstance(e)) IdMap_Insert(room->instanceElementMap, ie->instanceId, e);
}

int32_t Layer_AddElement(CRoom* room, CLayer* layer, LayerElement* e, bool prepare) {
    if (!room || !layer || !e) return -1;
    e->id = g_LayerGlobals.nextElementId++;
    Layer_LinkElement(room, layer, e, false);
    if (prepare) Layer_PrepareElement(room, layer, e);
    return e->id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* e, bool prepare, bool dynamicOnly) {
    CLayer* layer = Layer_FindByDepth(room, depth, dynamicOnly);
    if (!layer && dynamicOnly) layer = Layer_CreateDynamic(room, depth);
    if (!layer) return -1;
    return Layer_AddElement(room, layer, e, prepare);
}

LayerElement* Layer_FindElement(CRoom* room, int32_t id, CLayer** layer) {
    if (!room) return nullptr;
    LayerElement* e = room->lastFoundElement;
    if (!e || e->id != id) {
        e = IdMap_Find(room->elementMap, id);
        if (e) room->lastFoundElement = e;
    }
    if (e && layer) *layer = e->layer;
    return e;
}

LayerElement* Layer_FindElementByName(CLayer* layer, const char* name) {
    if (!layer || !name) return nullptr;
    for (LayerElement* e = layer->elements.first; e; e = e->next) {
        if (!e->name) continue;
        const char *a = e->name, *b = name;
        while (*a && *b) {
            char x = *a, y = *b;
            if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
            if (x != y) break;
            ++a, ++b;
        }
        if (*a == 0 && *b == 0) return e;
    }
    return nullptr;
}

LayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t id) {
    if (!layer) return nullptr;
    for (LayerElement* e = layer->elements.first; e; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

void Layer_DestroyElement(CRoom* room, CLayer* layer, LayerElement* e, bool destroyInstance) {
    (void)layer;
    IdMap_RemoveIf(room->elementMap, e->id, e);
    if (room->lastFoundElement == e) room->lastFoundElement = nullptr;
    Layer_ReleaseElementRuntime(e);
    if (LayerInstanceElement* ie = AsInstance(e)) {
        IdMap_RemoveIf(room->instanceElementMap, ie->instanceId, e);
        if (destroyInstance && ie->instanceId != STORED_INSTANCE_NONE)
            if (CInstance* inst = Instance_FindById(ie->instanceId)) Instance_Destroy(inst);
    }
    UnlinkElement(e);
    LayerPool_GiveElement(e);
}

void Layer_RemoveElement(CRoom* room, int32_t id, bool destroyEmptyDynamicLayer, bool destroyInstance) {
    CLayer* layer = nullptr;
    LayerElement* e = Layer_FindElement(room, id, &layer);
    if (!e) return;
    Layer_DestroyElement(room, layer, e, destroyInstance);
    if (destroyEmptyDynamicLayer) DestroyLayerIfEmptyDynamic(room, layer);
}

void Layer_MoveElement(CRoom* room, LayerElement* e, CLayer* target) {
    if (!e || !target || e->layer == target) return;
    UnlinkElement(e);
    LayerInstanceElement* ie = AsInstance(e);
    if (ie && ie->instance) {
        ie->instance->layerId = target->id;
        ie->instance->onLayer = 1;
    }
    PutElement(target, e, false);
    if (ie && ie->instance) Layer_RepositionInstance(room, ie->instance);
}

void Layer_PrepareElement(CRoom* room, CLayer* layer, LayerElement* e) {
    if (!room || !layer || !e || e->ready || e->kind < 1 || e->kind > 7) return;
    switch (e->kind) {
        case LAYER_ELEMENT_INSTANCE: Bind(room, layer, static_cast<LayerInstanceElement*>(e)); break;
        case LAYER_ELEMENT_OLD_TILES:
            BuildBlocks(static_cast<LayerOldTilesElement*>(e));
            e->ready = 1;
            break;
        default: e->ready = 1; break;
    }
}

void Layer_ReleaseElementRuntime(LayerElement* e) {
    if (LayerInstanceElement* ie = AsInstance(e)) Unbind(ie);
    if (e->kind == LAYER_ELEMENT_OLD_TILES) GiveBackBlocks(static_cast<LayerOldTilesElement*>(e));
    e->ready = 0;
}

LayerElement* Layer_CopyElement(const LayerElement* s) {
    if (s->kind == LAYER_ELEMENT_BACKGROUND && !static_cast<const LayerBackgroundElement*>(s)->background)
        return nullptr;
    if (s->kind == LAYER_ELEMENT_OLD_TILES) {
        const auto* src = static_cast<const LayerOldTilesElement*>(s);
        if (!src->stored && !src->firstBlock) return nullptr;
    }
    LayerElement* e = LayerPool_TakeElement(s->kind);
    if (!e) return nullptr;
    e->id = s->id;
    switch (s->kind) {
        case LAYER_ELEMENT_BACKGROUND: {
            auto* b = static_cast<LayerBackgroundElement*>(e);
            b->background = static_cast<LayerBackground*>(
                Memory_Alloc(sizeof(LayerBackground), ELEMENT_FILE, __LINE__, false));
            *b->background = *static_cast<const LayerBackgroundElement*>(s)->background;
            e->name = s->name;
            break;
        }
        case LAYER_ELEMENT_INSTANCE:
            static_cast<LayerInstanceElement*>(e)->instanceId = static_cast<const LayerInstanceElement*>(s)->instanceId;
            break;
        case LAYER_ELEMENT_OLD_TILES: {
            const auto* src = static_cast<const LayerOldTilesElement*>(s);
            auto* t = static_cast<LayerOldTilesElement*>(e);
            if (src->stored) {
                uint32_t count;
                std::memcpy(&count, src->stored, 4);
                const size_t bytes = 4 + static_cast<size_t>(count) * (sizeof(void*) + 48);
                t->stored = static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(bytes), ELEMENT_FILE, __LINE__, false));
                std::memcpy(t->stored, src->stored, bytes);
            }
            t->tileCount = src->tileCount;
            for (const LegacyTileBlock* b = src->firstBlock; b; b = b->next) {
                LegacyTileBlock* copy = LayerPool_TakeBlock();
                std::memcpy(copy->tiles, b->tiles, sizeof b->tiles);
                copy->count = b->count;
                copy->prev = t->lastBlock;
                if (t->lastBlock)
                    t->lastBlock->next = copy;
                else
                    t->firstBlock = copy;
                t->lastBlock = copy;
                ++t->blockCount;
            }
            t->ready = t->firstBlock ? 1 : 0;
            break;
        }
        case LAYER_ELEMENT_SPRITE: {
            auto* d = static_cast<LayerSpriteElement*>(e);
            *d = *static_cast<const LayerSpriteElement*>(s);
            d->ready = 0;
            d->layer = nullptr;
            d->next = d->prev = nullptr;
            break;
        }
        case LAYER_ELEMENT_TILE: {
            auto* d = static_cast<LayerTileElement*>(e);
            *d = *static_cast<const LayerTileElement*>(s);
            d->ready = 0;
            d->layer = nullptr;
            d->next = d->prev = nullptr;
            break;
        }
        case LAYER_ELEMENT_TILEMAP: {
            const auto* src = static_cast<const LayerTileMapElement*>(s);
            auto* m = static_cast<LayerTileMapElement*>(e);
            m->tileSet = src->tileSet;
            m->x = src->x;
            m->y = src->y;
            m->width = src->width;
            m->height = src->height;
            m->frame = src->frame;
            m->name = src->name;
            if (src->cells) {
                m->cells = TileMap_NewCells(src->width, src->height);
                m->ownsCells = m->cells ? 1 : 0;
                if (m->cells)
                    std::memcpy(m->cells, src->cells,
                                static_cast<size_t>(src->width) * static_cast<size_t>(src->height) * 4);
            }
            break;
        }
        case LAYER_ELEMENT_PARTICLES:
            static_cast<LayerParticleElement*>(e)->system = static_cast<const LayerParticleElement*>(s)->system;
            e->name = s->name;
            break;
        default: break;
    }
    return e;
}

// ---------------------------------------------------------------- instances
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* inst) {
    if (!room || !layer || !inst || inst->onLayer) return;
    LayerInstanceElement* e = AsInstance(IdMap_Find(room->instanceElementMap, inst->id));
    bool fresh = false;
    if (!e) {
        e = static_cast<LayerInstanceElement*>(LayerPool_TakeElement(LAYER_ELEMENT_INSTANCE));
        e->id = g_LayerGlobals.nextElementId++;
        e->instanceId = inst->id;
        fresh = true;
    } else if (e->instance) {
        g_DebugConsole->Output("Attempting to add instance %d multiple times to a layer", inst->id);
        return;
    }
    e->instance = inst;
    inst->layerId = layer->id;
    inst->onLayer = 1;
    inst->depth = static_cast<float>(layer->depth);
    e->ready = 1;
    if (fresh)
        Layer_LinkElement(room, layer, e, inst->deactivated != 0);
    else if (inst->deactivated)
        Layer_RepositionInstance(room, inst);
}

void Layer_PlaceInstance(CRoom* room, CInstance* inst) {
    if (!Version2() || !room || !inst || inst->onLayer) return;
    if (CLayer* own = Layer_FindById(room, inst->layerId)) {
        Layer_AddInstance(room, own, inst);
        return;
    }
    const int32_t depth = Data_TruncateToInt(inst->depth);
    CLayer* layer = Layer_FindByDepth(room, depth, true);
    if (!layer) layer = Layer_CreateDynamic(room, depth);
    Layer_AddInstance(room, layer, inst);
}

void Layer_RemoveInstance(CRoom* room, CLayer* layer, CInstance* inst) {
    if (!room || !layer || !inst || !inst->onLayer) return;
    LayerElement* e = IdMap_Find(room->instanceElementMap, inst->id);
    if (!e || e->layer != layer) {
        g_DebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", inst->id,
                               layer->id);
        return;
    }
    ForgetElement(room, e);
    UnlinkElement(e);
    LayerPool_GiveElement(e);
    inst->onLayer = 0;
    inst->layerId = -1;
    DestroyLayerIfEmptyDynamic(room, layer);
}

void Layer_RemoveInstanceById(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (!room || !layer || instanceId == -1) return;
    LayerElement* e = IdMap_Find(room->instanceElementMap, instanceId);
    if (!e || e->layer != layer) {
        g_DebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId,
                               layer->id);
        return;
    }
    ForgetElement(room, e);
    UnlinkElement(e);
    LayerPool_GiveElement(e);
    DestroyLayerIfEmptyDynamic(room, layer);
}

void Layer_DetachInstance(CRoom* room, CInstance* inst) {
    if (!inst || !inst->onLayer) return;
    if (CLayer* layer = Layer_FindById(room, inst->layerId)) {
        Layer_RemoveInstance(room, layer, inst);
        return;
    }
    inst->onLayer = 0;
    inst->layerId = -1;
}

void Layer_UpdateInstanceDepth(CRoom* room, CInstance* inst) {
    if (!inst || !inst->onLayer) return;
    CLayer* layer = Layer_FindById(room, inst->layerId);
    if (!layer || Data_TruncateToInt(inst->depth) == layer->depth) return;
    Layer_DetachInstance(room, inst);
    inst->layerId = -1;
    Layer_PlaceInstance(room, inst);
}

void Layer_RepositionInstance(CRoom* room, CInstance* inst) {
    if (!Version2() || !room || !inst || !inst->onLayer) return;
    CLayer* layer = Layer_FindById(room, inst->layerId);
    LayerElement* e = layer ? IdMap_Find(room->instanceElementMap, inst->id) : nullptr;
    if (!e || !e->layer) return;
    UnlinkElement(e);
    PutElement(layer, e, inst->deactivated != 0);
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
    LayerElement* e = room ? IdMap_Find(room->instanceElementMap, instanceId) : nullptr;
    return e && e->layer ? e->layer->id : -1;
}

void Layer_SortDeactivated(CLayer* layer) {
    LayerElement* end = layer->elements.last;
    for (LayerElement *e = layer->elements.last, *prev; e; e = prev) {
        prev = e->prev;
        LayerInstanceElement* ie = AsInstance(e);
        if (!ie || !ie->instance || !ie->instance->deactivated || e == end) continue;
        UnlinkElement(e);
        PutElement(layer, e, true);
    }
}
