#include "runner/LayerPools.h"

#include <cstring>
#include <new>

#include "core/Memory.h"
#include "runner/Layer.h"

namespace {
constexpr const char* POOL_FILE = "Files/Room/Room_Layers";

// One allocation of records, kept on a list so that the pools can be given
// back to the heap at exit. 16 bytes, so the records after it stay aligned.
struct PoolChunk {
    PoolChunk* next;
    uint64_t pad;
};

// A free list of records linked through their own next and prev fields.
template <typename T>
struct Pool {
    const int32_t firstFill;
    int32_t growth;
    T* first = nullptr;
    T* last = nullptr;
    int32_t count = 0;
    PoolChunk* chunks = nullptr;

    explicit Pool(int32_t fill) : firstFill(fill), growth(fill) {}

    void Push(T* r) {
        r->prev = nullptr;
        r->next = first;
        if (first)
            first->prev = r;
        else
            last = r;
        first = r;
        ++count;
    }

    template <typename Reset>
    void Grow(Reset reset) {
        const int32_t n = growth;
        auto* chunk = static_cast<PoolChunk*>(Memory_Alloc(
            static_cast<uint32_t>(sizeof(PoolChunk) + static_cast<size_t>(n) * sizeof(T)), POOL_FILE, __LINE__, true));
        chunk->next = chunks;
        chunks = chunk;
        T* records = reinterpret_cast<T*>(chunk + 1);
        for (int32_t i = 0; i < n; ++i) {
            T* r = new (records + i) T{};
            reset(r);
            Push(r);
        }
        growth *= 2;
    }

    template <typename Reset>
    T* Take(Reset reset) {
        if (!first) Grow(reset);
        T* r = first;
        first = static_cast<T*>(r->next);
        if (first)
            first->prev = nullptr;
        else
            last = nullptr;
        --count;
        r->next = r->prev = nullptr;
        return r;
    }

    void Release() {
        while (chunks) {
            PoolChunk* next = chunks->next;
            Memory_Free(chunks);
            chunks = next;
        }
        first = last = nullptr;
        count = 0;
        growth = firstFill;
    }
};

// Kinds are separate record types of different sizes; each has its own
// pool with its own first fill.
Pool<CLayer> s_Layers(32);
Pool<LayerBackgroundElement> s_Backgrounds(32);
Pool<LayerInstanceElement> s_Instances(256);
Pool<LayerOldTilesElement> s_OldTiles(32);
Pool<LayerSpriteElement> s_Sprites(64);
Pool<LayerTileMapElement> s_TileMaps(32);
Pool<LayerParticleElement> s_Particles(32);
Pool<LayerTileElement> s_Tiles(1024);
Pool<LegacyTileBlock> s_Blocks(32);

void ResetLayer(CLayer* l) {
    *l = CLayer{};
    l->id = -1;
    l->visible = 1;
    l->beginScript = l->endScript = l->shader = -1;
}

void ResetHeader(LayerElement* e, uint32_t kind) {
    e->kind = kind;
    e->id = -1;
    e->ready = 0;
    e->name = nullptr;
    e->layer = nullptr;
    e->next = e->prev = nullptr;
}

void ResetBackground(LayerBackgroundElement* e) {
    ResetHeader(e, LAYER_ELEMENT_BACKGROUND);
    e->background = nullptr;
}
void ResetInstance(LayerInstanceElement* e) {
    ResetHeader(e, LAYER_ELEMENT_INSTANCE);
    e->instanceId = -1;
    e->instance = nullptr;
}
void ResetOldTiles(LayerOldTilesElement* e) {
    ResetHeader(e, LAYER_ELEMENT_OLD_TILES);
    e->stored = nullptr;
    e->tileCount = 0;
    e->firstBlock = e->lastBlock = nullptr;
    e->blockCount = 0;
}
void ResetSprite(LayerSpriteElement* e) {
    ResetHeader(e, LAYER_ELEMENT_SPRITE);
    e->sprite = -1;
    e->imageIndex = 0;
    e->imageSpeed = 1;
    e->speedType = 0;
    e->xscale = e->yscale = 1;
    e->angle = 0;
    e->blend = 0xFFFFFFFF;
    e->alpha = 1;
    e->x = e->y = 0;
}
void ResetTileMap(LayerTileMapElement* e) {
    ResetHeader(e, LAYER_ELEMENT_TILEMAP);
    e->tileSet = -1;
    e->x = e->y = 0;
    e->width = e->height = 0;
    e->frame = 0;
    e->cells = nullptr;
    e->ownsCells = 0;
    e->mask = TILE_MASK_ALL;
}
void ResetParticles(LayerParticleElement* e) {
    ResetHeader(e, LAYER_ELEMENT_PARTICLES);
    e->system = -1;
}
// The visible flag is not the pool's: every creator sets it.
void ResetTile(LayerTileElement* e) {
    ResetHeader(e, LAYER_ELEMENT_TILE);
    e->sprite = -1;
    e->x = e->y = 0;
    e->width = e->height = 0;
    e->xscale = e->yscale = 1;
    e->reserved = 0;
    e->blend = 0xFFFFFFFF;
    e->alpha = 1;
    e->left = e->top = 0;
}
void ResetBlock(LegacyTileBlock* b) {
    b->count = 0;
    b->next = b->prev = nullptr;
}
}  // namespace

