// The layers of a room: ids, the list by depth, lookups, depth changes,
// destruction, copies between rooms and the start and end of a room's run.
#include <cstring>
#include <initializer_list>

#include "core/Memory.h"
#include "runner/DataFile.h"
#include "runner/Layer.h"
#include "runner/LayerMaps.h"
#include "runner/LayerPools.h"
#include "runner/RoomTable.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

LayerGlobals g_LayerGlobals;
LayerServices g_LayerServices = {};

namespace {
constexpr const char* LAYER_FILE = "Files/Room/Room_Layers";

char* CopyName(const char* name) {
    if (!name) return nullptr;
    const size_t n = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(static_cast<uint32_t>(n), LAYER_FILE, __LINE__, false));
    std::memcpy(copy, name, n);
    return copy;
}

bool SameText(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

int32_t NewLayerId() {
    LayerGlobals& g = g_LayerGlobals;
    const int32_t top = g.lastLayerId > g.highestStoredLayerId ? g.lastLayerId : g.highestStoredLayerId;
    // A data file may hold the largest id; the next one then wraps.
    g.lastLayerId = static_cast<int32_t>(static_cast<uint32_t>(top) + 1u);
    return g.lastLayerId;
}

void Unlink(CRoom* room, CLayer* layer) {
    if (layer->prev)
        layer->prev->next = layer->next;
    else if (room->layerFirst == layer)
        room->layerFirst = layer->next;
    if (layer->next)
        layer->next->prev = layer->prev;
    else if (room->layerLast == layer)
        room->layerLast = layer->prev;
    layer->next = layer->prev = nullptr;
    --room->layerCount;
}

void InsertBefore(CRoom* room, CLayer* layer, CLayer* before) {
    layer->next = before;
    layer->prev = before ? before->prev : room->layerLast;
    if (layer->prev)
        layer->prev->next = layer;
    else
        room->layerFirst = layer;
    if (before)
        before->prev = layer;
    else
        room->layerLast = layer;
    ++room->layerCount;
}

void InsertAfter(CRoom* room, CLayer* layer, CLayer* after) {
    InsertBefore(room, layer, after ? after->next : room->layerFirst);
}

void FreeMaps(CRoom* room) {
    room->layerMap.Free();
    room->elementMap.Free();
    room->instanceElementMap.Free();
    room->lastFoundElement = nullptr;
}

bool Version2() { return g_GameInfo.version2; }
}  // namespace

CRoom* Layer_GetTargetRoom() {
    const int32_t target = g_LayerGlobals.targetRoom;
    if (target == -1) return g_CurrentRoom;
    CRoom* room = Room_GetByIndex(target);
    return room ? room : g_CurrentRoom;
}

void Layer_InitPools() {
    LayerGlobals& g = g_LayerGlobals;
    if (!g.poolsReady) {
        LayerPool_Fill();
        Layer_DeleteScriptInstance();
        g.poolsReady = true;
    }
    g.globalTileMask = TILE_MASK_ALL;
}

void Layer_ReleasePools() {
    Layer_DeleteScriptInstance();
    LayerPool_ReleaseAll();
    g_LayerGlobals.poolsReady = false;
}

void Layer_EnsureScriptInstance() {
    if (!g_LayerGlobals.scriptInstance) g_LayerGlobals.scriptInstance = new CInstance(0, 0, -1, -1, false);
}

void Layer_DeleteScriptInstance() {
    delete g_LayerGlobals.scriptInstance;
    g_LayerGlobals.scriptInstance = nullptr;
}

void Layer_Insert(CRoom* room, CLayer* layer) {
    CLayer* before = room->layerFirst;
    while (before && before->depth <= layer->depth) before = before->next;
    InsertBefore(room, layer, before);
    IdMap_Insert(room->layerMap, layer->id, layer);
}

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name) {
    if (!room) return nullptr;
    CLayer* layer = LayerPool_TakeLayer();
    layer->id = NewLayerId();
    layer->depth = depth;
    layer->name = CopyName(name);
    layer->ownsName = name ? 1 : 0;
    Layer_Insert(room, layer);
    return layer;
}

CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth) {
    CLayer* layer = Layer_Create(room, depth, nullptr);
    if (layer) layer->dynamic = 1;
    return layer;
}

