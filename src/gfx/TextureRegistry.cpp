#include "gfx/TextureRegistry.h"

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/CBitmap32.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Graphics.h"
#include "platform/GraphicsDevice.h"

TextureEntry** g_TextureTable = nullptr;
int32_t g_TextureCount = 0;
bool Surface_DepthDisable = false;
void (*Texture_OnFreeAllSurfaces)() = nullptr;

namespace {

int32_t s_TableCapacity = 0;
int32_t* s_PageTextures = nullptr;
int32_t s_PageCount = 0;
EmbeddedImage* s_Embedded = nullptr;
int32_t s_EmbeddedCount = 0;

uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void SetInverse(TextureEntry* e, DeviceTexture* t) {
    if (t && t->width > 0 && t->height > 0) {
        e->inverseWidth = 1.0f / static_cast<float>(t->width);
        e->inverseHeight = 1.0f / static_cast<float>(t->height);
    } else {
        e->inverseWidth = e->inverseHeight = 1.0f;
    }
}

}  // namespace

int Texture_AllocSlot() {
    for (int i = 0; i < g_TextureCount; ++i)
        if (!g_TextureTable[i]->inUse) return i;
    if (g_TextureCount == s_TableCapacity) {
        int cap = s_TableCapacity ? s_TableCapacity * 2 : 16;
        g_TextureTable = static_cast<TextureEntry**>(
            MEMORY_REALLOC(g_TextureTable, cap * sizeof(TextureEntry*)));
        s_TableCapacity = cap;
    }
    g_TextureTable[g_TextureCount] = static_cast<TextureEntry*>(MEMORY_ALLOC(sizeof(TextureEntry), true));
    return g_TextureCount++;
}

TextureEntry* Texture_GetEntry(int index) {
    if (index < 0 || index >= g_TextureCount || !g_TextureTable[index]->inUse) return nullptr;
    return g_TextureTable[index];
}

int Texture_CreateBlank(int width, int height, bool renderTarget, bool depth, int kind) {
    uint32_t flags = 0;
    if (renderTarget) flags = (depth ? 10 : 2) | (Surface_DepthDisable ? 4 : 0);
    int format = kind == 1 ? 12 : kind == 2 ? 13 : 6;
    int i = Texture_AllocSlot();
    TextureEntry* e = g_TextureTable[i];
    e->texture = DeviceTexture_Create(width, height, flags, format);
    e->inUse = 1;
    e->width = static_cast<int16_t>(width);
    e->height = static_cast<int16_t>(height);
    SetInverse(e, e->texture);
    return i;
}

int Texture_RegisterDevice(DeviceTexture* texture, int width, int height) {
    int i = Texture_AllocSlot();
    TextureEntry* e = g_TextureTable[i];
    e->texture = texture;
    e->inUse = 1;
    e->width = static_cast<int16_t>(width);
    e->height = static_cast<int16_t>(height);
    e->inverseWidth = width ? 1.0f / static_cast<float>(width) : 1.0f;
    e->inverseHeight = height ? 1.0f / static_cast<float>(height) : 1.0f;
    return i;
}

int Texture_CreateFromData(int width, int height, uint8_t* bytes, uint32_t byteSize) {
    int i = Texture_AllocSlot();
    TextureEntry* e = g_TextureTable[i];
    ImageInfo info{};
    if (width > 0 && height > 0 && static_cast<uint64_t>(byteSize) == static_cast<uint64_t>(width) * height * 4)
        e->texture = DeviceTexture_CreateFromPixels(bytes, width, height, &info);
    else
        e->texture = DeviceTexture_CreateFromMemory(bytes, static_cast<int32_t>(byteSize), &info, 6, 0);
    e->inUse = 1;
    e->width = static_cast<int16_t>(width);
    e->height = static_cast<int16_t>(height);
    SetInverse(e, e->texture);
    return i;
}

