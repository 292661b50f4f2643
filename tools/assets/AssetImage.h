// An RGBA image of the asset tool: pixels row by row, each a u32 holding
// red in the low byte, then green, blue and alpha (the byte order of a PNG
// row on a little-endian machine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AssetImage {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    AssetImage() = default;
    AssetImage(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    uint32_t& At(int32_t x, int32_t y) { return pixels[size_t(y) * width + x]; }
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    // Copies `from` with its top-left corner at (x, y); the caller keeps it inside.
    void Blit(const AssetImage& from, int32_t x, int32_t y);
};

constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}

// PNG encoding and decoding (libpng). Encoding is deterministic: no time or
// text chunks, so an unchanged image gives unchanged bytes.
std::vector<uint8_t> Image_EncodePng(const AssetImage& image);
// False when the bytes are not a PNG image libpng can read.
bool Image_DecodePng(const uint8_t* bytes, size_t size, AssetImage& out);
