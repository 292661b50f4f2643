#include "gfx/Bitmap.h"

#include <cstring>

#include "core/Memory.h"
#include "core/Stream.h"

namespace {

constexpr int kPixelOffset = 52;

uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

int PitchOf(int format, int width) {
    switch (format) {
        case 1: return width / 8;
        case 2: return width / 2;
        case 3: return width;
        case 4:
        case 5: return width * 2;
        case 6: return width * 3;
        default: return width * 4;
    }
}

// A 32-bit block made in memory: header with the pixel offset and the sizes.
uint8_t* NewBlock(int width, int height, uint32_t* size) {
    *size = kPixelOffset + static_cast<uint32_t>(width) * height * 4u;
    auto* b = static_cast<uint8_t*>(MEMORY_ALLOC(*size, true));
    WriteU32(b + 0, *size + 2);
    WriteU32(b + 8, kPixelOffset);
    WriteU32(b + 12, 40);
    WriteU32(b + 16, static_cast<uint32_t>(width));
    WriteU32(b + 20, static_cast<uint32_t>(height));
    b[24] = 1;
    b[26] = 32;
    return b;
}

}  // namespace

int TBitmap_FormatOfBits(int bits) {
    switch (bits) {
        case 1: return 1;
        case 4: return 2;
        case 8: return 3;
        case 15: return 4;
        case 16: return 5;
        case 24: return 6;
        default: return 7;
    }
}

TBitmap* TBitmap::Create() { return new TBitmap(); }

TBitmap::~TBitmap() { FreeImage(); }

void TBitmap::UpdatePitch() { pitch = PitchOf(format, width); }
void TBitmap::SetWidth(int w) {
    width = w;
    UpdatePitch();
}
void TBitmap::SetHeight(int h) {
    height = h;
    UpdatePitch();
}
void TBitmap::SetFormat(int f) {
    format = f;
    UpdatePitch();
}

void TBitmap::FreeImage() {
    if (image) Memory_Free(image);
    image = nullptr;
    pixels = nullptr;
    imageSize = 0;
}

void* TBitmap::Lock(int row, void** rowAddress, int* outPitch) {
    if (!image) {
        if (width < 0 || height < 0 || pitch < 0) return nullptr;
        imageSize = kPixelOffset + pitch * height;
        image = static_cast<uint8_t*>(MEMORY_ALLOC(imageSize, true));
        WriteU32(image + 8, kPixelOffset);
        pixels = image + kPixelOffset;
    }
    if (rowAddress) *rowAddress = pixels + static_cast<size_t>(row) * pitch;
    if (outPitch) *outPitch = pitch;
    return pixels;
}

void TBitmap::AttachImage(uint8_t* block, int size) {
    FreeImage();
    image = block;
    imageSize = size;
    pixels = block + ReadU32(block + 8);
    width = static_cast<int32_t>(ReadU32(block + 16));
    height = static_cast<int32_t>(ReadU32(block + 20));
    format = 7;
    pitch = width * 4;
}

void TBitmap::Assign(IBitmap* other) {
    FreeImage();
    auto* o = static_cast<TBitmap*>(other);
    width = o->width;
    height = o->height;
    if (o->image) {
        image = static_cast<uint8_t*>(MEMORY_ALLOC(o->imageSize, false));
        std::memcpy(image, o->image, static_cast<size_t>(o->imageSize));
        imageSize = o->imageSize;
        pixels = image + (o->pixels - o->image);
        format = o->format;
        pitch = o->pitch;
        if (ReadU32(image + 12) == 40) format = TBitmap_FormatOfBits(image[26] | image[27] << 8);
        UpdatePitch();
    } else {
        format = o->format;
        UpdatePitch();
    }
}

