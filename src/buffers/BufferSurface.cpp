// Copies between a buffer and a surface's pixels.
#include <cstring>

#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "buffers/Buffer.h"

namespace {

// The surface's size, or false when there is no such surface.
bool SurfaceSize(int32_t surface, int32_t* width, int32_t* height) {
    if (!Surface_Exists(surface)) return false;
    *width = Surface_GetWidth(surface);
    *height = Surface_GetHeight(surface);
    return *width > 0 && *height > 0;
}

}  // namespace

void IBuffer::GetSurface(int32_t surface, int32_t, int32_t offset, int32_t rowGap) {
    int32_t w, h;
    if (!SurfaceSize(surface, &w, &h) || offset < 0 || rowGap < 0 || !data) return;
    const int64_t rowBytes = int64_t(w) * 4;
    const int64_t need = int64_t(offset) + h * rowBytes + int64_t(h - 1) * rowGap;
    if (need > size) return;
    uint8_t* pixels = Surface_ReadPixels(surface, 0, 0, w, h);
    if (!pixels) return;
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(data + offset + row * (rowBytes + rowGap), pixels + row * rowBytes, size_t(rowBytes));
    NoteWritten(need);
    Memory_Free(pixels);
}

void IBuffer::SetSurface(int32_t surface, int32_t offset, int32_t) {
    int32_t w, h;
    if (!SurfaceSize(surface, &w, &h) || offset < 0 || !data) return;
    if (int64_t(offset) + int64_t(w) * h * 4 > size) return;
    DeviceTexture* texture = Texture_GetHandle(Surface_GetTexture(surface));
    if (texture) DeviceTexture_WritePixels(data + offset, texture, 0, 0, w, h);
}
