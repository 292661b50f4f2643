// The vertex batch: every drawing routine asks for room for n vertices of a
// primitive type, texture and layout and fills it; consecutive requests that
// agree (and find no GPU state dirty) become one draw call.
#pragma once

#include <cstdint>

class DeviceTexture;
class TDeviceBuffer;

struct VertexPosColour {  // 16 bytes
    float x, y, z;
    uint32_t colour;  // 0xAARRGGBB
};
struct VertexPosColourUV {  // 24 bytes
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct VertexPosNormalColourUV {  // 36 bytes
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(VertexPosColour) == 16 && sizeof(VertexPosColourUV) == 24 && sizeof(VertexPosNormalColourUV) == 36);

constexpr int BATCH_MAX_VERTS = 65536;
constexpr int BATCH_MAX_BYTES = 0x240000;

// A batch buffer or a static buffer of the script vertex buffers. The batch's
// own buffers live in memory and stream to the device at each draw; static
// ones are copied to a device buffer when uploaded.
struct DeviceVertexBuffer {
    DeviceVertexBuffer* prev;
    DeviceVertexBuffer* next;
    TDeviceBuffer* device;  // static buffers only
    uint8_t* memory;        // batch buffers: the bytes the batch writes
    int32_t layout;
    int32_t stride;
    int32_t lockStart;
    int32_t used;      // vertices, or bytes with flag 8
    int32_t capacity;  // likewise
    uint8_t* locked;
    uint64_t frameStamp;
    uint32_t flags;  // 1 locked, 2 dynamic, 4 used in this frame, 8 counted in bytes
};

// 0 one shared buffer addressed in bytes, 1 a list of buffers by layout,
// 2 one block in memory drawn directly.
extern int VertexBufferMethod;
extern int32_t Graphics_DrawCallCount;

void* Graphics_AllocVerts(int type, DeviceTexture* texture, int layout, int n);
void Graphics_ReturnVerts(int n);
void Graphics_FlushBatch();
void Graphics_EndFrameVertexBuffers();
void Graphics_FreeVertexBuffers();
int Graphics_GetMaxBatchVerts();
int Graphics_GetMaxBatchBytes();
// The texture of the open batch, so that a freed texture is forgotten.
void Graphics_ForgetBatchTexture(DeviceTexture* texture);
int Graphics_PrimitiveCount(int type, int n);

void DeviceVertexBuffer_Reset(DeviceVertexBuffer* b);
bool DeviceVertexBuffer_Create(DeviceVertexBuffer* b, int layout, int count, uint32_t flags);
// The fatal runtime error of a vertex buffer of `bytes` that cannot be made
// (with the count and total size of the device buffers made so far).
void VertexBuffer_ReportCannotCreate(int64_t bytes);
void DeviceVertexBuffer_Upload(DeviceVertexBuffer* b, const void* bytes, int size);
void DeviceVertexBuffer_Release(DeviceVertexBuffer* b);
void Graphics_DrawVertexBuffer(int type, int n, DeviceTexture* texture, DeviceVertexBuffer* b);
bool Graphics_CanDrawFrozen(int type);
bool Graphics_FrozenBufferValid();
int Graphics_VertexSizeOfFVF(int code);
int Graphics_FVFOfVertexSize(int size);
// The stride of a vertex format id (bit 0x1000000), installed by the vertex
// formats; 0 when unknown.
extern int (*Graphics_VertexFormatStride)(int id);
// The device's attribute layout of a vertex format id; null when unknown
// (its vertices are then not drawn).
class TDeviceVertexLayout;
extern TDeviceVertexLayout* (*Graphics_VertexFormatLayout)(int id);