void TBitmap::LoadFromStream(CStream* stream) {
    FreeImage();
    int32_t left = Stream_GetSize(stream) - Stream_GetPosition(stream);
    if (left <= 0) return;
    uint8_t sig[2];
    if (left < 2 || Stream_ReadBytes(stream, sig, 2) != 2 || sig[0] != 'B' || sig[1] != 'M') return;
    left -= 2;
    if (left < kPixelOffset) return;
    auto* block = static_cast<uint8_t*>(MEMORY_ALLOC(left, false));
    Stream_ReadBytes(stream, block, left);
    int32_t w = static_cast<int32_t>(ReadU32(block + 16)), h = static_cast<int32_t>(ReadU32(block + 20));
    int bits = block[26] | block[27] << 8;
    uint32_t fileOffset = ReadU32(block + 8);
    bool bottomUp = h > 0;
    if (h < 0) h = -h;
    int f = TBitmap_FormatOfBits(bits);
    uint64_t rowBits = static_cast<uint64_t>(w) * (bits ? bits : 32);
    uint64_t stored = ((rowBits + 31) / 32) * 4;  // rows padded to 4 bytes
    // Everything the rows need must lie inside the block.
    if (w <= 0 || h <= 0 || w > 65536 || h > 65536 || fileOffset < 2 + kPixelOffset ||
        fileOffset - 2 + stored * static_cast<uint64_t>(h) > static_cast<uint64_t>(left) ||
        ReadU32(block + 28) != 0) {
        Memory_Free(block);
        return;
    }
    width = w;
    height = h;
    format = f;
    UpdatePitch();
    const uint8_t* src = block + (fileOffset - 2);
    if (format == 3) {
        // Expand through the palette that follows the 40-byte header.
        uint32_t size;
        uint8_t* out = NewBlock(w, h, &size);
        uint32_t colours = (fileOffset - 2 - 52) / 4;
        const uint8_t* pal = block + 52;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = src + static_cast<size_t>(bottomUp ? h - 1 - y : y) * stored;
            auto* dst = reinterpret_cast<uint32_t*>(out + kPixelOffset) + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                uint32_t i = row[x];
                uint32_t c = i < colours ? 0xFF000000u + pal[i * 4 + 2] * 65536u + pal[i * 4 + 1] * 256u + pal[i * 4]
                                         : 0xFF000000u;
                dst[x] = c;
            }
        }
        Memory_Free(block);
        image = out;
        imageSize = static_cast<int32_t>(size);
        pixels = out + kPixelOffset;
        format = 7;
        UpdatePitch();
        return;
    }
    // Turn the padded rows top-down in place at the pixel offset.
    uint8_t* dst = block + (fileOffset - 2);
    size_t rowBytes = static_cast<size_t>(pitch);
    auto* tmp = static_cast<uint8_t*>(MEMORY_ALLOC(rowBytes * h, false));
    for (int y = 0; y < h; ++y)
        std::memcpy(tmp + y * rowBytes, src + static_cast<size_t>(bottomUp ? h - 1 - y : y) * stored, rowBytes);
    std::memcpy(dst, tmp, rowBytes * h);
    Memory_Free(tmp);
    image = block;
    imageSize = left;
    pixels = dst;
}

BitmapLoader* BitmapLoader::Create(const void* pixels, int width, int height) {
    auto* l = new BitmapLoader();
    uint32_t size;
    l->image = NewBlock(width, height, &size);
    l->imageSize = static_cast<int32_t>(size);
    if (pixels) std::memcpy(l->image + kPixelOffset, pixels, static_cast<size_t>(width) * height * 4);
    return l;
}

BitmapLoader::~BitmapLoader() {
    if (image) Memory_Free(image);
}

TBitmap* BitmapLoader::CreateFrameBitmap(int index) {
    if (index < 0 || index >= frameCount || !image) return nullptr;
    auto* copy = static_cast<uint8_t*>(MEMORY_ALLOC(imageSize, false));
    std::memcpy(copy, image, static_cast<size_t>(imageSize));
    TBitmap* b = TBitmap::Create();
    b->AttachImage(copy, imageSize);
    return b;
}
