// Device textures are linked newest first. Every texture that is not a
// render target keeps a copy of its pixels in memory, which uploads copy
// from. Render targets draw straight into their texture, so nothing needs
// resolving before they are sampled; the resolve-pending flag is kept for the
// callers that read it.
#include "gfx/DeviceTexture.h"

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/Graphics.h"
#include "gfx/ImageDecode.h"
#include "gfx/VertexBatch.h"
#include "platform/GraphicsDevice.h"

bool DeviceTexture_OnDemand = false;
DeviceTexture* g_DeviceTextureList = nullptr;
int32_t DeviceTexture_SwitchCount = 0;
DeviceTexture* Graphics_CurrentTarget[4] = {};
int Graphics_BaseTextureStage = 0;
bool (*Graphics_IsGameData)(const void* p) = nullptr;

namespace {

constexpr int kStackLevels = 8;
struct TargetLevel {
    DeviceTexture* target;
};
TargetLevel s_Stack[kStackLevels];
int s_StackDepth = 0;
TDeviceTexture* s_LastBound = nullptr;
const uint8_t* s_BuiltinTable = nullptr;
uint32_t s_BuiltinBytes = 0;

bool FormatOf(int code, DeviceTextureFormat* out) {
    switch (code) {
        case 0:
        case 6: *out = DTF_A8R8G8B8; return true;
        case 9: *out = DTF_R16F; return true;
        case 10: *out = DTF_R32F; return true;
        case 11: *out = DTF_A4R4G4B4; return true;
        default: return false;  // block-compressed, depth and unknown formats
    }
}

int PixelBytes(int code) { return code == 11 ? 2 : 4; }

int PowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    int max = Graphics_GetMaxTextureSize();
    return p > max ? max : p;
}

DeviceTexture* NewRecord(int width, int height, int formatCode) {
    auto* t = static_cast<DeviceTexture*>(MEMORY_ALLOC(sizeof(DeviceTexture), true));
    t->formatCode = formatCode;
    t->width = width;
    t->height = height;
    t->levels = 1;
    t->next = g_DeviceTextureList;
    g_DeviceTextureList = t;
    return t;
}

void AllocBlock(DeviceTexture* t) {
    uint32_t bytes = static_cast<uint32_t>(t->width) * static_cast<uint32_t>(t->height) * 4u + 16u;
    t->pixelBlock = static_cast<uint8_t*>(MEMORY_ALLOC(bytes, true));
    t->pixels = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(t->pixelBlock) + 15) & ~uintptr_t{15});
}

bool CreateDeviceObject(DeviceTexture* t) {
    if (!g_GraphicsDevice) return false;
    DeviceTextureFormat f;
    if (!FormatOf(t->formatCode, &f)) return false;
    t->texture = g_GraphicsDevice->CreateTexture(t->width, t->height, f, t->renderTarget);
    return t->texture != nullptr;
}

bool UploadBlock(DeviceTexture* t) {
    if (!t->texture || !t->pixels) return false;
    int pitch = t->width * PixelBytes(t->formatCode);
    return g_GraphicsDevice->UploadTexture(t->texture, 0, 0, t->width, t->height, t->pixels, pitch);
}

bool IsRaw(const uint8_t* b, int32_t size) { return b && size >= 16 && std::memcmp(b, "RAW ", 4) == 0; }

uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

int Graphics_GetMaxTextureSize() {
    if (!g_GraphicsDevice) return 8192;
    int m = g_GraphicsDevice->Info().maxTextureSize;
    return m > 0 ? m : 8192;
}

void DeviceTexture_SetPoolFlags(DeviceTexture* t, int pool) {
    t->flags = (t->flags & ~0x30000u) | (pool == 0 ? 0x10000u : 0x20000u);
}

DeviceTexture* DeviceTexture_Create(int width, int height, uint32_t flags, int formatCode) {
    if (width < 1 || height < 1) return nullptr;
    bool rt = (flags & 2) != 0;
    if (!rt && !DeviceTexture_OnDemand) {
        width = PowerOfTwo(width);
        height = PowerOfTwo(height);
    }
    DeviceTexture* t = NewRecord(width, height, formatCode);
    t->renderTarget = rt;
    if (!rt || !DeviceTexture_OnDemand) AllocBlock(t);
    if (!DeviceTexture_OnDemand && !CreateDeviceObject(t)) {
        // Without a device (no window could be made) no creation was tried.
        if (g_GraphicsDevice) g_DebugConsole->Output("CreateTexture failed - %08x\n", 0x8876086Cu);
        DeviceTexture_Free(t);
        return nullptr;
    }
    DeviceTexture_SetPoolFlags(t, rt ? 0 : 1);
    return t;
}

