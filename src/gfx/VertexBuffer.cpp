#include "gfx/VertexBuffer.h"

#include <cstring>

#include "core/Memory.h"
#include "gfx/VertexBatch.h"
#include "gfx/VertexFormat.h"

namespace {

VertexBuffer** s_Buffers = nullptr;
int32_t s_BufferSlots = 0;

// Room for `bytes` more behind `used`: the block grows by half its size plus
// the request, up to the largest buffer. False (reported) when even that
// cannot hold them.
bool MakeRoom(VertexBuffer* b, uint32_t bytes) {
    if (b->capacity >= b->used && b->capacity - b->used >= bytes) return true;
    uint64_t grown = static_cast<uint64_t>(b->capacity) + b->capacity / 2 + bytes;
    const uint64_t need = static_cast<uint64_t>(b->used) + bytes;
    if (need > VERTEX_BUFFER_MAX_BYTES) {
        VertexBuffer_ReportCannotCreate(static_cast<int64_t>(need));
        return false;
    }
    if (grown < need) grown = need;
    if (grown > VERTEX_BUFFER_MAX_BYTES) grown = VERTEX_BUFFER_MAX_BYTES;
    uint32_t old = b->capacity;
    b->data = static_cast<uint8_t*>(MEMORY_REALLOC(b->data, grown));
    std::memset(b->data + old, 0, static_cast<size_t>(grown - old));
    b->capacity = static_cast<uint32_t>(grown);
    return true;
}

void ReleaseDevice(VertexBuffer* b) {
    if (!b->deviceBuffer) return;
    DeviceVertexBuffer_Release(b->deviceBuffer);
    Memory_Free(b->deviceBuffer);
    b->deviceBuffer = nullptr;
}

// A static device buffer holding the buffer's vertices (none when there is
// nothing to hold or it cannot be made).
bool MakeDevice(VertexBuffer* b) {
    const VertexFormat* f = VertexFormat_Find(b->contentFormat);
    if (!f || f->stride <= 0 || b->vertexCount <= 0) return false;
    auto* d = static_cast<DeviceVertexBuffer*>(MEMORY_ALLOC(sizeof(DeviceVertexBuffer), true));
    DeviceVertexBuffer_Reset(d);
    DeviceVertexBuffer_Create(d, b->contentFormat, b->vertexCount, 0);
    if (!d->device) {
        DeviceVertexBuffer_Release(d);
        Memory_Free(d);
        return false;
    }
    if (b->data) DeviceVertexBuffer_Upload(d, b->data, static_cast<int>(b->used));
    b->deviceBuffer = d;
    return true;
}

}  // namespace

int32_t VertexBuffer_Create(uint64_t bytes) {
    if (bytes > VERTEX_BUFFER_MAX_BYTES) {
        VertexBuffer_ReportCannotCreate(static_cast<int64_t>(bytes));
        return -1;
    }
    int32_t slot = -1;
    for (int32_t i = 0; i < s_BufferSlots; ++i)
        if (!s_Buffers[i]) {
            slot = i;
            break;
        }
    if (slot < 0) {
        int32_t grown = s_BufferSlots == 0 ? 32 : s_BufferSlots * 2;
        s_Buffers = static_cast<VertexBuffer**>(
            MEMORY_REALLOC(s_Buffers, sizeof(VertexBuffer*) * grown));
        for (int32_t i = s_BufferSlots; i < grown; ++i) s_Buffers[i] = nullptr;
        slot = s_BufferSlots;
        s_BufferSlots = grown;
    }
    auto* b = static_cast<VertexBuffer*>(MEMORY_ALLOC(sizeof(VertexBuffer), true));
    b->data = static_cast<uint8_t*>(MEMORY_ALLOC(bytes, true));
    b->capacity = static_cast<uint32_t>(bytes);
    b->buildingFormat = b->contentFormat = -1;
    s_Buffers[slot] = b;
    return slot;
}

int32_t VertexBuffer_CreateFilled(uint32_t capacity, const VertexFormat* f, uint32_t used, int32_t vertexCount) {
    int32_t id = VertexBuffer_Create(capacity);
    VertexBuffer* b = s_Buffers[id];
    b->contentFormat = f->id;
    b->used = used;
    b->vertexCount = vertexCount;
    b->elementsPerVertex = f->elementCount;
    return id;
}

VertexBuffer* VertexBuffer_Get(int32_t id) { return (id >= 0 && id < s_BufferSlots) ? s_Buffers[id] : nullptr; }

void VertexBuffer_Delete(int32_t id) {
    VertexBuffer* b = VertexBuffer_Get(id);
    if (!b) return;
    Graphics_FlushBatch();
    ReleaseDevice(b);
    if (b->data) Memory_Free(b->data);
    Memory_Free(b);
    s_Buffers[id] = nullptr;
}

void VertexBuffer_DeleteAll() {
    for (int32_t i = 0; i < s_BufferSlots; ++i) VertexBuffer_Delete(i);
}

void VertexBuffer_Begin(VertexBuffer* b, const VertexFormat* f) {
    b->used = 0;
    b->elementIndex = 0;
    b->writtenBits = 0;
    b->vertexCount = 0;
    b->buildingFormat = f->id;
    b->buildingFormatRecord = const_cast<VertexFormat*>(f);
    b->elementsPerVertex = f->elementCount;
}

