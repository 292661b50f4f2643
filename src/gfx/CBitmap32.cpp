#include "gfx/CBitmap32.h"

#include <cmath>
#include <cstring>

#include "core/Memory.h"
#include "gfx/Bitmap.h"

#define BITMAP32_ALLOC(size) Memory_Alloc((size), "Files/Graphics/Graphics_Bitmap32", __LINE__, false)

CBitmap32::~CBitmap32() { Free(); }

void CBitmap32::Free() {
    if (pixels) Memory_Free(pixels);
    pixels = nullptr;
}

void CBitmap32::Allocate(int w, int h) {
    Free();
    width = w;
    height = h;
    byteSize = w * h * 4;
    pixels = byteSize > 0 ? static_cast<uint32_t*>(BITMAP32_ALLOC(static_cast<uint32_t>(byteSize))) : nullptr;
    valid = pixels != nullptr;
}

CBitmap32* CBitmap32::ConstructCopy(const CBitmap32* other) {
    auto* b = new CBitmap32();
    if (other) b->Assign(other);
    return b;
}

void CBitmap32::Assign(const CBitmap32* other) {
    Free();
    valid = other->valid;
    width = other->width;
    height = other->height;
    byteSize = other->byteSize;
    if (other->valid && other->pixels && byteSize > 0) {
        pixels = static_cast<uint32_t*>(BITMAP32_ALLOC(static_cast<uint32_t>(byteSize)));
        std::memcpy(pixels, other->pixels, static_cast<size_t>(byteSize));
    } else {
        valid = 0;
    }
}

CBitmap32* CBitmap32::ConstructPart(const CBitmap32* other, int left, int top, int w, int h) {
    auto* b = new CBitmap32();
    if (!other || !other->valid || left < 0 || top < 0 || w < 1 || h < 1 || left + w > other->width ||
        top + h > other->height)
        return b;
    b->Allocate(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(b->pixels + static_cast<size_t>(y) * w, other->pixels + static_cast<size_t>(top + y) * other->width + left,
                    static_cast<size_t>(w) * 4);
    return b;
}

CBitmap32* CBitmap32::ConstructFilled(int w, int h, uint32_t colour) {
    auto* b = new CBitmap32();
    b->Allocate(w < 1 ? 1 : w, h < 1 ? 1 : h);
    uint32_t c = 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int i = 0; i < b->width * b->height; ++i) b->pixels[i] = c;
    return b;
}

CBitmap32* CBitmap32::ConstructGradient(int w, int h, uint32_t c1, uint32_t c2, int kind) {
    int W = w < 1 ? 1 : w, H = h < 1 ? 1 : h;
    TBitmap* t = TBitmap::Create();
    t->SetWidth(W);
    t->SetHeight(H);
    t->SetFormat(6);
    uint8_t* rows = static_cast<uint8_t*>(t->Lock(0, nullptr, nullptr));
    auto put = [&](int x, int y, double f) {
        uint8_t* p = rows + static_cast<size_t>(y) * t->pitch + static_cast<size_t>(x) * 3;
        for (int ch = 0; ch < 3; ++ch) {
            double a = (c1 >> (8 * ch)) & 255, b = (c2 >> (8 * ch)) & 255;
            int v = static_cast<int>(std::lround(a * (1 - f) + b * f));
            // 24-bit rows are blue, green, red; draw colours red first.
            p[2 - ch] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    };
    double f = (w < h ? w : h) / 2.0;
    if (kind >= 0 && kind <= 5) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double t0 = 0;
                switch (kind) {
                    case 0: t0 = static_cast<double>(x) / w; break;
                    case 1: t0 = static_cast<double>(y) / h; break;
                    case 2: {
                        int dx = x < w - 1 - x ? x : w - 1 - x, dy = y < h - 1 - y ? y : h - 1 - y;
                        t0 = f > 0 ? (dx < dy ? dx : dy) / f : 0;
                        break;
                    }
                    case 3: t0 = 0; break;
                    case 4: t0 = (x < w - 1 - x ? x : w - 1 - x) / (w / 2.0); break;
                    case 5: t0 = (y < h - 1 - y ? y : h - 1 - y) / (h / 2.0); break;
                }
                put(x, y, t0);
            }
        if (kind == 3) {
            for (int i = 0; i < f; ++i) {
                double rx = (w - 2.0 * i) / 2, ry = (h - 2.0 * i) / 2;
                if (rx <= 0 || ry <= 0) break;
                for (int y = i; y <= h - 1 - i; ++y)
                    for (int x = i; x <= w - 1 - i; ++x) {
                        double ex = (x - w / 2.0) / rx, ey = (y - h / 2.0) / ry;
                        if (ex * ex + ey * ey <= 1) put(x, y, i / f);
                    }
            }
        }
    }
    CBitmap32* b = ConstructOpaque(t, false, false);
    delete t;
    return b;
}

CBitmap32* CBitmap32::ConstructOpaque(TBitmap* bitmap, bool removeBack, bool smooth) {
    auto* b = new CBitmap32();
    if (!bitmap || (bitmap->format != 6 && bitmap->format != 7) || bitmap->width < 1 || bitmap->height < 1) return b;
    const uint8_t* rows = static_cast<const uint8_t*>(bitmap->Lock(0, nullptr, nullptr));
    b->Allocate(bitmap->width, bitmap->height);
    int bpp = bitmap->format == 6 ? 3 : 4;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x) {
            const uint8_t* p = rows + static_cast<size_t>(y) * bitmap->pitch + static_cast<size_t>(x) * bpp;
            b->pixels[static_cast<size_t>(y) * b->width + x] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
        }
    b->Passes(removeBack, smooth);
    return b;
}