DeviceTexture* DeviceTexture_CreateFromPixels(const void* pixels, int width, int height, ImageInfo* info) {
    DeviceTexture* t = DeviceTexture_Create(width, height, 0, 6);
    if (!t) return nullptr;
    DeviceTexture_SetPixels(t, 0, width, height, pixels);
    if (info) *info = ImageInfo{t->width, t->height, 32, 1, 6, 3, 6};
    return t;
}

void SetupD3DTexture(DeviceTexture* t) {
    if (!t || t->texture || !g_GraphicsDevice) return;
    if (t->renderTarget) {
        if (!CreateDeviceObject(t)) g_DebugConsole->Output("SetupD3DTexture failed - %08x\n", 0x8876086Cu);
        return;
    }
    if (t->imageBytes && !IsRaw(t->imageBytes, t->imageSize)) {
        int w = 0, h = 0;
        uint32_t* px = Image_Decode(t->imageBytes, static_cast<uint32_t>(t->imageSize), &w, &h);
        int scale = Texture_GlobalScale > 1 ? Texture_GlobalScale : 1;
        while (px && scale > 1 && w >= 2 && h >= 2) {
            Bitmap_HalveARGB(px, w, h);
            w /= 2;
            h /= 2;
            scale >>= 1;
        }
        if (px) {
            t->width = w;
            t->height = h;
            t->formatCode = 6;
            if (!t->pixelBlock) AllocBlock(t);
            std::memcpy(t->pixels, px, static_cast<size_t>(w) * h * 4);
            Memory_Free(px);
        }
    }
    if (!t->pixelBlock) {
        AllocBlock(t);
        if (IsRaw(t->imageBytes, t->imageSize)) {
            size_t bytes = static_cast<size_t>(t->width) * t->height * PixelBytes(t->formatCode);
            if (static_cast<size_t>(t->imageSize) - 16 >= bytes) std::memcpy(t->pixels, t->imageBytes + 16, bytes);
        }
    }
    if (!CreateDeviceObject(t)) {
        g_DebugConsole->Output("SetupD3DTexture failed - %08x\n", 0x8876086Cu);
        return;
    }
    UploadBlock(t);
}

void DeviceTexture_EnsureCreated(DeviceTexture* t) {
    if (t && !t->texture) SetupD3DTexture(t);
}

void DeviceTexture_Prefetch(DeviceTexture* t) {
    if (DeviceTexture_OnDemand) DeviceTexture_EnsureCreated(t);
}

