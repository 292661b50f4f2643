// Script vertex buffers: vertices written one element at a time in the
// layout of a vertex format and drawn through the vertex batch. A frozen
// buffer keeps its vertices in a static device buffer instead of memory.
//
// The validating writers place each value at its element's offset and
// refuse misuse; the release-mode writers append values in call order. Both
// keep every write inside the buffer's block, growing it first.
#pragma once

#include <cstdint>

struct DeviceVertexBuffer;
struct VertexFormat;
class DeviceTexture;

constexpr uint32_t VERTEX_BUFFER_DEFAULT_BYTES = 32768;
constexpr uint32_t VERTEX_BUFFER_MIN_BYTES = 256;
// The largest block a vertex buffer grows to (its sizes are counted in
// signed 32 bits where they reach the device).
constexpr uint32_t VERTEX_BUFFER_MAX_BYTES = 0x7FFFFFFF;

struct VertexBuffer {
    uint8_t* data;  // zero-filled at creation; null once frozen
    uint32_t capacity;
    uint32_t used;
    int32_t elementIndex;
    int32_t elementsPerVertex;
    uint32_t writtenBits;
    int32_t vertexCount;
    uint8_t frozen;
    int32_t buildingFormat;
    int32_t contentFormat;
    VertexFormat* buildingFormatRecord;
    DeviceVertexBuffer* deviceBuffer;
};

enum VertexWriteResult : int {
    VERTEX_WRITE_OK = 0,
    VERTEX_WRITE_NOT_BEGUN,
    VERTEX_WRITE_FORMAT_INVALID,
    VERTEX_WRITE_ALREADY_WRITTEN,
    VERTEX_WRITE_NO_SUCH_TYPE,
    VERTEX_WRITE_NO_ROOM,  // the buffer would pass VERTEX_BUFFER_MAX_BYTES (reported)
};

enum VertexSubmitResult : int {
    VERTEX_SUBMIT_OK = 0,
    VERTEX_SUBMIT_NOT_ENDED,
    VERTEX_SUBMIT_PRIMITIVE_TYPE,
    VERTEX_SUBMIT_FORMAT_INVALID,
};

// -1, with the fatal runtime error of a buffer that cannot be made, above
// VERTEX_BUFFER_MAX_BYTES.
int32_t VertexBuffer_Create(uint64_t bytes);
VertexBuffer* VertexBuffer_Get(int32_t id);
// A buffer made to receive `used` bytes of vertices of a format from
// elsewhere: ended, `vertexCount` vertices, its block zero-filled for the
// caller to copy into.
int32_t VertexBuffer_CreateFilled(uint32_t capacity, const VertexFormat* format, uint32_t used, int32_t vertexCount);
// Frees the buffer's memory and device buffer and empties its slot.
void VertexBuffer_Delete(int32_t id);
void VertexBuffer_DeleteAll();
// Starts writing with a format that exists.
void VertexBuffer_Begin(VertexBuffer* b, const VertexFormat* format);
// False while a vertex is half written.
bool VertexBuffer_End(VertexBuffer* b);

// Validating write of one element: usage 0 matches any usage.
VertexWriteResult VertexBuffer_WriteElement(VertexBuffer* b, int32_t usage, int32_t type, const void* value,
                                            uint32_t size);
// Release-mode write: appends in call order.
void VertexBuffer_AppendElement(VertexBuffer* b, const void* value, uint32_t size);

VertexSubmitResult VertexBuffer_Submit(VertexBuffer* b, int32_t primitive, DeviceTexture* texture);
// Moves the vertices into a static device buffer; false (and unfrozen) when
// it cannot be made.
bool VertexBuffer_Freeze(VertexBuffer* b);
void VertexBuffer_ReleaseAllDevice();
