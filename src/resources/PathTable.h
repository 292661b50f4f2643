// The path table: paths by index with their names, filled from the PATH
// chunk and by path_add; new paths are named "__newpath%d". Also the
// answers the execution core and the drawing built-ins ask of paths.
#pragma once

#include <cstdint>

class CPath;
struct ChunkBody;

int32_t Path_GetCount();
bool Path_Exists(int32_t index);
CPath* Path_GetByIndex(int32_t index);
// "<undefined>" for an index that names no path.
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);

// An empty path (closed, straight, precision 4); its index.
int32_t Path_AddNew();
// A copy of the path under a new name; -1 when it does not exist.
int32_t Path_Duplicate(int32_t index);
// False for a missing source or a destination outside the table; the same
// index reports "ERROR: Can not assign a path to itself!".
bool Path_Assign(int32_t destination, int32_t source);
bool Path_Remove(int32_t index);

// Empties the table (before the PATH chunk and at shut-down).
void Path_FreeTable();
// {count, count x entry offset}; offset 0 leaves a slot empty. Raises
// DataFileError for a list or entry outside the chunk.
bool Path_ReadChunk(const ChunkBody& chunk);

// Connects the execution core's path questions (length, positions, the
// planners' results), the name lookup and draw_path.
void Path_InstallServices();
