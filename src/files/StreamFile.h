// Whole-file loading into a memory stream, through the file locations.
#pragma once

#include <cstdint>

struct CStream;

// Replaces the stream's content with the file's bytes from offset `skip`
// on, read from the save area, else the game directory. A missing file (or
// a skip beyond its end) leaves the stream empty. The position is kept.
void Stream_LoadFile(CStream* stream, const char* name, int32_t skip);