void LayerPool_Fill() {
    if (!s_Layers.chunks) s_Layers.Grow(ResetLayer);
    if (!s_Backgrounds.chunks) s_Backgrounds.Grow(ResetBackground);
    if (!s_Instances.chunks) s_Instances.Grow(ResetInstance);
    if (!s_OldTiles.chunks) s_OldTiles.Grow(ResetOldTiles);
    if (!s_Sprites.chunks) s_Sprites.Grow(ResetSprite);
    if (!s_TileMaps.chunks) s_TileMaps.Grow(ResetTileMap);
    if (!s_Particles.chunks) s_Particles.Grow(ResetParticles);
    if (!s_Tiles.chunks) s_Tiles.Grow(ResetTile);
    if (!s_Blocks.chunks) s_Blocks.Grow(ResetBlock);
}

namespace {
// Element names read from saved games, kept for the program's life: the
// elements that point at them may move between layers and rooms.
char** s_Names = nullptr;
int32_t s_NameCount = 0, s_NameCapacity = 0;

void ReleaseNames() {
    for (int32_t i = 0; i < s_NameCount; ++i) Memory_Free(s_Names[i]);
    Memory_Free(s_Names);
    s_Names = nullptr;
    s_NameCount = s_NameCapacity = 0;
}
}  // namespace

const char* Layer_InternName(const char* name) {
    if (!name) return nullptr;
    for (int32_t i = 0; i < s_NameCount; ++i)
        if (std::strcmp(s_Names[i], name) == 0) return s_Names[i];
    if (s_NameCount == s_NameCapacity) {
        s_NameCapacity = s_NameCapacity ? s_NameCapacity * 2 : 16;
        s_Names = static_cast<char**>(Memory_Realloc(
            s_Names, static_cast<uint32_t>(s_NameCapacity * sizeof(char*)), POOL_FILE, __LINE__));
    }
    const size_t n = std::strlen(name) + 1;
    char* copy = static_cast<char*>(Memory_Alloc(static_cast<uint32_t>(n), POOL_FILE, __LINE__, false));
    std::memcpy(copy, name, n);
    return s_Names[s_NameCount++] = copy;
}

void LayerPool_ReleaseAll() {
    ReleaseNames();
    s_Layers.Release();
    s_Backgrounds.Release();
    s_Instances.Release();
    s_OldTiles.Release();
    s_Sprites.Release();
    s_TileMaps.Release();
    s_Particles.Release();
    s_Tiles.Release();
    s_Blocks.Release();
}

CLayer* LayerPool_TakeLayer() { return s_Layers.Take(ResetLayer); }

void LayerPool_GiveLayer(CLayer* layer) {
    if (layer->ownsName) Memory_Free(layer->name);
    ResetLayer(layer);
    s_Layers.Push(layer);
}

LayerElement* LayerPool_TakeElement(uint32_t kind) {
    switch (kind) {
        case LAYER_ELEMENT_BACKGROUND: return s_Backgrounds.Take(ResetBackground);
        case LAYER_ELEMENT_INSTANCE: return s_Instances.Take(ResetInstance);
        case LAYER_ELEMENT_OLD_TILES: return s_OldTiles.Take(ResetOldTiles);
        case LAYER_ELEMENT_SPRITE: return s_Sprites.Take(ResetSprite);
        case LAYER_ELEMENT_TILEMAP: return s_TileMaps.Take(ResetTileMap);
        case LAYER_ELEMENT_PARTICLES: return s_Particles.Take(ResetParticles);
        case LAYER_ELEMENT_TILE: return s_Tiles.Take(ResetTile);
        default: return nullptr;
    }
}

void LayerPool_GiveElement(LayerElement* e) {
    if (!e) return;
    switch (e->kind) {
        case LAYER_ELEMENT_BACKGROUND: {
            auto* b = static_cast<LayerBackgroundElement*>(e);
            Memory_Free(b->background);
            ResetBackground(b);
            s_Backgrounds.Push(b);
            break;
        }
        case LAYER_ELEMENT_INSTANCE:
            ResetInstance(static_cast<LayerInstanceElement*>(e));
            s_Instances.Push(static_cast<LayerInstanceElement*>(e));
            break;
        case LAYER_ELEMENT_OLD_TILES: {
            auto* t = static_cast<LayerOldTilesElement*>(e);
            while (LegacyTileBlock* b = t->firstBlock) {
                t->firstBlock = b->next;
                LayerPool_GiveBlock(b);
            }
            Memory_Free(t->stored);
            ResetOldTiles(t);
            s_OldTiles.Push(t);
            break;
        }
        case LAYER_ELEMENT_SPRITE:
            ResetSprite(static_cast<LayerSpriteElement*>(e));
            s_Sprites.Push(static_cast<LayerSpriteElement*>(e));
            break;
        case LAYER_ELEMENT_TILEMAP: {
            auto* m = static_cast<LayerTileMapElement*>(e);
            if (m->ownsCells) Memory_Free(m->cells);
            ResetTileMap(m);
            s_TileMaps.Push(m);
            break;
        }
        case LAYER_ELEMENT_PARTICLES:
            ResetParticles(static_cast<LayerParticleElement*>(e));
            s_Particles.Push(static_cast<LayerParticleElement*>(e));
            break;
        case LAYER_ELEMENT_TILE:
            ResetTile(static_cast<LayerTileElement*>(e));
            s_Tiles.Push(static_cast<LayerTileElement*>(e));
            break;
        default: break;
    }
}

LegacyTileBlock* LayerPool_TakeBlock() { return s_Blocks.Take(ResetBlock); }

void LayerPool_GiveBlock(LegacyTileBlock* block) {
    ResetBlock(block);
    s_Blocks.Push(block);
}
