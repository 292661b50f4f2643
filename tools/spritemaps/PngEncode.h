// PNG files for the builder's texture pages and the sprite previews.
#pragma once

#include <cstdint>
#include <vector>

// Encodes width x height RGBA pixels (rows from the top). The same pixels
// always give the same bytes: no time or text chunks are written.
std::vector<uint8_t> Png_EncodeRgba(int width, int height, const uint8_t* rgba);
