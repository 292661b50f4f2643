// Extraction of zip archives into the save area.
#pragma once

#include <cstdint>

// Extracts every entry of the archive under `destination` in the save area
// and writes "destination/name" of the first `capacity` entries into the
// name table (slots of `slotSize` bytes). Entries whose names would leave
// the destination (absolute names, ".." parts) are refused and not written.
// The number of entries, 0 when the archive cannot be opened.
int32_t Zip_Extract(const char* archive, const char* destination, int32_t capacity, int32_t slotSize,
                    char* nameTable);
