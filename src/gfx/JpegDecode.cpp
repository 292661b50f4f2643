// JPEG decoding through libjpeg, from memory.
//
// A corrupt file must not end the process: the error manager's exit routine
// long-jumps back here and the decode answers null. The size the header
// claims is checked before decompression starts, and libjpeg's own memory
// is capped: a progressive image keeps every coefficient of the whole image
// in memory, so a few hundred bytes claiming a huge image would otherwise
// take gigabytes and seconds before the first row.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>

#include "core/Memory.h"
#include "gfx/ImageDecode.h"

namespace {

struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void SilentMessage(j_common_ptr) {}

}  // namespace

uint32_t* JPEG_Decode(const uint8_t* data, uint32_t size, int* width, int* height) {
    if (!data || size == 0) return nullptr;
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.output_message = SilentMessage;
    uint8_t* volatile row = nullptr;
    uint32_t* volatile pixels = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        if (row) Memory_Free(row);
        if (pixels) Memory_Free(pixels);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JPEG_MAX_MEMORY;
    jpeg_mem_src(&info, data, size);
    int r;
    while ((r = jpeg_read_header(&info, FALSE)) == JPEG_HEADER_TABLES_ONLY) {
    }
    if (r != JPEG_HEADER_OK || info.image_width < 1 || info.image_height < 1 ||
        static_cast<uint64_t>(info.image_width) * info.image_height > IMAGE_MAX_PIXELS) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    int comps = info.output_components;
    if (w < 1 || h < 1 || static_cast<uint64_t>(w) * h > IMAGE_MAX_PIXELS || (comps != 1 && comps != 3 && comps != 4)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    row = static_cast<uint8_t*>(MEMORY_ALLOC(w * comps, false));
    pixels = static_cast<uint32_t*>(MEMORY_ALLOC(uint64_t(w) * static_cast<uint32_t>(h) * 4u, true));
    uint32_t* out = pixels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row};
        uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint32_t* dst = out + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + x * comps;
            if (comps == 1) dst[x] = 0xFF000000u + p[0] * 0x010101u;
            else if (comps == 3) dst[x] = 0xFF000000u + p[0] * 65536u + p[1] * 256u + p[2];
            else dst[x] = p[3] * 0x1000000u + p[0] * 65536u + p[1] * 256u + p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    Memory_Free(row);
    *width = w;
    *height = h;
    return out;
}
