// Feeds arbitrary bytes to the gamepad mapping reader as a mapping database
// file, then looks mappings up, writes them all out and reads the written
// text back: nothing may crash or read outside the text, and the written
// text must read back as the same number of mappings.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Globals.h"
#include "core/Memory.h"
#include "input/GamepadMapping.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    GamepadMapping_FreeAll();
    const int added = GamepadMapping_AddFromText(reinterpret_cast<const char*>(data), static_cast<int>(size));
    uint8_t guid[16] = {};
    std::memcpy(guid, data, size < sizeof guid ? size : sizeof guid);
    GamepadMapping_FindByGuid(guid);

    char* text = GamepadMapping_WriteAll();
    GamepadMapping_FreeAll();
    const int again = GamepadMapping_AddFromText(text, static_cast<int>(std::strlen(text)));
    Memory_Free(text);
    GamepadMapping_FreeAll();
    if (again != added) std::abort();
    return 0;
}
