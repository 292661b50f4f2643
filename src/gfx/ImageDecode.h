// Encoded images in memory to 32-bit pixels: width x height words, rows top
// first, bytes blue, green, red, alpha in memory (0xAARRGGBB words).
#pragma once

#include <cstdint>

// The global texture scale (1, 2, 4, ...), set by texture_global_scale.
extern int Texture_GlobalScale;

// PNG through one cached decode: the pixels stay owned by the cache until
// Texture_FreeDecodedPNG. Null with width and height -1 on failure.
uint8_t* Texture_DecodePNG(const uint8_t* data, uint32_t size, int* width, int* height, bool useScale);
void Texture_FreeDecodedPNG();
bool Texture_GetPNGSize(const uint8_t* data, uint32_t size, int* width, int* height, bool useScale);

// New pixel arrays from the memory manager (the caller frees them), or null.
uint32_t* JPEG_Decode(const uint8_t* data, uint32_t size, int* width, int* height);
uint32_t* GIF_Decode(const uint8_t* data, uint32_t size, int* width, int* height);

// Halves 32-bit pixels in place into w/2 x h/2 (per-channel mean of 2 x 2).
void Bitmap_HalveARGB(uint32_t* pixels, int w, int h);

// Decoded pixels of any of the three formats, a new memory-manager array;
// null when the bytes are none of them or fail to decode.
uint32_t* Image_Decode(const uint8_t* data, uint32_t size, int* width, int* height);

// Largest decoded image accepted, in pixels: bounds what a corrupt header
// can make the decoders allocate.
constexpr uint64_t IMAGE_MAX_PIXELS = 8192ull * 8192ull;
constexpr int IMAGE_MAX_SIDE = 16384;
// The memory libjpeg may take for one decode: room for the coefficients of a
// progressive image of IMAGE_MAX_PIXELS in four components, two bytes each.
constexpr long JPEG_MAX_MEMORY = static_cast<long>(IMAGE_MAX_PIXELS * 4 * 2 + (16 << 20));
