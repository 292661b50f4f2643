// Feeds arbitrary bytes to the PNG decoder (libpng). A bad image may only
// give no pixels; nothing may crash, leak or read outside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Globals.h"
#include "core/Memory.h"
#include "gfx/ImageDecode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    // An exact-size copy, so that any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(bytes, data, size);
    int w, h;
    Texture_DecodePNG(bytes, static_cast<uint32_t>(size), &w, &h, (size & 1) != 0);
    Texture_FreeDecodedPNG();
    Texture_GetPNGSize(bytes, static_cast<uint32_t>(size), &w, &h, false);
    std::free(bytes);
    return 0;
}
