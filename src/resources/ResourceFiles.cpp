#include "resources/ResourceFiles.h"

#include <cstring>

#include "io/FileLocations.h"

uint8_t* Resource_LoadFile(const char* name, int32_t* size) {
    *size = 0;
    if (!name) return nullptr;
    if (File_ExistsInSave(name)) return File_LoadFromSave(name, size);
    if (File_ExistsInBundle(name)) return File_LoadFromBundle(name, size);
    return nullptr;
}

bool Resource_IsUrl(const char* name) {
    return name && (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0);
}