DeviceTexture* DeviceTexture_CreateFromMemory(uint8_t* bytes, int32_t size, ImageInfo* info, int formatCode, int) {
    ImageInfo local{};
    if (!info) info = &local;
    if (!bytes || size <= 0) return nullptr;
    if (IsRaw(bytes, size)) {
        uint32_t w = ReadU32(bytes + 4), h = ReadU32(bytes + 8), kind = ReadU32(bytes + 12);
        if (w < 1 || h < 1 || w > static_cast<uint32_t>(IMAGE_MAX_SIDE) || h > static_cast<uint32_t>(IMAGE_MAX_SIDE))
            return nullptr;
        uint64_t need = static_cast<uint64_t>(w) * h * (kind == 1 ? 2 : 4);
        if (kind > 1 || need > static_cast<uint64_t>(size) - 16) return nullptr;
        *info = ImageInfo{static_cast<int32_t>(w), static_cast<int32_t>(h), 0, 0, 0, -1, 0};
        uint8_t* p = bytes + 16;
        if (kind == 0) {
            info->depth = 32;
            info->formatCode = 6;
            for (uint64_t i = 0; i < need; i += 4) {
                uint8_t r = p[i];
                p[i] = p[i + 2];
                p[i + 2] = r;
            }
        } else {
            info->depth = 16;
            info->formatCode = 11;
            for (uint64_t i = 0; i < need; i += 2) {
                uint16_t v = static_cast<uint16_t>(p[i] | p[i + 1] << 8);
                v = static_cast<uint16_t>((v >> 12) | ((v >> 4) & 0xF0) | ((v << 4) & 0xF00) | (v << 12));
                p[i] = static_cast<uint8_t>(v);
                p[i + 1] = static_cast<uint8_t>(v >> 8);
            }
        }
        info->fileFormat = info->formatCode;
        if (DeviceTexture_OnDemand) {
            DeviceTexture* t = NewRecord(static_cast<int>(w), static_cast<int>(h), info->formatCode);
            t->imageBytes = bytes;
            t->imageSize = size;
            DeviceTexture_SetPoolFlags(t, 1);
            return t;
        }
        DeviceTexture* t = DeviceTexture_Create(static_cast<int>(w), static_cast<int>(h), 0, info->formatCode);
        if (t) DeviceTexture_SetPixels(t, 0, static_cast<int>(w), static_cast<int>(h), p);
        return t;
    }
    if (DeviceTexture_OnDemand) {
        int w = 0, h = 0;
        bool png = size >= 8 && ReadU32(bytes) == 0x474E5089u;
        if (png) {
            if (!Texture_GetPNGSize(bytes, static_cast<uint32_t>(size), &w, &h, true)) {
                g_DebugConsole->Output("an error occured");
                return nullptr;
            }
        } else {
            uint32_t* px = Image_Decode(bytes, static_cast<uint32_t>(size), &w, &h);
            if (!px) return nullptr;
            Memory_Free(px);
        }
        DeviceTexture* t = NewRecord(w, h, formatCode == 0 ? 6 : formatCode);
        t->imageBytes = bytes;
        t->imageSize = size;
        *info = ImageInfo{w, h, formatCode == 11 ? 16 : 32, 0, formatCode, 3, formatCode};
        DeviceTexture_SetPoolFlags(t, 1);
        return t;
    }
    int w = 0, h = 0;
    uint32_t* px = Image_Decode(bytes, static_cast<uint32_t>(size), &w, &h);
    if (!px) {
        // The record exists without a device texture, as when decoding fails.
        DeviceTexture* t = NewRecord(0, 0, formatCode);
        return t;
    }
    int scale = Texture_GlobalScale > 1 ? Texture_GlobalScale : 1;
    while (scale > 1 && w >= 2 && h >= 2) {
        Bitmap_HalveARGB(px, w, h);
        w /= 2;
        h /= 2;
        scale >>= 1;
    }
    // The device samples any size, so the page keeps its own size and its
    // texture coordinates stay exact.
    DeviceTexture* t = NewRecord(w, h, 6);
    AllocBlock(t);
    std::memcpy(t->pixels, px, static_cast<size_t>(w) * h * 4);
    Memory_Free(px);
    if (CreateDeviceObject(t)) UploadBlock(t);
    DeviceTexture_SetPoolFlags(t, 1);
    *info = ImageInfo{w, h, 32, 1, formatCode, 3, formatCode};
    return t;
}

void Graphics_SetBuiltinImages(const uint8_t* table) {
    s_BuiltinTable = table;
    s_BuiltinBytes = 0;
    if (!table) return;
    uint32_t count = ReadU32(table);
    uint32_t end = 4 + 8 * count;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = ReadU32(table + 4 + 8 * i), offset = ReadU32(table + 8 + 8 * i);
        if (offset + size > end) end = offset + size;
    }
    s_BuiltinBytes = end;
}

bool Graphics_IsBuiltinImageData(const void* p) {
    auto* b = static_cast<const uint8_t*>(p);
    return s_BuiltinTable && b >= s_BuiltinTable && b < s_BuiltinTable + s_BuiltinBytes;
}

DeviceTexture* DeviceTexture_CreateBuiltin(int index) {
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    if (s_BuiltinTable && index >= 0 && static_cast<uint32_t>(index) < ReadU32(s_BuiltinTable)) {
        size = static_cast<int32_t>(ReadU32(s_BuiltinTable + 4 + 8 * index));
        bytes = const_cast<uint8_t*>(s_BuiltinTable) + ReadU32(s_BuiltinTable + 8 + 8 * index);
    }
    ImageInfo info;
    return DeviceTexture_CreateFromMemory(bytes, size, &info, 0, 0);
}

void DeviceTexture_Flush(DeviceTexture* t) {
    if (!t || !DeviceTexture_OnDemand) return;
    Graphics_ForgetBatchTexture(t);
    for (int i = 0; i < s_StackDepth; ++i)
        if (s_Stack[i].target == t) s_Stack[i].target = nullptr;
    for (DeviceTexture*& c : Graphics_CurrentTarget)
        if (c == t) c = nullptr;
    if (t->texture && g_GraphicsDevice) {
        if (s_LastBound == t->texture) s_LastBound = nullptr;
        g_GraphicsDevice->ReleaseTexture(t->texture);
    }
    t->texture = nullptr;
}