int Texture_CreateFromPNG(uint8_t* bytes, uint32_t byteSize, int flag) {
    int i = Texture_AllocSlot();
    TextureEntry* e = g_TextureTable[i];
    ImageInfo info{};
    e->texture = DeviceTexture_CreateFromMemory(bytes, static_cast<int32_t>(byteSize), &info, 6, flag);
    e->inUse = 1;
    e->width = static_cast<int16_t>(info.width);
    e->height = static_cast<int16_t>(info.height);
    e->inverseWidth = info.width > 0 ? 1.0f / static_cast<float>(info.width) : 1.0f;
    e->inverseHeight = info.height > 0 ? 1.0f / static_cast<float>(info.height) : 1.0f;
    return i;
}

int Texture_CreateFromBitmap(CBitmap32* bitmap) {
    if (!bitmap) return -1;
    return Texture_CreateFromData(bitmap->width, bitmap->height, reinterpret_cast<uint8_t*>(bitmap->pixels),
                                  static_cast<uint32_t>(bitmap->width) * bitmap->height * 4u);
}

int Texture_CreateFromAlpha8(int width, int height, const uint8_t* source) {
    if (width < 1 || height < 1 || !source) return -1;
    const uint64_t n = uint64_t(width) * uint64_t(height);
    auto* px = static_cast<uint32_t*>(MEMORY_ALLOC(n * 4u, false));
    for (uint64_t k = 0; k < n; ++k) px[k] = 0x00FFFFFFu | static_cast<uint32_t>(source[k]) << 24;
    int i = Texture_AllocSlot();
    TextureEntry* e = g_TextureTable[i];
    e->texture = DeviceTexture_Create(width, height, 0, 6);
    bool ok = e->texture && DeviceTexture_SetPixels(e->texture, 0, width, height, px);
    Memory_Free(px);
    if (!ok) {
        DeviceTexture_Free(e->texture);
        e->texture = nullptr;
        e->inUse = 0;
        return -1;
    }
    e->inUse = 1;
    e->width = static_cast<int16_t>(width);
    e->height = static_cast<int16_t>(height);
    SetInverse(e, e->texture);
    return i;
}

void Texture_Free(int index) {
    TextureEntry* e = Texture_GetEntry(index);
    if (!e) return;
    DeviceTexture_Free(e->texture);
    e->texture = nullptr;
    e->inUse = 0;
}

bool Texture_Exists(int index) { return Texture_GetEntry(index) != nullptr; }

DeviceTexture* Texture_GetHandle(int index) {
    TextureEntry* e = Texture_GetEntry(index);
    return e ? e->texture : nullptr;
}

float Texture_GetUVWidth(int index) {
    TextureEntry* e = Texture_GetEntry(index);
    return e ? static_cast<float>(e->width) * e->inverseWidth : 1.0f;
}

float Texture_GetUVHeight(int index) {
    TextureEntry* e = Texture_GetEntry(index);
    return e ? static_cast<float>(e->height) * e->inverseHeight : 1.0f;
}

void Texture_Preload(int index) {
    TextureEntry* e = Texture_GetEntry(index);
    if (e && e->texture) DeviceTexture_EnsureCreated(e->texture);
}

void Texture_SetPriority(int index, int) {
    // Residency priorities are the driver's own business on this device.
    Texture_GetEntry(index);
}

void Texture_FlushAll(bool all) {
    for (DeviceTexture* t = g_DeviceTextureList; t; t = t->next)
        if (all || !(t->flags & 0x40)) DeviceTexture_Flush(t);
}

void Texture_FreeTable() {
    for (int i = 0; i < g_TextureCount; ++i) Memory_Free(g_TextureTable[i]);
    Memory_Free(g_TextureTable);
    g_TextureTable = nullptr;
    g_TextureCount = 0;
    s_TableCapacity = 0;
}

void Texture_FreeAll() {
    for (int i = 0; i < g_TextureCount; ++i) Texture_Free(i);
    Texture_FreeTable();
    if (Texture_OnFreeAllSurfaces) Texture_OnFreeAllSurfaces();
}

void Texture_Shutdown() { Texture_FreeAll(); }

namespace {
// `length` bytes at `at` lie inside the span (which lies inside the file).
bool Inside(ChunkSpan32 span, uint64_t at, uint64_t length) {
    return at >= span.at && at <= uint64_t(span.at) + span.size && length <= uint64_t(span.at) + span.size - at;
}
}  // namespace

