#include <gtest/gtest.h>

#include <atomic>
#if defined(MARROWEN_SANITIZE)
#include <sanitizer/allocator_interface.h>
#endif

#include <cstdio>
#include <cstring>
#include <vector>
// jpeglib.h needs size_t and FILE first.
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include "core/Memory.h"
#include "gfx/ImageDecode.h"
#include "gfx/PngWrite.h"

namespace {

// PNG bytes written with libpng's simplified API.
std::vector<uint8_t> EncodePng(int w, int h, png_uint_32 format, const void* pixels, const png_color* palette = nullptr,
                               int paletteCount = 0, const uint8_t* alpha = nullptr) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = format;
    std::vector<uint8_t> cmap;
    if (palette) {
        img.colormap_entries = static_cast<png_uint_32>(paletteCount);
        for (int i = 0; i < paletteCount; ++i) {
            cmap.push_back(palette[i].red);
            cmap.push_back(palette[i].green);
            cmap.push_back(palette[i].blue);
            if (alpha) cmap.push_back(alpha[i]);
        }
    }
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, pixels, 0, palette ? cmap.data() : nullptr);
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels, 0, palette ? cmap.data() : nullptr));
    out.resize(size);
    return out;
}

TEST(ImageDecode, PngColourTypesBecomeBlueGreenRedAlpha) {
    const uint8_t rgb[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    std::vector<uint8_t> png = EncodePng(2, 1, PNG_FORMAT_RGB, rgb);
    int w, h;
    auto* px = reinterpret_cast<uint32_t*>(Texture_DecodePNG(png.data(), static_cast<uint32_t>(png.size()), &w, &h, false));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(px[0], 0xFF102030u);
    EXPECT_EQ(px[1], 0xFF405060u);
    Texture_FreeDecodedPNG();

    const uint8_t grey[1] = {0x80};
    png = EncodePng(1, 1, PNG_FORMAT_GRAY, grey);
    px = reinterpret_cast<uint32_t*>(Texture_DecodePNG(png.data(), static_cast<uint32_t>(png.size()), &w, &h, false));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0xFF808080u);
    Texture_FreeDecodedPNG();

    png_color pal[2] = {{255, 0, 0}, {0, 0, 255}};
    const uint8_t idx[2] = {0, 1};
    const uint8_t alphas[2] = {0x40, 0xFF};
    png = EncodePng(2, 1, PNG_FORMAT_RGBA_COLORMAP, idx, pal, 2, alphas);
    px = reinterpret_cast<uint32_t*>(Texture_DecodePNG(png.data(), static_cast<uint32_t>(png.size()), &w, &h, false));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0x40FF0000u);
    EXPECT_EQ(px[1], 0xFF0000FFu);
    Texture_FreeDecodedPNG();
    png = EncodePng(2, 1, PNG_FORMAT_RGB_COLORMAP, idx, pal, 2);
    px = reinterpret_cast<uint32_t*>(Texture_DecodePNG(png.data(), static_cast<uint32_t>(png.size()), &w, &h, false));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    Texture_FreeDecodedPNG();
}

