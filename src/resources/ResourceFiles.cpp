#include "resources/ResourceFiles.h"

#include <cstring>

#include "files/FileLocations.h"

uint8_t* Resource_LoadFile(const char* name, int32_t* size) { return File_LoadFromSaveOrBundle(name, size); }

bool Resource_IsUrl(const char* name) {
    return name && (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0);
}