CLayer* Layer_FindById(CRoom* room, int32_t id) { return room ? IdMap_Find(room->layerMap, id) : nullptr; }

CLayer* Layer_FindByName(CRoom* room, const char* name) {
    if (!room || !name) return nullptr;
    for (CLayer* l = room->layerFirst; l; l = l->next)
        if (l->name && SameText(l->name, name)) return l;
    return nullptr;
}

CLayer* Layer_FindByDepth(CRoom* room, int32_t depth, bool dynamicOnly) {
    if (!room) return nullptr;
    for (CLayer* l = room->layerFirst; l && l->depth <= depth; l = l->next)
        if (l->depth == depth && (!dynamicOnly || l->dynamic)) return l;
    return nullptr;
}

void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth) {
    if (depth == layer->depth) return;
    const bool lower = depth < layer->depth;
    layer->depth = depth;
    if (lower) {
        CLayer* at = layer->prev;
        while (at && at->depth >= depth) at = at->prev;
        if (at && at == layer->prev) return;
        if (!at && !layer->prev) return;
        Unlink(room, layer);
        InsertAfter(room, layer, at);
    } else {
        CLayer* at = layer->next;
        while (at && at->depth <= depth) at = at->next;
        if (at && at == layer->next) return;
        if (!at && !layer->next) return;
        Unlink(room, layer);
        InsertBefore(room, layer, at);
    }
}

void Layer_Destroy(CRoom* room, int32_t id) {
    CLayer* layer = Layer_FindById(room, id);
    if (!layer || layer->destroying) return;
    layer->destroying = 1;
    while (LayerElement* e = layer->elements.first) Layer_DestroyElement(room, layer, e, true);
    Unlink(room, layer);
    IdMap_RemoveIf(room->layerMap, layer->id, layer);
    LayerPool_GiveLayer(layer);
}

void Layer_DestroyAll(CRoom* room) {
    while (CLayer* layer = room->layerFirst) {
        while (LayerElement* e = layer->elements.first) Layer_DestroyElement(room, layer, e, false);
        Unlink(room, layer);
        LayerPool_GiveLayer(layer);
    }
    room->layerCount = 0;
    FreeMaps(room);
}

void Layer_CopyRoomLayers(CRoom* dest, const CRoom* src) {
    Layer_DestroyAll(dest);
    for (const CLayer* s = src->layerFirst; s; s = s->next) {
        CLayer* layer = LayerPool_TakeLayer();
        layer->id = s->id;
        layer->depth = s->depth;
        layer->x = s->x;
        layer->y = s->y;
        layer->hspeed = s->hspeed;
        layer->vspeed = s->vspeed;
        layer->visible = s->visible;
        layer->beginScript = s->beginScript;
        layer->endScript = s->endScript;
        layer->shader = s->shader;
        if (layer->beginScript != -1 || layer->endScript != -1) Layer_EnsureScriptInstance();
        layer->name = s->ownsName ? CopyName(s->name) : s->name;
        layer->ownsName = s->ownsName;
        for (const LayerElement* e = s->elements.first; e; e = e->next)
            if (LayerElement* copy = Layer_CopyElement(e)) Layer_LinkElement(dest, layer, copy, false);
        InsertBefore(dest, layer, nullptr);
        IdMap_Insert(dest->layerMap, layer->id, layer);
    }
}

void Layer_StartRoom(CRoom* room) {
    if (!Version2() || !room) return;
    for (CLayer* l = room->layerFirst; l; l = l->next) {
        for (LayerElement *e = l->elements.first, *next; e; e = next) {
            next = e->next;
            if (!e->ready) Layer_PrepareElement(room, l, e);
        }
    }
    for (InstanceList* list : {&room->active, &room->deactivated})
        for (CInstance* i = list->head; i; i = i->next)
            if (!i->onLayer) Layer_PlaceInstance(room, i);
    for (CLayer* l = room->layerFirst; l; l = l->next) Layer_SortDeactivated(l);
}

void Layer_ReleaseRoomRuntime(CRoom* room) {
    if (!room) return;
    for (CLayer* l = room->layerFirst; l; l = l->next)
        for (LayerElement* e = l->elements.first; e; e = e->next) Layer_ReleaseElementRuntime(e);
    Layer_DeleteScriptInstance();
}