TEST(ImageDecode, PngScaleHalvesUntilASideIsBelowTwo) {
    std::vector<uint8_t> rgba(5 * 3 * 4, 0xFF);
    std::vector<uint8_t> png = EncodePng(5, 3, PNG_FORMAT_RGBA, rgba.data());
    Texture_GlobalScale = 4;
    int w, h;
    ASSERT_NE(Texture_DecodePNG(png.data(), static_cast<uint32_t>(png.size()), &w, &h, true), nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // With a decode cached the size query answers the cached image and frees it.
    ASSERT_TRUE(Texture_GetPNGSize(nullptr, 0, &w, &h, false));
    EXPECT_EQ(w, 2);
    ASSERT_TRUE(Texture_GetPNGSize(png.data(), static_cast<uint32_t>(png.size()), &w, &h, true));
    EXPECT_EQ(w, 1);  // 5 / 4
    Texture_GlobalScale = 1;
    uint32_t quad[4] = {0xFF000000, 0xFF000004, 0xFF000008, 0xFF00000C};
    Bitmap_HalveARGB(quad, 2, 2);
    EXPECT_EQ(quad[0], 0xFF000006u);
}

TEST(ImageDecode, BadPngDataFailsCleanly) {
    std::vector<uint8_t> rgba(16 * 16 * 4, 0x7F);
    std::vector<uint8_t> png = EncodePng(16, 16, PNG_FORMAT_RGBA, rgba.data());
    int w, h;
    for (size_t cut : {size_t{0}, size_t{7}, size_t{20}, size_t{40}, png.size() - 20}) {
        EXPECT_EQ(Texture_DecodePNG(png.data(), static_cast<uint32_t>(cut), &w, &h, false), nullptr) << cut;
        EXPECT_EQ(w, -1);
        Texture_FreeDecodedPNG();
    }
    std::vector<uint8_t> huge = png;
    huge[16] = 0x7F;  // width 0x7F000010
    EXPECT_EQ(Texture_DecodePNG(huge.data(), static_cast<uint32_t>(huge.size()), &w, &h, false), nullptr);
    EXPECT_FALSE(Texture_GetPNGSize(huge.data(), static_cast<uint32_t>(huge.size()), &w, &h, false));
}

TEST(ImageDecode, PngWritingRoundTrips) {
    const uint8_t red[4] = {0xFF, 0x00, 0x00, 0xFF};
    uint32_t size = 0;
    uint8_t* bytes = PNG_Encode(red, 1, 1, &size);
    ASSERT_NE(bytes, nullptr);
    int w, h;
    auto* px = reinterpret_cast<uint32_t*>(Texture_DecodePNG(bytes, size, &w, &h, false));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0xFFFF0000u);  // an opaque red pixel
    Texture_FreeDecodedPNG();
    Memory_Free(bytes);

    // The file's bytes go where the file layer says, and nowhere without it.
    auto* store = PngWrite_StoreFile;
    PngWrite_StoreFile = nullptr;
    EXPECT_FALSE(write_png_file("shot.png", red, 1, 1));
    static std::string s_Name;
    static size_t s_Size;
    PngWrite_StoreFile = [](const char* name, const uint8_t*, size_t size) {
        s_Name = name;
        s_Size = size;
        return true;
    };
    ASSERT_TRUE(write_png_file("shot.png", red, 1, 1));
    EXPECT_EQ(s_Name, "shot.png");
    EXPECT_GT(s_Size, 8u);
    EXPECT_FALSE(write_png_file("shot.png", nullptr, 1, 1));
    PngWrite_StoreFile = store;
}

std::vector<uint8_t> EncodeJpeg(int w, int h, int comps, const uint8_t* pixels, bool progressive = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = comps;
    c.in_color_space = comps == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + y * w * comps);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> v(out, out + size);
    free(out);
    return v;
}

