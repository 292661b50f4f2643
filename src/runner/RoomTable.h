// The room table: one stored room per room index (from the ROOM chunk, or
// added at run time), the parallel table of names, the room order from the
// header, and the two id counters every new instance and tile id comes from.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

struct CRoom;
struct GameHeader;

// The ROOM reader; raises DataFileError for records outside the file.
struct ChunkBody;
bool Room_LoadChunk(const ChunkBody& chunk);
bool RoomOrder_Load(const DataImage& image, const GameHeader& header);
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
int32_t Room_GetLastInstanceId();
int32_t Room_GetLastTileId();
// last + 1, stored back.
int32_t Room_NextInstanceId();
int32_t Room_NextTileId();
void Room_ResetTables();
bool Room_Prepare();

int32_t Room_GetCount();
bool Room_Exists(int32_t index);
CRoom* Room_GetByIndex(int32_t index);
const char* Room_GetName(int32_t index);
int32_t Room_FindByName(const char* name);

int32_t RoomOrder_GetCount();
int32_t RoomOrder_Get(int32_t i);
int32_t Room_GetFirst();
int32_t Room_GetLast();
int32_t Room_GetPrevious(int32_t room);
int32_t Room_GetNext(int32_t room);

int32_t Room_Add();
int32_t Room_Duplicate(int32_t source);
bool Room_Assign(int32_t target, int32_t source);
void Room_FreeAll();
