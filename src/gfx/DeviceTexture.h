// Device textures: the GPU side of a texture. A record holds the device
// texture (for render targets with its own depth and stencil), a copy of its
// pixels in memory, and, in on-demand mode, the encoded image from which the
// device texture is made at first use and to which it can be dropped again.
#pragma once

#include <cstdint>

class TDeviceTexture;

class DeviceTexture {
public:
    int32_t formatCode;
    int32_t width, height;  // of the device texture
    int32_t levels;
    uint32_t flags;  // 1 resolve pending, 0x10 extra word, 0x40 kept by flushes, 0x10000 default pool, 0x20000 managed
    TDeviceTexture* texture;
    bool renderTarget;
    uint8_t* pixelBlock;  // width x height x 4 + 16 bytes
    uint8_t* pixels;      // the block rounded up to 16 bytes
    uint8_t* imageBytes;  // kept for on-demand creation
    int32_t imageSize;
    uint32_t extra;
    DeviceTexture* next;
};

struct ImageInfo {
    int32_t width, height, depth, mipLevels, formatCode, resourceType, fileFormat;
};

// "CreateTexturesOnDemand" of options.ini.
extern bool DeviceTexture_OnDemand;
extern DeviceTexture* g_DeviceTextureList;
extern int32_t DeviceTexture_SwitchCount;
extern DeviceTexture* Graphics_CurrentTarget[4];
// The sampler stage of the base texture (the shader layer may move it; -1 none).
extern int Graphics_BaseTextureStage;

DeviceTexture* DeviceTexture_Create(int width, int height, uint32_t flags, int formatCode);
DeviceTexture* DeviceTexture_CreateFromPixels(const void* pixels, int width, int height, ImageInfo* info);
DeviceTexture* DeviceTexture_CreateFromMemory(uint8_t* bytes, int32_t size, ImageInfo* info, int formatCode, int unused);
DeviceTexture* DeviceTexture_CreateBuiltin(int index);
void SetupD3DTexture(DeviceTexture* t);
void DeviceTexture_EnsureCreated(DeviceTexture* t);
void DeviceTexture_Prefetch(DeviceTexture* t);
void DeviceTexture_Flush(DeviceTexture* t);
void DeviceTexture_Free(DeviceTexture* t);
bool DeviceTexture_SetPixels(DeviceTexture* t, int level, int width, int height, const void* pixels);
bool DeviceTexture_UpdateRect(DeviceTexture* t, int x, int y, int width, int height);
uint8_t* DeviceTexture_ReadPixels(DeviceTexture* t, int x, int y, int width, int height);
uint8_t* DeviceTexture_GetPixels(DeviceTexture* t, int x, int y, int width, int height);
void DeviceTexture_WritePixels(const void* pixels, DeviceTexture* t, int x, int y, int width, int height);
void DeviceTexture_CopyRect(DeviceTexture* dest, int dx, int dy, DeviceTexture* source, int sx, int sy, int width,
                            int height);
void DeviceTexture_SetStage(int stage, DeviceTexture* t);
bool DeviceTexture_SetRenderTarget(int index, DeviceTexture* t);
void DeviceTexture_Resolve(DeviceTexture* t);
void DeviceTexture_SetPoolFlags(DeviceTexture* t, int pool);
bool RenderTargetStack_Push();
bool RenderTargetStack_Pop();
void RenderTargetStack_Clear();
int RenderTargetStack_Depth();
int Graphics_GetMaxTextureSize();
void Graphics_SetBuiltinImages(const uint8_t* table);
bool Graphics_IsBuiltinImageData(const void* p);
// Called by the data file loader: image bytes inside it are never freed.
extern bool (*Graphics_IsGameData)(const void* p);
