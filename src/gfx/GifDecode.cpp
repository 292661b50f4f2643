// GIF decoding through giflib, from memory: the first image over the
// logical screen, through the global colour map.
//
// giflib reads every image of the file at once and allocates each image's
// pixels from the size its descriptor claims, whatever the logical screen
// says: a few bytes of file can claim frames of 65535 x 65535. The blocks
// are walked first, and a file whose images together are larger than the
// largest image decoded is refused before giflib allocates anything.
#include <gif_lib.h>

#include <cstring>

#include "core/Memory.h"
#include "gfx/ImageDecode.h"

namespace {

struct GifSource {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};

int ReadFromMemory(GifFileType* file, GifByteType* out, int length) {
    auto* s = static_cast<GifSource*>(file->UserData);
    if (length < 0) return 0;
    uint32_t n = static_cast<uint32_t>(length);
    if (n > s->size - s->position) n = s->size - s->position;
    std::memcpy(out, s->data + s->position, n);
    s->position += n;
    return static_cast<int>(n);
}

// Skips the sub-blocks that start at `at`: a length byte, that many bytes,
// until a length of 0. False when the data ends first.
bool SkipSubBlocks(const uint8_t* d, uint32_t n, uint32_t* at) {
    while (*at < n) {
        const uint8_t length = d[(*at)++];
        if (length == 0) return true;
        *at += length;
    }
    return false;
}

// True when every image descriptor lies in the data and all images together
// hold at most IMAGE_MAX_PIXELS x 4 pixels (the bytes of the largest decoded
// image); blocks that giflib itself would refuse are left to it.
bool ImagesFit(const uint8_t* d, uint32_t n) {
    if (n < 13) return true;
    uint32_t at = 13;
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
    uint64_t pixels = 0;
    while (at < n) {
        const uint8_t kind = d[at++];
        if (kind == 0x21) {  // extension: label, then sub-blocks
            ++at;
            if (!SkipSubBlocks(d, n, &at)) return true;
        } else if (kind == 0x2C) {  // image: descriptor, colour map, code size, data
            if (n - at < 9) return true;
            pixels += uint64_t(d[at + 4] | d[at + 5] << 8) * uint64_t(d[at + 6] | d[at + 7] << 8);
            if (pixels > IMAGE_MAX_PIXELS * 4) return false;
            const uint8_t packed = d[at + 8];
            at += 9;
            if (packed & 0x80) at += 3u << ((packed & 7) + 1);
            ++at;
            if (!SkipSubBlocks(d, n, &at)) return true;
        } else {
            return true;  // the trailer, or a block giflib refuses
        }
    }
    return true;
}

}  // namespace

uint32_t* GIF_Decode(const uint8_t* data, uint32_t size, int* width, int* height) {
    if (!data || size == 0 || !ImagesFit(data, size)) return nullptr;
    GifSource src{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, ReadFromMemory, &error);
    if (!gif) return nullptr;
    uint32_t* pixels = nullptr;
    int w = gif->SWidth, h = gif->SHeight;
    if (w > 0 && h > 0 && static_cast<uint64_t>(w) * h <= IMAGE_MAX_PIXELS && DGifSlurp(gif) == GIF_OK &&
        gif->ImageCount > 0 && gif->SColorMap) {
        const SavedImage& img = gif->SavedImages[0];
        const GifImageDesc& d = img.ImageDesc;
        // Only an image that covers the whole logical screen can be read as
        // width x height indices.
        if (img.RasterBits && d.Left == 0 && d.Top == 0 && d.Width == w && d.Height == h) {
            int transparent = -1;
            for (int i = 0; i < img.ExtensionBlockCount; ++i) {
                const ExtensionBlock& e = img.ExtensionBlocks[i];
                if (e.Function == GRAPHICS_EXT_FUNC_CODE && e.ByteCount == 4 && (e.Bytes[0] & 1)) transparent = e.Bytes[3];
            }
            const ColorMapObject* map = gif->SColorMap;
            pixels = static_cast<uint32_t*>(MEMORY_ALLOC(uint64_t(w) * static_cast<uint32_t>(h) * 4u, false));
            size_t n = static_cast<size_t>(w) * h;
            for (size_t i = 0; i < n; ++i) {
                int index = img.RasterBits[i];
                if (index >= map->ColorCount) {
                    pixels[i] = 0;
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                uint32_t alpha = index == transparent ? 0u : 255u;
                pixels[i] = (alpha << 24) | (static_cast<uint32_t>(c.Red) << 16) | (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
            }
        }
    }
    DGifCloseFile(gif, &error);
    if (pixels) {
        *width = w;
        *height = h;
    }
    return pixels;
}
