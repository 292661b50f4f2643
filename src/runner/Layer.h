// Layers of version-2 rooms and the elements on them.
//
// A room keeps its layers in a doubly linked list sorted by depth,
// ascending (drawing walks it from the tail, the deepest layer first), and
// finds them by id through an open-addressing map. Each layer holds an
// ordered list of elements of seven kinds; elements are found by id through
// the room's element map with a one-entry cache in front of it, and an
// instance's element through the instance element map. Instance elements
// keep two groups: active instances first, deactivated ones after, so that
// drawing and event walks stop at the first deactivated instance.
//
// Layer and element records come from per-kind free lists that are filled
// once and grow by doubling; a record is reset to its pool values when it
// is made and when it goes back, and pools are never returned to the heap
// while the program runs. Element ids come from one counter that never
// goes back, and copies of a room keep the ids of their source.
//
// Layers read from the ROOM chunk point into the loaded data file (their
// names, element names and tile map cells); everything else owns its
// storage.
#pragma once

#include <cstdint>

class CInstance;
class IBuffer;
struct CRoom;
struct DataImage;
class DataReader;

enum LayerElementKind : uint32_t {
    LAYER_ELEMENT_BACKGROUND = 1,
    LAYER_ELEMENT_INSTANCE = 2,
    LAYER_ELEMENT_OLD_TILES = 3,
    LAYER_ELEMENT_SPRITE = 4,
    LAYER_ELEMENT_TILEMAP = 5,
    LAYER_ELEMENT_PARTICLES = 6,
    LAYER_ELEMENT_TILE = 7,
};

// TileMapCell: the tile index in bits 0-18 (0 empty), mirror bit 28, flip
// bit 29, rotate bit 30 (a quarter turn clockwise, after mirror and flip).
using TileMapCell = uint32_t;
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFF;
constexpr uint32_t TILE_MIRROR = 0x10000000;
constexpr uint32_t TILE_FLIP = 0x20000000;
constexpr uint32_t TILE_ROTATE = 0x40000000;
constexpr uint32_t TILE_MASK_ALL = 0x7FFFFFFF;

struct CLayer;

struct LayerElement {
    uint32_t kind;
    int32_t id;  // -1 in the pool
    uint8_t ready;
    const char* name;  // never owned: in the data file or shared with a source
    CLayer* layer;
    LayerElement* next;
    LayerElement* prev;
};

struct LayerBackground {
    uint8_t visible, foreground;
    int32_t sprite;
    uint8_t htiled, vtiled;
    float xscale, yscale;
    uint8_t stretch;
    uint32_t blend;  // 0x00BBGGRR
    float alpha;
    float imageIndex, imageSpeed;
    int32_t speedType;  // 1 frames per game frame, else frames per second
};

struct LayerBackgroundElement : LayerElement {
    LayerBackground* background;  // its own allocation
};

struct LayerInstanceElement : LayerElement {
    int32_t instanceId;
    CInstance* instance;  // bound while the room runs
};

// Run-time tiles of a legacy tile element, 32 to a block.
struct LegacyTile {
    float x, y;
    int32_t sprite, left, top, width, height;
    float depth;
    int32_t id;
    float xscale, yscale;
    uint32_t blend;
    float alpha;
    uint8_t visible;
};
constexpr int32_t LEGACY_TILES_PER_BLOCK = 32;
struct LegacyTileBlock {
    LegacyTile tiles[LEGACY_TILES_PER_BLOCK];
    int32_t count;
    LegacyTileBlock* next;
    LegacyTileBlock* prev;
};

// Stored tile data: u32 count, count pointers, then count 48-byte records
// (the twelve words of the ROOM chunk's tile record).
struct LayerOldTilesElement : LayerElement {
    uint8_t* stored;
    int32_t tileCount;
    LegacyTileBlock* firstBlock;
    LegacyTileBlock* lastBlock;
    int32_t blockCount;
};

struct LayerSpriteElement : LayerElement {
    int32_t sprite;
    float imageIndex, imageSpeed;
    int32_t speedType;
    float xscale, yscale;
    float angle;  // degrees
    uint32_t blend;
    float alpha;
    float x, y;
};

struct LayerTileMapElement : LayerElement {
    int32_t tileSet;  // background index
    float x, y;
    int32_t width, height;  // cells
    float frame;            // animation clock
    uint8_t* cells;         // width x height little-endian words, row after row
    uint8_t ownsCells;      // 0: the cells lie in the data file
    uint32_t mask;
};

struct LayerParticleElement : LayerElement {
    int32_t system;
};

struct LayerTileElement : LayerElement {
    uint8_t visible;
    int32_t sprite;
    float x, y;
    int32_t width, height;
    float xscale, yscale;
    float reserved;  // saved and restored, not drawn
    uint32_t blend;
    float alpha;
    int32_t left, top;
};

struct LayerElementList {
    LayerElement* first;
    LayerElement* last;
    int32_t count;
};

struct CLayer {
    int32_t id;  // -1 in the pool
    int32_t depth;
    float x, y;
    float hspeed, vspeed;
    uint8_t visible;
    uint8_t destroying;
    uint8_t dynamic;
    char* name;
    uint8_t ownsName;  // 0: the name lies in the data file
    int32_t beginScript, endScript;
    int32_t shader;
    LayerElementList elements;
    CLayer* next;
    CLayer* prev;
};

