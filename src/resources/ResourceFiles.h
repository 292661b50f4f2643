// Whole files for the resources: the save area first, then the game's own
// files.
#pragma once

#include <cstdint>

// A new memory-manager block with the file's bytes, or null when the file is
// in neither place.
uint8_t* Resource_LoadFile(const char* name, int32_t* size);
// Whether the name is an http:// or https:// address (lower case only).
bool Resource_IsUrl(const char* name);