CBitmap32* CBitmap32::ConstructFromARGB(TBitmap* bitmap, bool removeBack, bool smooth) {
    auto* b = new CBitmap32();
    if (!bitmap || bitmap->format != 7 || bitmap->width < 1 || bitmap->height < 1) return b;
    const uint8_t* rows = static_cast<const uint8_t*>(bitmap->Lock(0, nullptr, nullptr));
    b->Allocate(bitmap->width, bitmap->height);
    for (int y = 0; y < b->height; ++y)
        std::memcpy(b->pixels + static_cast<size_t>(y) * b->width, rows + static_cast<size_t>(y) * bitmap->pitch,
                    static_cast<size_t>(b->width) * 4);
    b->Passes(removeBack, smooth);
    return b;
}

CBitmap32* CBitmap32::ConstructFromBitmap(TBitmap* bitmap, bool removeBack, bool smooth) {
    if (!bitmap || bitmap->format == 6 || bitmap->format == 7) return ConstructOpaque(bitmap, removeBack, smooth);
    TBitmap* tmp = TBitmap::Create();
    tmp->Assign(bitmap);
    CBitmap32* b = ConstructOpaque(tmp, removeBack, smooth);
    delete tmp;
    return b;
}

CBitmap32* CBitmap32::ConstructFromTBitmap(TBitmap* bitmap, bool removeBack, bool smooth, bool keepAlpha) {
    return keepAlpha ? ConstructFromARGB(bitmap, removeBack, smooth) : ConstructFromBitmap(bitmap, removeBack, smooth);
}

void CBitmap32::Passes(bool removeBack, bool smooth) {
    if (!valid || !removeBack) return;
    RemoveBackground();
    if (smooth) SmoothEdges();
}

uint32_t* CBitmap32::GetData(int32_t* size) const {
    if (size) *size = byteSize;
    return pixels;
}

void CBitmap32::RemoveBackground() {
    if (!valid) return;
    uint32_t key = pixels[static_cast<size_t>(width) * (height - 1)] & 0xFFFFFF;
    for (int i = 0; i < width * height; ++i)
        if ((pixels[i] & 0xFFFFFF) == key) pixels[i] &= 0xFFFFFF;
    BleedColour();
}

void CBitmap32::BleedColour() {
    if (!valid) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y) * width + x];
            if (p >> 24) continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
                uint32_t q = pixels[static_cast<size_t>(ny[k]) * width + nx[k]];
                if (q >> 24) {
                    p = q & 0xFFFFFF;
                    break;
                }
            }
        }
}

void CBitmap32::SmoothEdges() {
    if (!valid) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<size_t>(y) * width + x] >> 24) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= width || qy >= height) continue;
                    uint32_t& q = pixels[static_cast<size_t>(qy) * width + qx];
                    uint32_t a = q >> 24;
                    if (a >= 32) q = (q & 0xFFFFFF) | (a - 32) << 24;
                }
        }
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* other) {
    if (!valid || !other || !other->valid) return;
    int w = width < other->width ? width : other->width, h = height < other->height ? height : other->height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t o = other->pixels[static_cast<size_t>(y) * other->width + x];
            uint32_t mean = (((o >> 16) & 255) + ((o >> 8) & 255) + (o & 255)) / 3;
            uint32_t& p = pixels[static_cast<size_t>(y) * width + x];
            uint32_t a = p >> 24;
            p = (p & 0xFFFFFF) | (a < mean ? a : mean) << 24;
        }
}

void CBitmap32::Resize(int w, int h) {
    if (!valid || (w == width && h == height) || w < 1 || h < 1) return;
    auto* n = static_cast<uint32_t*>(BITMAP32_ALLOC(static_cast<uint32_t>(w) * h * 4u));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n[static_cast<size_t>(y) * w + x] = pixels[static_cast<size_t>(y * height / h) * width + x * width / w];
    Memory_Free(pixels);
    pixels = n;
    width = w;
    height = h;
    byteSize = w * h * 4;
}

OpaqueBounds* CBitmap32::GetOpaqueBounds() const {
    auto* r = static_cast<OpaqueBounds*>(MEMORY_ALLOC(sizeof(OpaqueBounds), true));
    if (!valid || width < 1 || height < 1) return r;
    *r = {width - 1, height - 1, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<size_t>(y) * width + x] >> 24) {
                if (x < r->left) r->left = x;
                if (y < r->top) r->top = y;
                if (x > r->right) r->right = x;
                if (y > r->bottom) r->bottom = y;
            }
    return r;
}

TBitmap* CBitmap32::CreateTBitmap() const {
    if (!valid) return nullptr;
    TBitmap* t = TBitmap::Create();
    t->SetWidth(width);
    t->SetHeight(height);
    t->SetFormat(7);
    uint8_t* rows = static_cast<uint8_t*>(t->Lock(0, nullptr, nullptr));
    for (int i = 0; i < width * height; ++i) {
        uint32_t p = pixels[i];
        rows[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
        rows[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rows[i * 4 + 2] = static_cast<uint8_t>(p);
        rows[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    return t;
}