bool Texture_LoadPages(uint8_t* data, uint32_t fileSize, ChunkSpan32 txtr, ChunkSpan32 tpag, bool version2) {
    if (!data || txtr.size < 4 || uint64_t(txtr.at) + txtr.size > fileSize) return false;
    if (uint64_t(tpag.at) + tpag.size > fileSize) tpag = {};
    const uint8_t* chunk = data + txtr.at;
    uint32_t count = ReadU32(chunk);
    if (count > (txtr.size - 4) / 4) return false;
    Memory_Free(s_PageTextures);
    s_PageTextures = static_cast<int32_t*>(MEMORY_ALLOC((count ? count : 1) * 4u, true));
    s_PageCount = static_cast<int32_t>(count);
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        s_PageTextures[i] = -1;
        uint32_t rec = ReadU32(chunk + 4 + 4 * i);
        uint32_t recSize = version2 ? 12 : 8;
        if (!Inside(txtr, rec, recSize)) {
            ok = false;
            continue;
        }
        uint32_t flags = ReadU32(data + rec);
        uint32_t extra = version2 ? ReadU32(data + rec + 4) : 0;
        uint32_t offset = ReadU32(data + rec + (version2 ? 8 : 4));
        if (offset == 0 || !Inside(txtr, offset, 1)) {
            ok = offset == 0 && ok;
            continue;
        }
        // The image runs to the end of the chunk at most; the decoders stop
        // at their own end marker.
        s_PageTextures[i] = Texture_CreateFromPNG(data + offset, txtr.at + txtr.size - offset,
                                                  static_cast<int>(flags & 1));
        DeviceTexture* t = Texture_GetHandle(s_PageTextures[i]);
        if (t && extra) {
            t->extra = extra;
            t->flags |= 0x10;
        }
    }
    if (tpag.size >= 4) {
        uint32_t items = ReadU32(data + tpag.at);
        if (items > (tpag.size - 4) / 4) return false;
        for (uint32_t i = 0; i < items; ++i) {
            uint32_t off = ReadU32(data + tpag.at + 4 + 4 * i);
            if (!Inside(tpag, off, sizeof(TPageEntry))) {
                ok = false;
                continue;
            }
            auto* item = reinterpret_cast<TPageEntry*>(data + off);
            int page = item->texture;
            if (page < 0 || page >= s_PageCount) {
                g_DebugConsole->Output("what!!!!\n");
                continue;
            }
            item->texture = static_cast<int16_t>(s_PageTextures[page]);
        }
    }
    return ok;
}

int Texture_GetPageCount() { return s_PageCount; }
int Texture_GetPageTexture(int page) { return (page >= 0 && page < s_PageCount) ? s_PageTextures[page] : -1; }

bool EmbeddedImages_Load(uint8_t* data, uint32_t fileSize, const uint8_t* chunk, uint32_t size) {
    if (!chunk || size < 8 || ReadU32(chunk) != 1) return false;
    uint32_t count = ReadU32(chunk + 4);
    if (count > (size - 8) / 8) return false;
    Memory_Free(s_Embedded);
    s_Embedded = static_cast<EmbeddedImage*>(MEMORY_ALLOC((count ? count : 1) * sizeof(EmbeddedImage), true));
    s_EmbeddedCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t name = ReadU32(chunk + 8 + 8 * i), item = ReadU32(chunk + 12 + 8 * i);
        // A name must end inside the file.
        if (name && name < fileSize && std::memchr(data + name, 0, fileSize - name))
            s_Embedded[i].name = reinterpret_cast<const char*>(data + name);
        if (item && item <= fileSize - sizeof(TPageEntry)) s_Embedded[i].item = reinterpret_cast<TPageEntry*>(data + item);
    }
    return true;
}

EmbeddedImage* EmbeddedImages_Find(const char* name, bool partial) {
    if (!name) return nullptr;
    for (int i = 0; i < s_EmbeddedCount; ++i) {
        const char* n = s_Embedded[i].name;
        if (!n) continue;
        if (partial ? std::strstr(n, name) != nullptr : std::strcmp(n, name) == 0) return &s_Embedded[i];
    }
    return nullptr;
}