TEST(ImageDecode, JpegGreyAndTruncated) {
    std::vector<uint8_t> grey(8 * 8, 0x80);
    std::vector<uint8_t> jpg = EncodeJpeg(8, 8, 1, grey.data());
    int w, h;
    uint32_t* px = JPEG_Decode(jpg.data(), static_cast<uint32_t>(jpg.size()), &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(px[0], 0xFF808080u);
    Memory_Free(px);
    // Cut short or corrupt: null, never an exit or a read past the data.
    EXPECT_EQ(JPEG_Decode(jpg.data(), 10, &w, &h), nullptr);
    std::vector<uint8_t> bad = jpg;
    for (size_t i = 20; i < bad.size(); i += 7) bad[i] ^= 0x5A;
    uint32_t* maybe = JPEG_Decode(bad.data(), static_cast<uint32_t>(bad.size()), &w, &h);
    if (maybe) Memory_Free(maybe);
    px = JPEG_Decode(jpg.data(), static_cast<uint32_t>(jpg.size() / 2), &w, &h);
    if (px) Memory_Free(px);
}

#if defined(MARROWEN_SANITIZE)
// Bytes allocated while counting is on, seen through the sanitizer's hooks.
std::atomic<bool> s_Counting{false};
std::atomic<uint64_t> s_Allocated{0};
void CountAllocation(const volatile void*, size_t size) {
    if (s_Counting) s_Allocated += size;
}
void IgnoreFree(const volatile void*) {}
bool HookAllocations() {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
    return hooked;
}
#endif

// A progressive image keeps the coefficients of the whole image: a small
// file whose header claims a huge size is refused from the header, before
// libjpeg sets out to allocate gigabytes for it.
TEST(ImageDecode, JpegClaimingAHugeSizeIsRefusedFromItsHeader) {
    std::vector<uint8_t> grey(8 * 8, 0x80);
    const std::vector<uint8_t> jpg = EncodeJpeg(8, 8, 1, grey.data(), true);
    size_t sof = 0;
    for (size_t i = 0; i + 8 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC2) sof = i;
    ASSERT_NE(sof, 0u);
    int w, h;
    uint32_t* px = JPEG_Decode(jpg.data(), static_cast<uint32_t>(jpg.size()), &w, &h);
    ASSERT_NE(px, nullptr);
    Memory_Free(px);
    for (uint16_t side : {20000, 60000, 8193}) {
        std::vector<uint8_t> huge = jpg;
        // SOF2: marker, length, precision, then height and width big-endian.
        huge[sof + 5] = huge[sof + 7] = uint8_t(side >> 8);
        huge[sof + 6] = huge[sof + 8] = uint8_t(side);
        EXPECT_EQ(JPEG_Decode(huge.data(), static_cast<uint32_t>(huge.size()), &w, &h), nullptr) << side;
    }
#if defined(MARROWEN_SANITIZE)
    ASSERT_TRUE(HookAllocations());
    std::vector<uint8_t> huge = jpg;
    huge[sof + 5] = huge[sof + 7] = uint8_t(20000 >> 8);
    huge[sof + 6] = huge[sof + 8] = uint8_t(20000 & 0xFF);
    s_Allocated = 0;
    s_Counting = true;
    EXPECT_EQ(JPEG_Decode(huge.data(), static_cast<uint32_t>(huge.size()), &w, &h), nullptr);
    s_Counting = false;
    EXPECT_LT(s_Allocated.load(), uint64_t(16) << 20);
#endif
}

struct GifBuffer {
    std::vector<uint8_t> bytes;
};

int GifWrite(GifFileType* f, const GifByteType* data, int n) {
    static_cast<GifBuffer*>(f->UserData)->bytes.insert(static_cast<GifBuffer*>(f->UserData)->bytes.end(), data, data + n);
    return n;
}

std::vector<uint8_t> EncodeGif(bool transparentBit, int imageWidth) {
    GifBuffer buf;
    int err = 0;
    GifFileType* g = EGifOpen(&buf, GifWrite, &err);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(g, 2, 1, 8, 0, map);
    // Graphics control: flags, delay (2 bytes), transparent index 1.
    GifByteType gce[4] = {static_cast<GifByteType>(transparentBit ? 1 : 0), 0, 0, 1};
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    EGifPutImageDesc(g, 0, 0, imageWidth, 1, false, nullptr);
    GifPixelType line[2] = {0, 1};
    EGifPutLine(g, line, imageWidth);
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return buf.bytes;
}

TEST(ImageDecode, GifTransparencyNeedsItsBit) {
    int w, h;
    std::vector<uint8_t> gif = EncodeGif(true, 2);
    uint32_t* px = GIF_Decode(gif.data(), static_cast<uint32_t>(gif.size()), &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0x000000FFu);
    Memory_Free(px);
    gif = EncodeGif(false, 2);
    px = GIF_Decode(gif.data(), static_cast<uint32_t>(gif.size()), &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[1], 0xFF0000FFu);
    Memory_Free(px);
    // A later frame that claims 40000 x 40000 pixels (giflib itself refuses
    // only what passes INT_MAX): refused from its descriptor, before giflib
    // allocates the 1.6 GB it claims.
    std::vector<uint8_t> huge = EncodeGif(false, 2);
    ASSERT_EQ(huge.back(), 0x3B);
    huge.pop_back();
    for (uint8_t b : {0x2C, 0, 0, 0, 0, 0x40, 0x9C, 0x40, 0x9C, 0, 2, 2, 0x4C, 0x01, 0, 0x3B}) huge.push_back(b);
#if defined(MARROWEN_SANITIZE)
    ASSERT_TRUE(HookAllocations());
    s_Allocated = 0;
    s_Counting = true;
#endif
    EXPECT_EQ(GIF_Decode(huge.data(), static_cast<uint32_t>(huge.size()), &w, &h), nullptr);
#if defined(MARROWEN_SANITIZE)
    s_Counting = false;
    EXPECT_LT(s_Allocated.load(), uint64_t(16) << 20);
#endif
    gif = EncodeGif(true, 1);  // the first image does not cover the screen
    EXPECT_EQ(GIF_Decode(gif.data(), static_cast<uint32_t>(gif.size()), &w, &h), nullptr);
    EXPECT_EQ(GIF_Decode(gif.data(), 6, &w, &h), nullptr);
    EXPECT_EQ(Image_Decode(reinterpret_cast<const uint8_t*>("nothing"), 7, &w, &h), nullptr);
}

}  // namespace