// The program-wide state of the layer system.
struct LayerGlobals {
    int32_t targetRoom = -1;
    bool depthForced = false;
    int32_t forcedDepth = 0;
    int32_t lastLayerId = 0;
    int32_t highestStoredLayerId = 0;
    int32_t nextElementId = 0;
    CInstance* scriptInstance = nullptr;
    bool poolsReady = false;
    uint32_t globalTileMask = TILE_MASK_ALL;
};
extern LayerGlobals g_LayerGlobals;

// What the layers ask of areas other parts of the runtime own; null
// routines mean the area is not running.
struct LayerServices {
    // Draws one particle system (a particle system element).
    void (*drawParticleSystem)(int32_t system);
};
extern LayerServices g_LayerServices;

// ---------------------------------------------------------------- model
CRoom* Layer_GetTargetRoom();
void Layer_InitPools();
// Gives every pool record back to the heap; only when no room holds any.
void Layer_ReleasePools();
// Builds the layers of a stored room from its layer list; raises
// DataFileError for anything outside the reader's bounds.
void Layer_LoadRoomLayers(CRoom* room, const DataReader& reader, uint32_t listAt);
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth);
void Layer_Insert(CRoom* room, CLayer* layer);
CLayer* Layer_FindById(CRoom* room, int32_t id);
CLayer* Layer_FindByName(CRoom* room, const char* name);
CLayer* Layer_FindByDepth(CRoom* room, int32_t depth, bool dynamicOnly);
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth);
void Layer_Destroy(CRoom* room, int32_t id);
void Layer_DestroyAll(CRoom* room);
void Layer_CopyRoomLayers(CRoom* dest, const CRoom* src);
void Layer_StartRoom(CRoom* room);
void Layer_ReleaseRoomRuntime(CRoom* room);
void Layer_EnsureScriptInstance();
void Layer_DeleteScriptInstance();

// ---------------------------------------------------------------- elements
LayerElement* Layer_NewElement(uint32_t kind);
// A background element with its record at the values a new one has.
LayerBackgroundElement* Layer_NewBackgroundElement(int32_t sprite);
LayerParticleElement* Layer_NewParticleSystemElement();
void Layer_LinkElement(CRoom* room, CLayer* layer, LayerElement* e, bool atEnd);
int32_t Layer_AddElement(CRoom* room, CLayer* layer, LayerElement* e, bool prepare);
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* e, bool prepare, bool dynamicOnly);
LayerElement* Layer_FindElement(CRoom* room, int32_t id, CLayer** layer);
LayerElement* Layer_FindElementByName(CLayer* layer, const char* name);
LayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t id);
void Layer_DestroyElement(CRoom* room, CLayer* layer, LayerElement* e, bool destroyInstance);
void Layer_RemoveElement(CRoom* room, int32_t id, bool destroyEmptyDynamicLayer, bool destroyInstance);
void Layer_MoveElement(CRoom* room, LayerElement* e, CLayer* target);
void Layer_PrepareElement(CRoom* room, CLayer* layer, LayerElement* e);
void Layer_ReleaseElementRuntime(LayerElement* e);
// The record of the kind given back to its pool (unlinked, unregistered).
void Layer_FreeElement(LayerElement* e);
// A program-lifetime copy of an element name (elements never own their
// names); equal texts share one copy. Null for null.
const char* Layer_InternName(const char* name);
// A copy of the element for another room (same kind and id, not ready);
// null for a background element without its record.
LayerElement* Layer_CopyElement(const LayerElement* source);

// ---------------------------------------------------------------- instances
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* inst);
void Layer_PlaceInstance(CRoom* room, CInstance* inst);
void Layer_RemoveInstance(CRoom* room, CLayer* layer, CInstance* inst);
void Layer_RemoveInstanceById(CRoom* room, CLayer* layer, int32_t instanceId);
void Layer_DetachInstance(CRoom* room, CInstance* inst);
void Layer_UpdateInstanceDepth(CRoom* room, CInstance* inst);
void Layer_RepositionInstance(CRoom* room, CInstance* inst);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);
void Layer_SortDeactivated(CLayer* layer);

// ---------------------------------------------------------------- tile maps
uint32_t TileMap_GetCell(const LayerTileMapElement* map, int32_t index);
void TileMap_SetCell(LayerTileMapElement* map, int32_t index, uint32_t cell);
void TileMap_Resize(LayerTileMapElement* map, int32_t width, int32_t height);
// False when the pixel lies outside the map.
bool TileMap_CellAtPixel(const LayerTileMapElement* map, const CLayer* layer, int32_t tileWidth,
                         int32_t tileHeight, float px, float py, int32_t* cx, int32_t* cy);
// Owned, zeroed cells for width x height (none for an empty map).
uint8_t* TileMap_NewCells(int32_t width, int32_t height);

// ---------------------------------------------------------------- the step
void Layer_AnimateRoom(CRoom* room);

// ---------------------------------------------------------------- saved rooms
void Layer_Serialise(CLayer* layer, IBuffer* buffer);
// Reads one layer record into the room; false when the buffer ends inside
// it or holds a count it cannot. `current`: the room is the running room,
// and its elements are prepared.
bool Layer_ReadState(CRoom* room, IBuffer* buffer, bool current);

// Connects the layers to the room, frame, drawing and instance hooks, and
// takes them away again (a runtime whose rooms have no layers).
void Layers_Install();
// Particle systems onto the layers of version-2 rooms.
void ParticleLayers_Install();
void Layers_Uninstall();
