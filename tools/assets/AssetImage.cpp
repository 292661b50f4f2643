#include "assets/AssetImage.h"

#include "spritemaps/PngEncode.h"

#include <png.h>

#include <cstring>

void AssetImage::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i)
            if (i >= 0 && j >= 0 && i < width && j < height) At(i, j) = colour;
}

void AssetImage::Blit(const AssetImage& from, int32_t x, int32_t y) {
    for (int32_t j = 0; j < from.height; ++j)
        std::memcpy(&At(x, y + j), &from.pixels[size_t(j) * from.width], size_t(from.width) * 4);
}

namespace {
struct Source {
    const uint8_t* bytes;
    size_t size, at;
};

void Take(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (length > s->size - s->at) png_error(png, "truncated");
    std::memcpy(data, s->bytes + s->at, length);
    s->at += length;
}
}  // namespace

std::vector<uint8_t> Image_EncodePng(const AssetImage& image) {
    return Png_EncodeRgba(image.width, image.height, reinterpret_cast<const uint8_t*>(image.pixels.data()));
}

bool Image_DecodePng(const uint8_t* bytes, size_t size, AssetImage& out) {
    if (size < 8 || png_sig_cmp(bytes, 0, 8)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Source source{bytes, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, Take);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "size");
    out = AssetImage(static_cast<int32_t>(w), static_cast<int32_t>(h));
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, reinterpret_cast<png_bytep>(&out.At(0, y)), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