bool VertexBuffer_End(VertexBuffer* b) {
    if (b->writtenBits != 0) return false;
    b->contentFormat = b->buildingFormat;
    b->buildingFormat = -1;
    b->buildingFormatRecord = nullptr;
    return true;
}

VertexWriteResult VertexBuffer_WriteElement(VertexBuffer* b, int32_t usage, int32_t type, const void* value,
                                            uint32_t size) {
    if (b->buildingFormat == -1) return VERTEX_WRITE_NOT_BEGUN;
    const VertexFormat* f = VertexFormat_Find(b->buildingFormat);
    if (!f) return VERTEX_WRITE_FORMAT_INVALID;
    if (b->writtenBits == 0 && !MakeRoom(b, static_cast<uint32_t>(f->stride))) return VERTEX_WRITE_NO_ROOM;
    bool seen = false;
    for (int32_t i = 0; i < f->elementCount; ++i) {
        const VertexElement& e = f->elements[i];
        if (e.type != type || (usage != 0 && e.usage != usage)) continue;
        if (b->writtenBits & e.bit) {
            seen = true;
            continue;
        }
        // Elements past the 32nd have no bit: they are written but never
        // needed to complete a vertex.
        std::memcpy(b->data + b->used + e.offset, value, size);
        b->writtenBits |= e.bit;
        if (b->writtenBits == f->bitMask) {
            b->writtenBits = 0;
            ++b->vertexCount;
            b->used += static_cast<uint32_t>(f->stride);
        }
        return VERTEX_WRITE_OK;
    }
    return seen ? VERTEX_WRITE_ALREADY_WRITTEN : VERTEX_WRITE_NO_SUCH_TYPE;
}

void VertexBuffer_AppendElement(VertexBuffer* b, const void* value, uint32_t size) {
    if (!b->data) return;
    const VertexFormat* f = b->buildingFormat != -1 ? VertexFormat_Find(b->buildingFormat) : nullptr;
    uint32_t stride = f && f->stride > 0 ? static_cast<uint32_t>(f->stride) : 0;
    if (!MakeRoom(b, stride > size ? stride : size)) return;
    std::memcpy(b->data + b->used, value, size);
    b->used += size;
    if (++b->elementIndex >= b->elementsPerVertex) {
        ++b->vertexCount;
        b->elementIndex = 0;
    }
}

VertexSubmitResult VertexBuffer_Submit(VertexBuffer* b, int32_t primitive, DeviceTexture* texture) {
    if (b->contentFormat == -1) return VERTEX_SUBMIT_NOT_ENDED;
    if (primitive < 1 || primitive > (b->frozen ? 5 : 6)) return VERTEX_SUBMIT_PRIMITIVE_TYPE;
    if (b->frozen) {
        if (!b->deviceBuffer && !MakeDevice(b)) return VERTEX_SUBMIT_OK;
        Graphics_DrawVertexBuffer(primitive, b->vertexCount, texture, b->deviceBuffer);
        return VERTEX_SUBMIT_OK;
    }
    const VertexFormat* f = VertexFormat_Find(b->contentFormat);
    if (!f) return VERTEX_SUBMIT_FORMAT_INVALID;
    if (f->stride <= 0 || b->vertexCount <= 0) return VERTEX_SUBMIT_OK;
    const uint32_t stride = static_cast<uint32_t>(f->stride);
    // Only whole vertices that were written are drawn.
    uint32_t count = static_cast<uint32_t>(b->vertexCount);
    if (static_cast<uint64_t>(count) * stride > b->used) count = b->used / stride;
    if (count == 0) return VERTEX_SUBMIT_OK;
    const uint64_t bytes = static_cast<uint64_t>(count) * stride;
    if (bytes < static_cast<uint64_t>(Graphics_GetMaxBatchBytes()) &&
        count < static_cast<uint32_t>(Graphics_GetMaxBatchVerts())) {
        void* room = Graphics_AllocVerts(primitive, texture, b->contentFormat, static_cast<int>(count));
        std::memcpy(room, b->data, static_cast<size_t>(bytes));
        return VERTEX_SUBMIT_OK;
    }
    const uint32_t per = primitive == 1 ? 1 : primitive == 2 ? 2 : primitive == 4 ? 3 : 0;
    if (per == 0) return VERTEX_SUBMIT_OK;
    uint32_t most = static_cast<uint32_t>(Graphics_GetMaxBatchBytes()) / stride;
    if (most > static_cast<uint32_t>(Graphics_GetMaxBatchVerts())) most = static_cast<uint32_t>(Graphics_GetMaxBatchVerts());
    const uint32_t chunk = per * (most / per);
    if (chunk == 0) return VERTEX_SUBMIT_OK;
    for (uint32_t done = 0; done < count; done += chunk) {
        uint32_t n = count - done < chunk ? count - done : chunk;
        void* room = Graphics_AllocVerts(primitive, texture, b->contentFormat, static_cast<int>(n));
        std::memcpy(room, b->data + static_cast<size_t>(done) * stride, static_cast<size_t>(n) * stride);
    }
    return VERTEX_SUBMIT_OK;
}

bool VertexBuffer_Freeze(VertexBuffer* b) {
    if (!MakeDevice(b)) return false;
    b->frozen = 1;
    Memory_Free(b->data);
    b->data = nullptr;
    return true;
}

void VertexBuffer_ReleaseAllDevice() {
    for (int32_t i = 0; i < s_BufferSlots; ++i)
        if (s_Buffers[i]) ReleaseDevice(s_Buffers[i]);
}
