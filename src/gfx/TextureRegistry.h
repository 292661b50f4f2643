// The texture registry: texture indices to device textures, the texture-page
// items of the data file (TPAG) and its page images (TXTR), and the embedded
// images (EMBI).
//
// Indices stay small and stable: records are never freed one by one; a freed
// index is marked unused and handed out again by the next creation, and the
// table grows by one record only when no slot is free.
#pragma once

#include <cstdint>

class DeviceTexture;
class CBitmap32;

struct TextureEntry {
    DeviceTexture* texture;
    int16_t width, height;  // of the image held
    float inverseWidth, inverseHeight;
    uint8_t inUse;
};

// A texture-page item, used in place inside the loaded data file: eleven
// little-endian signed 16-bit fields (22 bytes).
#pragma pack(push, 1)
struct TPageEntry {
    int16_t sourceX, sourceY, sourceWidth, sourceHeight;
    int16_t targetX, targetY, targetWidth, targetHeight;
    int16_t boundingWidth, boundingHeight;
    int16_t texture;  // page number in the file; the texture index once loaded
};
#pragma pack(pop)
static_assert(sizeof(TPageEntry) == 22, "texture-page items are 22 bytes in the data file");

struct EmbeddedImage {
    const char* name;
    TPageEntry* item;
};

extern TextureEntry** g_TextureTable;
extern int32_t g_TextureCount;
// The surface_depth_disable setting.
extern bool Surface_DepthDisable;

int Texture_AllocSlot();
int Texture_CreateBlank(int width, int height, bool renderTarget, bool depth, int kind);
int Texture_RegisterDevice(DeviceTexture* texture, int width, int height);
int Texture_CreateFromData(int width, int height, uint8_t* bytes, uint32_t byteSize);
int Texture_CreateFromPNG(uint8_t* bytes, uint32_t byteSize, int flag);
int Texture_CreateFromBitmap(CBitmap32* bitmap);
int Texture_CreateFromAlpha8(int width, int height, const uint8_t* source);
void Texture_Free(int index);
bool Texture_Exists(int index);
DeviceTexture* Texture_GetHandle(int index);
TextureEntry* Texture_GetEntry(int index);
float Texture_GetUVWidth(int index);
float Texture_GetUVHeight(int index);
void Texture_Preload(int index);
void Texture_SetPriority(int index, int priority);
void Texture_FlushAll(bool all);
void Texture_FreeTable();
void Texture_FreeAll();
void Texture_Shutdown();
// Deletes the surface records when every texture is freed (the surfaces'
// owner installs it).
extern void (*Texture_OnFreeAllSurfaces)();

// A chunk's body inside a data file: offset and length.
struct ChunkSpan32 {
    uint32_t at = 0, size = 0;
};

// The texture pages of a data file: `data` is the whole file, `txtr` the
// TXTR chunk's body and `tpag` the TPAG body remembered before it (size 0:
// none). Page records are {flags, data offset}, or {flags, extra, data
// offset} with `version2`; records and images lie in the TXTR chunk, items
// in the TPAG chunk. False when one points outside its chunk (it is not
// read then).
bool Texture_LoadPages(uint8_t* data, uint32_t fileSize, ChunkSpan32 txtr, ChunkSpan32 tpag, bool version2);
// The page textures loaded by the last Texture_LoadPages, by page number.
int Texture_GetPageCount();
int Texture_GetPageTexture(int page);

bool EmbeddedImages_Load(uint8_t* data, uint32_t fileSize, const uint8_t* chunk, uint32_t size);
EmbeddedImage* EmbeddedImages_Find(const char* name, bool partial);
