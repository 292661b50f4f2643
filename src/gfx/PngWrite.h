// PNG writing: 32-bit pixels (bytes taken as red, green, blue, alpha) to a
// PNG file in the save area.
#pragma once

#include <cstddef>
#include <cstdint>

bool write_png_file(const char* fileName, const uint8_t* pixels, int width, int height);

// Encodes into a new memory-manager block (*size bytes); null on failure.
uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, uint32_t* size);

// Where the file's bytes go: the file layer installs its save-area writer
// (File_StoreImage), which maps the name into the save area and writes the
// file whole, as every file built-in does. Until then nothing is written and
// write_png_file answers false.
extern bool (*PngWrite_StoreFile)(const char* fileName, const uint8_t* bytes, size_t size);
