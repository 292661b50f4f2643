// Rooms: a stored room is the definition read from the ROOM chunk (or made
// by room_add and room_duplicate); a running room is built from one when the
// game enters it (`Room_CopyFrom` with instantiate) and holds the live
// instances and tiles. Both are `CRoom`s (vm/Room.h holds the record).
//
// A room's definition is the ROOM record it was read from plus its stored
// instance and tile entries, which stay in the data file's layout (40 and
// 48 bytes, little-endian) so that one reader serves entries read from the
// file and entries a running game added. Entries read from the file live in
// the data image; a room that owns its definition keeps private copies.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"
#include "vm/Room.h"

constexpr uint32_t ROOM_RECORD_BYTES = 88;
constexpr uint32_t ROOM_INSTANCE_ENTRY_BYTES = 40;
constexpr uint32_t ROOM_TILE_ENTRY_BYTES = 48;
constexpr uint32_t ROOM_BACKGROUND_ENTRY_BYTES = 40;
constexpr uint32_t ROOM_VIEW_ENTRY_BYTES = 56;

// A running tile.
struct RoomTile {
    float x, y;
    int32_t background;
    int32_t left, top, width, height;
    float depth;
    int32_t id;
    float xscale, yscale;
    uint32_t blend;  // 0xBBGGRR
    float alpha;
    uint8_t visible;
};

// Stored entries {count, entry pointers}; `storage` owns the entries when
// they are not in the data image.
struct RoomEntryArray {
    int32_t count;
    uint8_t** entries;
    uint8_t* storage;
};

// Little-endian fields of stored entries and records.
int32_t RoomEntry_I32(const uint8_t* entry, uint32_t at);
float RoomEntry_F32(const uint8_t* entry, uint32_t at);
void RoomEntry_SetI32(uint8_t* entry, uint32_t at, int32_t value);

CRoom* Room_New();
void Room_Delete(CRoom* room);
void Room_Clear(CRoom* room);
// Fills a stored room from the record at `record`; raises DataFileError for
// offsets or counts outside the file. `version2` and `formatVersion` are the
// header's.
bool Room_LoadFromChunk(CRoom* room, const DataReader& r, uint32_t record);
void Room_CopyFrom(CRoom* target, const CRoom* source, bool clearFirst, bool instantiate);
void Room_SetName(CRoom* room, const char* text);
void Room_CreateEmptyDefinition(CRoom* room);
int32_t Room_AddStoredInstance(CRoom* room, float x, float y, int32_t object);
int32_t Room_AddStoredTile(CRoom* room, int32_t background, int32_t left, int32_t top, int32_t width,
                           int32_t height, int32_t x, int32_t y, int32_t depth, float xscale, float yscale,
                           uint32_t colour);
void Room_ClearStoredTiles(CRoom* room);
void Room_ScrollBackgrounds(CRoom* room);
// Deletes the creation code objects of every room read from the chunk.
void Room_FreeCreationCodes();
void Room_AnimateLayers(CRoom* room);
