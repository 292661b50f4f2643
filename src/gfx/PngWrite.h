// PNG writing: 32-bit pixels (bytes taken as red, green, blue, alpha) to a
// PNG file in the save area.
#pragma once

#include <cstddef>
#include <cstdint>

bool write_png_file(const char* fileName, const uint8_t* pixels, int width, int height);

// Encodes into a new memory-manager block (*size bytes); null on failure.
uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, uint32_t* size);

// Where the file's bytes go. The save area of the file layer installs its
// own; the default writes the named file, creating its folders.
extern bool (*PngWrite_StoreFile)(const char* fileName, const uint8_t* bytes, size_t size);
