#include "gfx/PngWrite.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"

namespace {

struct MemoryFile {
    uint8_t* bytes;
    uint32_t size, capacity;
    bool failed;
};

void PngWrite_Callback(png_structp png, png_bytep data, png_size_t length) {
    auto* f = static_cast<MemoryFile*>(png_get_io_ptr(png));
    if (!f) return;
    if (f->size + length > f->capacity) {
        uint32_t cap = f->capacity ? f->capacity : 4096;
        while (cap < f->size + length) cap *= 2;
        f->bytes = static_cast<uint8_t*>(MEMORY_REALLOC(f->bytes, cap));
        f->capacity = cap;
    }
    std::memcpy(f->bytes + f->size, data, length);
    f->size += static_cast<uint32_t>(length);
}

void PngFlush_Callback(png_structp) {}

void ErrorToJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Each stage under its own error return, as libpng asks.
bool Stage(png_structp png, const char* failure, void (*body)(png_structp, png_infop, void*), png_infop info,
           void* arg) {
    if (setjmp(png_jmpbuf(png))) {
        g_DebugConsole->Output("%s", failure);
        return false;
    }
    body(png, info, arg);
    return true;
}

struct Image {
    const uint8_t* pixels;
    int width, height;
    png_bytep* rows;
    MemoryFile* file;
};

}  // namespace

uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, uint32_t* size) {
    if (!pixels || width < 1 || height < 1) return nullptr;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorToJump, nullptr);
    if (!png) {
        g_DebugConsole->Output("[write_png_file] png_create_write_struct failed\n");
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        g_DebugConsole->Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return nullptr;
    }
    MemoryFile file{nullptr, 0, 0, false};
    Image img{pixels, width, height, nullptr, &file};
    img.rows = static_cast<png_bytep*>(MEMORY_ALLOC(sizeof(png_bytep) * height, false));
    for (int i = 0; i < height; ++i) img.rows[i] = const_cast<png_bytep>(pixels + static_cast<size_t>(i) * width * 4);
    bool ok = Stage(png, "[write_png_file] Error during init_io\n",
                    [](png_structp p, png_infop, void* a) {
                        png_set_write_fn(p, static_cast<Image*>(a)->file, PngWrite_Callback, PngFlush_Callback);
                    },
                    info, &img) &&
              Stage(png, "[write_png_file] Error during writing header\n",
                    [](png_structp p, png_infop i, void* a) {
                        auto* im = static_cast<Image*>(a);
                        png_set_IHDR(p, i, static_cast<png_uint_32>(im->width), static_cast<png_uint_32>(im->height), 8,
                                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                                     PNG_FILTER_TYPE_DEFAULT);
                        png_write_info(p, i);
                    },
                    info, &img) &&
              Stage(png, "[write_png_file] Error during writing bytes",
                    [](png_structp p, png_infop, void* a) { png_write_image(p, static_cast<Image*>(a)->rows); }, info,
                    &img) &&
              Stage(png, "[write_png_file] Error during end of write",
                    [](png_structp p, png_infop, void*) { png_write_end(p, nullptr); }, info, &img);
    Memory_Free(img.rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        if (file.bytes) Memory_Free(file.bytes);
        return nullptr;
    }
    *size = file.size;
    return file.bytes;
}

bool (*PngWrite_StoreFile)(const char* fileName, const uint8_t* bytes, size_t size) = nullptr;

bool write_png_file(const char* fileName, const uint8_t* pixels, int width, int height) {
    if (!fileName || !PngWrite_StoreFile) return false;
    uint32_t size = 0;
    uint8_t* bytes = PNG_Encode(pixels, width, height, &size);
    if (!bytes) return false;
    bool ok = PngWrite_StoreFile(fileName, bytes, size);
    Memory_Free(bytes);
    return ok;
}
