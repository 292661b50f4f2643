// The OBJT chunk and the preparation of the objects. The object table
// itself, its records and their events are the execution core's
// (vm/Object.h).
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

struct ChunkBody;
bool Object_LoadChunk(const ChunkBody& chunk);
bool Object_Prepare();
// Empties the table before the chunks are read.
void Object_ResetTable();
