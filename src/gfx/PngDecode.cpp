// PNG decoding through libpng, from memory, into the single cached decode.
//
// libpng's errors long-jump back into the function that set the jump point;
// every function here that calls into libpng sets its own, and no C++ object
// with a destructor lives across those calls.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/ImageDecode.h"

int Texture_GlobalScale = 1;

namespace {

struct PngDecodeState {
    bool failed;
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
    int width, height;
    png_structp png;
    png_infop info;
    png_infop endInfo;
    uint8_t* pixelBlock;
    png_bytep* rowPointers;
};

PngDecodeState* s_Cache = nullptr;

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<PngDecodeState*>(png_get_io_ptr(png));
    if (length > s->size - s->position) png_error(png, "read past the end of the data");
    std::memcpy(out, s->data + s->position, length);
    s->position += static_cast<uint32_t>(length);
}

void SilentWarning(png_structp, png_const_charp) {}
void ErrorToJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void Destroy(PngDecodeState* s) {
    if (s->png) png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, s->endInfo ? &s->endInfo : nullptr);
    if (s->pixelBlock) Memory_Free(s->pixelBlock);
    if (s->rowPointers) Memory_Free(s->rowPointers);
    s->png = nullptr;
    s->info = s->endInfo = nullptr;
    s->pixelBlock = nullptr;
    s->rowPointers = nullptr;
}

// Reads up to the transformed header; with `rows` the whole image too.
bool Read(PngDecodeState* s, bool rows) {
    if (s->size < 8 || png_sig_cmp(s->data, 0, 8) != 0) {
        g_DebugConsole->Output("Not a PNG");
        s->failed = true;
        g_DebugConsole->Output("ReadPNG :: a PNG error occured");
        return false;
    }
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorToJump, SilentWarning);
    if (s->png) s->info = png_create_info_struct(s->png);
    if (s->info) s->endInfo = png_create_info_struct(s->png);
    if (!s->endInfo || setjmp(png_jmpbuf(s->png))) {
        Destroy(s);
        s->failed = true;
        g_DebugConsole->Output("ReadPNG :: a PNG error occured");
        return false;
    }
    s->position = 8;
    png_set_read_fn(s->png, s, ReadFromMemory);
    png_set_sig_bytes(s->png, 8);
    png_set_user_limits(s->png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
    png_read_info(s->png, s->info);
    int colourType = png_get_color_type(s->png, s->info);
    bool hasTrns = false;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_bytep trans = nullptr;
        int count = 0;
        png_get_tRNS(s->png, s->info, &trans, &count, nullptr);
        hasTrns = count > 0;
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
        (colourType == PNG_COLOR_TYPE_PALETTE && !hasTrns))
        png_set_add_alpha(s->png, 255, PNG_FILLER_AFTER);
    png_uint_32 w = 0, h = 0;
    int depth = 0, ct = 0;
    png_get_IHDR(s->png, s->info, &w, &h, &depth, &ct, nullptr, nullptr, nullptr);
    // Bit depths below 8 are widened so that every row is 4 bytes a pixel;
    // 16-bit channels are cut to 8 (the runtime's pixels are 8 bits).
    if (depth < 8) png_set_packing(s->png);
    if (depth == 16) png_set_strip_16(s->png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
    if (colourType == PNG_COLOR_TYPE_PALETTE && hasTrns) png_set_tRNS_to_alpha(s->png);
    if (colourType != PNG_COLOR_TYPE_PALETTE && png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->png);
    png_set_bgr(s->png);
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    if (w == 0 || h == 0 || static_cast<uint64_t>(w) * h > IMAGE_MAX_PIXELS || png_get_rowbytes(s->png, s->info) != w * 4)
        png_error(s->png, "unsupported size or layout");
    s->width = static_cast<int>(w);
    s->height = static_cast<int>(h);
    if (!rows) return true;
    size_t rowBytes = png_get_rowbytes(s->png, s->info);
    s->pixelBlock = static_cast<uint8_t*>(MEMORY_ALLOC(rowBytes * h, false));
    s->rowPointers = static_cast<png_bytep*>(MEMORY_ALLOC(sizeof(png_bytep) * h, false));
    if (!s->pixelBlock || !s->rowPointers) png_error(s->png, "out of memory");
    for (png_uint_32 i = 0; i < h; ++i) s->rowPointers[i] = s->pixelBlock + i * rowBytes;
    png_read_image(s->png, s->rowPointers);
    return true;
}

PngDecodeState* NewState(const uint8_t* data, uint32_t size) {
    auto* s = static_cast<PngDecodeState*>(MEMORY_ALLOC(sizeof(PngDecodeState), true));
    s->data = data;
    s->size = data ? size : 0;
    return s;
}

}  // namespace

uint8_t* Texture_DecodePNG(const uint8_t* data, uint32_t size, int* width, int* height, bool useScale) {
    if (!s_Cache) {
        PngDecodeState* s = NewState(data, size);
        if (!Read(s, true)) {
            Destroy(s);
            Memory_Free(s);
            *width = *height = -1;
            return nullptr;
        }
        if (useScale) {
            for (int scale = Texture_GlobalScale; scale > 1; scale >>= 1) {
                if (s->width < 2 || s->height < 2) break;
                Bitmap_HalveARGB(reinterpret_cast<uint32_t*>(s->pixelBlock), s->width, s->height);
                s->width /= 2;
                s->height /= 2;
            }
        }
        s_Cache = s;
    }
    *width = s_Cache->width;
    *height = s_Cache->height;
    return s_Cache->pixelBlock;
}

void Texture_FreeDecodedPNG() {
    if (!s_Cache) return;
    Destroy(s_Cache);
    Memory_Free(s_Cache);
    s_Cache = nullptr;
}

bool Texture_GetPNGSize(const uint8_t* data, uint32_t size, int* width, int* height, bool useScale) {
    int w, h;
    if (s_Cache) {
        w = s_Cache->width;
        h = s_Cache->height;
    } else {
        PngDecodeState* s = NewState(data, size);
        bool ok = Read(s, false);
        w = s->width;
        h = s->height;
        Destroy(s);
        Memory_Free(s);
        if (!ok) {
            *width = *height = -1;
            return false;
        }
    }
    int scale = useScale && Texture_GlobalScale > 0 ? Texture_GlobalScale : 1;
    *width = w / scale;
    *height = h / scale;
    Texture_FreeDecodedPNG();
    return true;
}

void Bitmap_HalveARGB(uint32_t* pixels, int w, int h) {
    int nw = w / 2, nh = h / 2;
    if (nw < 1 || nh < 1) return;
    uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(w) << 16) / nw);
    uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(h) << 16) / nh);
    for (int y = 0; y < nh; ++y) {
        int sy = static_cast<int>((static_cast<uint64_t>(y) * stepY) >> 16);
        int sy1 = sy + 1 < h ? sy + 1 : sy;
        for (int x = 0; x < nw; ++x) {
            int sx = static_cast<int>((static_cast<uint64_t>(x) * stepX) >> 16);
            int sx1 = sx + 1 < w ? sx + 1 : sx;
            uint32_t p[4] = {pixels[sy * w + sx], pixels[sy * w + sx1], pixels[sy1 * w + sx], pixels[sy1 * w + sx1]};
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (uint32_t v : p) sum += (v >> shift) & 255;
                out |= ((sum >> 2) & 255) << shift;
            }
            // Output row y never lies after the source rows still to be read.
            pixels[y * nw + x] = out;
        }
    }
}
