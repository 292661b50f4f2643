#include "gfx/ImageDecode.h"

#include <cstring>

#include "core/Memory.h"

uint32_t* Image_Decode(const uint8_t* data, uint32_t size, int* width, int* height) {
    if (!data || size < 4) return nullptr;
    if (size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
        int w, h;
        uint8_t* p = Texture_DecodePNG(data, size, &w, &h, false);
        uint32_t* copy = nullptr;
        if (p) {
            uint32_t bytes = static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 4u;
            copy = static_cast<uint32_t*>(MEMORY_ALLOC(bytes, false));
            std::memcpy(copy, p, bytes);
            *width = w;
            *height = h;
        }
        Texture_FreeDecodedPNG();
        return copy;
    }
    if (data[0] == 0xFF && data[1] == 0xD8) return JPEG_Decode(data, size, width, height);
    if (std::memcmp(data, "GIF8", 4) == 0) return GIF_Decode(data, size, width, height);
    return nullptr;
}
