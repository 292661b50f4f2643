// Feeds arbitrary bytes to the reader of one room's record in a saved game
// (its properties, backgrounds, views, running tiles, layers with their
// background, tile map, sprite and tile elements, and instances), read as
// the running room of a version-2 game. A record that is refused loses
// nothing the room did not already own; one that reads must write itself
// back into a record that reads into the same bytes.
// With MARROWEN_WRITE_SEED set, a room holding every kind of saved layer
// element is written to that path (the corpus seed).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buffers/Buffer.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/Time.h"
#include "runner/Layer.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "runner/RoomSerialise.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

std::vector<uint8_t> Write(CRoom* room) {
    Buffer_Standard b(256, BUFFER_GROW, 1);
    Room_Serialise(room, &b);
    return std::vector<uint8_t>(b.data, b.data + b.position);
}

// A fresh room read from the bytes, or null when they are refused.
CRoom* Read(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(bytes, data, size);
    Buffer_Standard b(bytes, int32_t(size), BUFFER_FIXED, 1, false);
    CRoom* room = Room_New();
    const bool ok = Room_Deserialise(room, &b, true);
    std::free(bytes);
    if (ok) return room;
    Room_Delete(room);
    return nullptr;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A room with a tile, an instance and one layer of each saved element kind.
std::vector<uint8_t> Seed() {
    CRoom* room = Room_New();
    RoomTile tile{};
    tile.xscale = tile.yscale = tile.alpha = 1;
    tile.visible = 1;
    room->tiles = static_cast<RoomTile*>(std::calloc(1, sizeof(RoomTile)));
    room->tiles[0] = tile;
    room->tileCount = 1;
    room->tileCapacity = 1;
    CLayer* layer = Layer_Create(room, 10, "Things");
    Layer_AddElement(room, layer, Layer_NewBackgroundElement(3), false);
    auto* map = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->width = 3;
    map->height = 2;
    map->cells = TileMap_NewCells(3, 2);
    map->ownsCells = 1;
    TileMap_SetCell(map, 4, 0x50000002);
    map->name = "Things";
    Layer_AddElement(room, layer, map, false);
    Layer_AddElement(room, layer, Layer_NewElement(LAYER_ELEMENT_SPRITE), false);
    auto* t = static_cast<LayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
    t->visible = 1;
    Layer_AddElement(room, layer, t, false);
    auto* inst = new CInstance(4, 5, 100001, -1, false);
    inst->layerId = layer->id;
    InstanceList_InsertByDepth(&room->active, inst);
    std::vector<uint8_t> bytes = Write(room);
    std::free(room->tiles);
    room->tiles = nullptr;
    room->tileCount = room->tileCapacity = 0;
    Room_Delete(room);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    Time_Init();
    Console_SetSilent(true);
    g_GameInfo.version2 = true;
    Layers_Install();
    Layer_InitPools();
    if (const char* path = std::getenv("MARROWEN_WRITE_SEED")) {
        const std::vector<uint8_t> seed = Seed();
        if (FILE* f = std::fopen(path, "wb")) {
            std::fwrite(seed.data(), 1, seed.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CRoom* room = Read(data, size);
    if (!room) return 0;
    const std::vector<uint8_t> written = Write(room);
    Room_Delete(room);
    CRoom* again = Read(written.data(), written.size());
    Check(again != nullptr);
    Check(Write(again) == written);
    Room_Delete(again);
    return 0;
}