void DeviceTexture_Free(DeviceTexture* t) {
    if (!t) return;
    Graphics_ForgetBatchTexture(t);
    for (int i = 0; i < s_StackDepth; ++i)
        if (s_Stack[i].target == t) {
            g_OutputConsole->Output("Cannot free this surface - call surface_reset_target before calling surface_free\n");
            return;
        }
    for (DeviceTexture*& c : Graphics_CurrentTarget)
        if (c == t) {
            c = nullptr;
            if (g_GraphicsDevice) g_GraphicsDevice->SetRenderTarget(nullptr);
        }
    if (t->texture && g_GraphicsDevice) {
        if (s_LastBound == t->texture) s_LastBound = nullptr;
        g_GraphicsDevice->ReleaseTexture(t->texture);
    }
    if (DeviceTexture_OnDemand && t->imageBytes && !Graphics_IsBuiltinImageData(t->imageBytes) &&
        !(Graphics_IsGameData && Graphics_IsGameData(t->imageBytes)))
        Memory_Free(t->imageBytes);
    if (t->pixelBlock) Memory_Free(t->pixelBlock);
    for (DeviceTexture** p = &g_DeviceTextureList; *p; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            break;
        }
    Memory_Free(t);
}

bool DeviceTexture_SetPixels(DeviceTexture* t, int level, int width, int height, const void* pixels) {
    if (!t || !pixels || level != 0) return false;
    if (!t->pixelBlock) AllocBlock(t);
    if (t->formatCode == 11) {
        size_t bytes = static_cast<size_t>(width) * height * 2;
        size_t cap = static_cast<size_t>(t->width) * t->height * 4;
        std::memcpy(t->pixels, pixels, bytes < cap ? bytes : cap);
    } else {
        int rows = height < t->height ? height : t->height;
        int cols = width < t->width ? width : t->width;
        for (int y = 0; y < rows; ++y)
            std::memcpy(t->pixels + static_cast<size_t>(y) * t->width * 4,
                        static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * width * 4,
                        static_cast<size_t>(cols) * 4);
    }
    if (DeviceTexture_OnDemand && !t->texture) CreateDeviceObject(t);
    return UploadBlock(t);
}

bool DeviceTexture_UpdateRect(DeviceTexture* t, int x, int y, int width, int height) {
    if (!t || !t->pixelBlock) return false;
    if (!t->texture) return true;
    if (x < 0) width += x, x = 0;
    if (y < 0) height += y, y = 0;
    if (x + width > t->width) width = t->width - x;
    if (y + height > t->height) height = t->height - y;
    if (width <= 0 || height <= 0) return true;
    int bpp = PixelBytes(t->formatCode);
    return g_GraphicsDevice->UploadTexture(t->texture, x, y, width, height,
                                           t->pixels + (static_cast<size_t>(y) * t->width + x) * bpp, t->width * bpp);
}

uint8_t* DeviceTexture_ReadPixels(DeviceTexture* t, int x, int y, int width, int height) {
    Graphics_FlushBatch();
    if (!t || !g_GraphicsDevice) return nullptr;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (width < 1 || height < 1) return nullptr;
    if (DeviceTexture_OnDemand) DeviceTexture_EnsureCreated(t);
    if (!t->texture || t->formatCode == 11) return nullptr;
    int cw = width < t->width - x ? width : t->width - x;
    int ch = height < t->height - y ? height : t->height - y;
    if (cw < 1 || ch < 1) return nullptr;
    auto* out = static_cast<uint8_t*>(MEMORY_ALLOC(uint64_t(width) * height * 4u, true));
    uint8_t* rows = static_cast<uint8_t*>(MEMORY_ALLOC(uint64_t(cw) * ch * 4u, false));
    bool ok = g_GraphicsDevice->ReadPixels(t->texture, x, y, cw, ch, rows);
    if (ok)
        for (int r = 0; r < ch; ++r)
            std::memcpy(out + static_cast<size_t>(r) * width * 4, rows + static_cast<size_t>(r) * cw * 4,
                        static_cast<size_t>(cw) * 4);
    Memory_Free(rows);
    if (!ok) {
        Memory_Free(out);
        return nullptr;
    }
    return out;
}

uint8_t* DeviceTexture_GetPixels(DeviceTexture* t, int x, int y, int width, int height) {
    return DeviceTexture_ReadPixels(t, x, y, width, height);
}

void DeviceTexture_WritePixels(const void* pixels, DeviceTexture* t, int x, int y, int width, int height) {
    Graphics_FlushBatch();
    if (!t || !pixels || !g_GraphicsDevice) return;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (DeviceTexture_OnDemand) DeviceTexture_EnsureCreated(t);
    int cw = width < t->width - x ? width : t->width - x;
    int ch = height < t->height - y ? height : t->height - y;
    if (!t->texture || cw < 1 || ch < 1 || t->formatCode == 11) return;
    g_GraphicsDevice->UploadTexture(t->texture, x, y, cw, ch, pixels, width * 4);
    if (t->renderTarget) t->flags |= 1;
}

void DeviceTexture_CopyRect(DeviceTexture* dest, int dx, int dy, DeviceTexture* source, int sx, int sy, int width,
                            int height) {
    if (!dest || !source || !g_GraphicsDevice) return;
    if (DeviceTexture_OnDemand) {
        DeviceTexture_EnsureCreated(dest);
        DeviceTexture_EnsureCreated(source);
    }
    Graphics_FlushBatch();
    if (sx < 0) width += sx, dx -= sx, sx = 0;
    if (sy < 0) height += sy, dy -= sy, sy = 0;
    if (dx < 0) width += dx, sx -= dx, dx = 0;
    if (dy < 0) height += dy, sy -= dy, dy = 0;
    if (sx + width > source->width) width = source->width - sx;
    if (sy + height > source->height) height = source->height - sy;
    if (dx + width > dest->width) width = dest->width - dx;
    if (dy + height > dest->height) height = dest->height - dy;
    if (width <= 0 || height <= 0 || !dest->texture || !source->texture) return;
    g_GraphicsDevice->CopyRect(dest->texture, dx, dy, source->texture, sx, sy, width, height);
    dest->flags |= 1;
}

void DeviceTexture_SetStage(int stage, DeviceTexture* t) {
    if (stage < 0 || stage > 8 || stage >= DEVICE_SAMPLER_STAGES || !g_GraphicsDevice) return;
    if (!t) {
        g_GraphicsDevice->SetTexture(stage, nullptr);
        return;
    }
    if (DeviceTexture_OnDemand) DeviceTexture_EnsureCreated(t);
    if (t->flags & 1) DeviceTexture_Resolve(t);
    g_GraphicsDevice->SetTexture(stage, t->texture);
    if (t->texture != s_LastBound) {
        ++DeviceTexture_SwitchCount;
        s_LastBound = t->texture;
    }
}

void DeviceTexture_Resolve(DeviceTexture* t) {
    if (t) t->flags &= ~1u;
}

bool DeviceTexture_SetRenderTarget(int index, DeviceTexture* t) {
    if (!g_GraphicsDevice) return false;
    Graphics_FlushBatch();
    if (t && DeviceTexture_OnDemand) DeviceTexture_EnsureCreated(t);
    if (index < 0 || index >= g_GraphicsDevice->Info().renderTargetCount) return false;
    bool ok = g_GraphicsDevice->SetRenderTarget(t ? t->texture : nullptr);
    Graphics_CurrentTarget[index] = t;
    if (t) t->flags |= 1;
    return ok && (!t || t->texture);
}

bool RenderTargetStack_Push() {
    if (s_StackDepth == kStackLevels) return false;
    s_Stack[s_StackDepth].target = Graphics_CurrentTarget[0];
    ++s_StackDepth;
    return true;
}

bool RenderTargetStack_Pop() {
    if (!g_GraphicsDevice || s_StackDepth == 0) return false;
    Graphics_FlushBatch();
    --s_StackDepth;
    DeviceTexture* t = s_Stack[s_StackDepth].target;
    if (t && DeviceTexture_OnDemand) DeviceTexture_EnsureCreated(t);
    bool ok = g_GraphicsDevice->SetRenderTarget(t ? t->texture : nullptr);
    Graphics_CurrentTarget[0] = t;
    if (t) t->flags |= 1;
    return ok;
}

void RenderTargetStack_Clear() {
    while (s_StackDepth > 0) {
        if (!RenderTargetStack_Pop()) {
            s_StackDepth = 0;
            break;
        }
    }
}

int RenderTargetStack_Depth() { return s_StackDepth; }
