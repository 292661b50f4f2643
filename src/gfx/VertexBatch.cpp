// The batch keeps one open run of vertices: its primitive type, texture and
// layout, and where its vertices sit. A request that matches the open run,
// while no GPU state is dirty and the run is not closed, is appended;
// anything else flushes first. Strips and fans close the run at once: they
// cannot be joined.
//
// Where the vertices sit depends on the method. 0: one shared buffer counted
// in bytes, which wraps to its start when a request does not fit behind the
// used part and doubles when a request does not fit at all. 1: a list of
// buffers per layout, counted in vertices, each reused only when it was last
// drawn from at least five frames ago. 2: one growing block drawn directly.
// The buffers are memory the batch writes into; each draw streams its range
// to the device, whose own streaming never overwrites what it still draws.
#include "gfx/VertexBatch.h"

#include <cstring>

#include "core/Error.h"
#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "platform/GraphicsDevice.h"
#include "vm/Profiler.h"

int VertexBufferMethod = 0;
int32_t Graphics_DrawCallCount = 0;
int (*Graphics_VertexFormatStride)(int id) = nullptr;
TDeviceVertexLayout* (*Graphics_VertexFormatLayout)(int id) = nullptr;

namespace {

DeviceTexture* const kUnsetTexture = reinterpret_cast<DeviceTexture*>(static_cast<uintptr_t>(1));

struct Batch {
    int type = -1;
    DeviceTexture* texture = kUnsetTexture;
    int layout = 0;
    int vertexSize = 0;
    bool closed = true;
    DeviceVertexBuffer* current = nullptr;
    uint8_t* system = nullptr;
    uint32_t systemCapacity = 294912;
    int systemCount = 0;
    DeviceVertexBuffer* shared = nullptr;
    uint32_t sharedSize = 294912;
    int minBufferVerts = 16384;
    uint64_t frameCounter = 10;
    DeviceVertexBuffer* head = nullptr;
    DeviceVertexBuffer* tail = nullptr;
    int32_t bufferCount = 0;
    int32_t bufferBytes = 0;
};
Batch s_Batch;

bool IsFormatId(int layout) { return (layout & 0x1000000) != 0; }

int LayoutSize(int layout) {
    if (IsFormatId(layout)) return Graphics_VertexFormatStride ? Graphics_VertexFormatStride(layout) : 0;
    return Graphics_VertexSizeOfFVF(Graphics_FVFOfVertexSize(layout));
}

void ListAppend(DeviceVertexBuffer* b) {
    b->prev = s_Batch.tail;
    b->next = nullptr;
    if (s_Batch.tail) s_Batch.tail->next = b;
    else s_Batch.head = b;
    s_Batch.tail = b;
}

void ListUnlink(DeviceVertexBuffer* b) {
    if (b->prev) b->prev->next = b->next;
    else s_Batch.head = b->next;
    if (b->next) b->next->prev = b->prev;
    else s_Batch.tail = b->prev;
    b->prev = b->next = nullptr;
}

void Lock(DeviceVertexBuffer* b) {
    if (b->flags & 1) return;
    b->lockStart = b->used;
    b->flags |= 1 | 4;
    int offset = (b->flags & 8) ? b->lockStart : b->lockStart * b->stride;
    b->locked = b->memory + offset;
}

void Unlock(DeviceVertexBuffer* b) {
    b->flags &= ~1u;
    b->locked = nullptr;
}

DeviceVertexBuffer* FindFree(int n, int layout) {
    for (DeviceVertexBuffer* b = s_Batch.head; b; b = b->next) {
        if (b->layout == layout && !(b->flags & 8) && b->capacity - b->used >= n &&
            b->frameStamp + 4 < s_Batch.frameCounter)
            return b;
    }
    auto* b = static_cast<DeviceVertexBuffer*>(MEMORY_ALLOC(sizeof(DeviceVertexBuffer), true));
    int cap = n > s_Batch.minBufferVerts ? n : s_Batch.minBufferVerts;
    DeviceVertexBuffer_Create(b, layout, cap, 2);
    ListAppend(b);
    b->frameStamp = s_Batch.frameCounter - 7;
    return b;
}

TDeviceVertexLayout* FormatLayout(int layout) {
    return Graphics_VertexFormatLayout ? Graphics_VertexFormatLayout(layout) : nullptr;
}

void DrawDevice(int type, int layout, const void* vertices, int n) {
    if (Graphics_PrimitiveCount(type, n) <= 0) return;
    DevicePrimitive t = (type >= 1 && type <= 6) ? static_cast<DevicePrimitive>(type) : DPT_POINTLIST;
    if (IsFormatId(layout)) {
        TDeviceVertexLayout* l = FormatLayout(layout);
        if (!l) return;
        g_GraphicsDevice->DrawUserLayout(t, l, vertices, n);
    } else {
        g_GraphicsDevice->DrawUser(t, layout, vertices, n);
    }
    ++Graphics_DrawCallCount;
}

}  // namespace

int Graphics_GetMaxBatchVerts() { return BATCH_MAX_VERTS; }
int Graphics_GetMaxBatchBytes() { return BATCH_MAX_BYTES; }

int Graphics_PrimitiveCount(int type, int n) {
    switch (type) {
        case 2: return n / 2;
        case 3: return n - 1;
        case 4: return n / 3;
        case 5:
        case 6: return n - 2;
        default: return n;
    }
}

int Graphics_VertexSizeOfFVF(int code) {
    if (IsFormatId(code)) return Graphics_VertexFormatStride ? Graphics_VertexFormatStride(code) : 0;
    int size = 0;
    if ((code & 0xE) == 0x2) size += 12;  // position
    if ((code & 0xE) == 0x4) size += 16;  // transformed position
    if (code & 0x10) size += 12;          // normal
    if (code & 0x40) size += 4;           // diffuse
    if (code & 0x100) size += 8;          // one texture coordinate pair
    return size;
}

int Graphics_FVFOfVertexSize(int size) {
    switch (size) {
        case 16: return 0x42;
        case 24: return 0x142;
        case 36: return 0x152;
        default: return size;
    }
}

void* Graphics_AllocVerts(int type, DeviceTexture* texture, int layout, int n) {
    Batch& b = s_Batch;
    if (type == b.type && texture == b.texture && layout == b.layout && g_GPUState.anyDirty == 0 && !b.closed) {
        if (VertexBufferMethod == 2) {
            if (static_cast<uint32_t>((b.systemCount + n) * b.vertexSize) <= b.systemCapacity) {
                void* p = b.system + b.vertexSize * b.systemCount;
                b.systemCount += n;
                return p;
            }
        } else if (DeviceVertexBuffer* c = b.current) {
            bool room = (c->flags & 8) ? c->used + n * b.vertexSize <= c->capacity : c->used + n <= c->capacity;
            if (room && (c->flags & 1)) goto append;
        }
    }
    Graphics_FlushBatch();
    b.type = type;
    b.texture = texture;
    b.layout = layout;
    b.vertexSize = LayoutSize(layout);
    if (b.vertexSize <= 0) b.vertexSize = 16;
    if (VertexBufferMethod == 2) {
        uint32_t need = static_cast<uint32_t>(n * b.vertexSize);
        if (b.system && b.systemCapacity < need) {
            Memory_Free(b.system);
            b.system = nullptr;
        }
        while (b.systemCapacity < need) b.systemCapacity *= 2;
        if (!b.system) b.system = static_cast<uint8_t*>(MEMORY_ALLOC(b.systemCapacity, false));
        b.closed = type == 3 || type == 5 || type == 6;
        b.systemCount = n;
        return b.system;
    }
    if (VertexBufferMethod == 0) {
        uint32_t need = static_cast<uint32_t>(n * b.vertexSize);
        if (b.shared && b.sharedSize < need) {
            ListUnlink(b.shared);
            DeviceVertexBuffer_Release(b.shared);
            Memory_Free(b.shared);
            b.shared = nullptr;
        }
        // The first request may already be larger than the starting size.
        while (b.sharedSize < need) b.sharedSize *= 2;
        if (!b.shared) {
            b.shared = static_cast<DeviceVertexBuffer*>(MEMORY_ALLOC(sizeof(DeviceVertexBuffer), true));
            DeviceVertexBuffer_Create(b.shared, 0, static_cast<int>(b.sharedSize), 2 | 8);
            ListAppend(b.shared);
            b.shared->frameStamp = b.frameCounter - 7;
        }
        b.current = b.shared;
        if (static_cast<uint32_t>(b.current->used) + need > b.sharedSize) b.current->used = 0;
    } else {
        b.current = FindFree(n, layout);
    }
    Lock(b.current);
append:
    b.closed = type == 3 || type == 5 || type == 6;
    DeviceVertexBuffer* c = b.current;
    void* p;
    if (c->flags & 8) {
        p = c->locked + (c->used - c->lockStart);
        c->used += n * b.vertexSize;
    } else {
        p = c->locked + (c->used - c->lockStart) * b.vertexSize;
        c->used += n;
    }
    return p;
}

void Graphics_ReturnVerts(int n) {
    Batch& b = s_Batch;
    if (VertexBufferMethod == 2) {
        b.systemCount -= n;
        if (b.systemCount < 0) b.systemCount = 0;
    } else if (b.current) {
        b.current->used -= (b.current->flags & 8) ? n * b.vertexSize : n;
        if (b.current->used < b.current->lockStart) b.current->used = b.current->lockStart;
    }
}

void Graphics_FlushBatch() {
    if (!g_GraphicsDevice) return;
    ProfilerScope profile(PROFILER_SECTION, PROFILE_GRAPHICS_FLUSH);
    Batch& b = s_Batch;
    if (b.type != -1) {
        DeviceTexture_SetStage(Graphics_BaseTextureStage, b.texture == kUnsetTexture ? nullptr : b.texture);
        if (VertexBufferMethod == 2) {
            DrawDevice(b.type, b.layout, b.system, b.systemCount);
            b.systemCount = 0;
        } else if (DeviceVertexBuffer* c = b.current) {
            int n = (c->flags & 8) ? (c->used - c->lockStart) / b.vertexSize : c->used - c->lockStart;
            const uint8_t* start = c->memory + ((c->flags & 8) ? c->lockStart : c->lockStart * c->stride);
            Unlock(c);
            DrawDevice(b.type, b.layout, start, n);
            if (!(c->flags & 8) && Graphics_BufferRestart) c->used = c->capacity;
        }
        b.type = -1;
        b.closed = true;
        b.texture = kUnsetTexture;
        b.layout = 0;
    }
    GPUState_ApplyDirty();
}

void Graphics_ForgetBatchTexture(DeviceTexture* texture) {
    if (s_Batch.texture == texture) s_Batch.texture = kUnsetTexture;
}

void Graphics_EndFrameVertexBuffers() {
    Batch& b = s_Batch;
    for (DeviceVertexBuffer* v = b.head; v; v = v->next) {
        if (v->flags & 1) Unlock(v);
        if (v->flags & 4) {
            if (!(v->flags & 8)) v->used = 0;
            v->frameStamp = b.frameCounter;
            v->flags &= ~4u;
        }
    }
    ++b.frameCounter;
    b.current = nullptr;
    b.type = -1;
    b.closed = true;
    if (Graphics_BufferRestart) b.minBufferVerts = 4096;
}

void Graphics_FreeVertexBuffers() {
    Batch& b = s_Batch;
    while (DeviceVertexBuffer* v = b.head) {
        ListUnlink(v);
        DeviceVertexBuffer_Release(v);
        Memory_Free(v);
    }
    b.shared = nullptr;
    b.current = nullptr;
    b.type = -1;
    b.closed = true;
    b.texture = kUnsetTexture;
    if (b.system) Memory_Free(b.system);
    b.system = nullptr;
    b.systemCount = 0;
    b.bufferCount = 0;
    b.bufferBytes = 0;
}

void DeviceVertexBuffer_Reset(DeviceVertexBuffer* b) { std::memset(b, 0, sizeof *b); }

bool DeviceVertexBuffer_Create(DeviceVertexBuffer* b, int layout, int count, uint32_t flags) {
    b->layout = layout;
    b->stride = LayoutSize(layout);
    b->capacity = count;
    b->used = 0;
    b->lockStart = 0;
    b->frameStamp = 0;
    b->flags = flags & 8;
    uint32_t bytes = (flags & 8) ? static_cast<uint32_t>(count) : static_cast<uint32_t>(count) * b->stride;
    if (flags & 2) {
        b->memory = static_cast<uint8_t*>(MEMORY_ALLOC(bytes ? bytes : 16, false));
        b->flags |= 2;
    } else {
        b->device = g_GraphicsDevice ? g_GraphicsDevice->CreateBuffer(bytes, false) : nullptr;
        if (!b->device) {
            VertexBuffer_ReportCannotCreate(bytes);
            return true;
        }
    }
    ++s_Batch.bufferCount;
    s_Batch.bufferBytes += static_cast<int32_t>(bytes);
    return true;
}

void VertexBuffer_ReportCannotCreate(int64_t bytes) {
    Error_Runtime(
        "Fatal Error: Can not create vertex buffer of size %lld bytes\n%d vertex buffers allocated with total size of "
        "%d KB\n",
        static_cast<long long>(bytes), s_Batch.bufferCount, s_Batch.bufferBytes / 1024);
}

void DeviceVertexBuffer_Upload(DeviceVertexBuffer* b, const void* bytes, int size) {
    if (!b || (b->flags & 1) || !bytes || size <= 0) return;
    uint32_t limit = (b->flags & 8) ? static_cast<uint32_t>(b->capacity) : static_cast<uint32_t>(b->capacity) * b->stride;
    uint32_t n = static_cast<uint32_t>(size) < limit ? static_cast<uint32_t>(size) : limit;
    if (b->memory) std::memcpy(b->memory, bytes, n);
    else if (g_GraphicsDevice && b->device) g_GraphicsDevice->UploadBuffer(b->device, 0, bytes, n, true);
}

void DeviceVertexBuffer_Release(DeviceVertexBuffer* b) {
    if (!b) return;
    if (s_Batch.current == b) s_Batch.current = nullptr;
    if (b->memory) Memory_Free(b->memory);
    if (b->device && g_GraphicsDevice) g_GraphicsDevice->ReleaseBuffer(b->device);
    b->memory = nullptr;
    b->device = nullptr;
    b->locked = nullptr;
    b->flags &= ~1u;
}

void Graphics_DrawVertexBuffer(int type, int n, DeviceTexture* texture, DeviceVertexBuffer* b) {
    if (!b || n < 1 || !g_GraphicsDevice) return;
    Graphics_FlushBatch();
    DeviceTexture_SetStage(Graphics_BaseTextureStage, texture);
    if (Graphics_PrimitiveCount(type, n) <= 0) return;
    if (b->flags & 1) Unlock(b);
    uint32_t offset = static_cast<uint32_t>(b->lockStart) * b->stride;
    DevicePrimitive t = (type >= 1 && type <= 6) ? static_cast<DevicePrimitive>(type) : DPT_POINTLIST;
    if (IsFormatId(b->layout)) {
        TDeviceVertexLayout* l = FormatLayout(b->layout);
        if (!l) return;
        if (b->device) g_GraphicsDevice->DrawBufferLayout(t, l, b->device, offset, n);
        else if (b->memory) g_GraphicsDevice->DrawUserLayout(t, l, b->memory + offset, n);
    } else if (b->device) {
        g_GraphicsDevice->DrawBuffer(t, b->layout, b->device, offset, n);
    } else if (b->memory) {
        g_GraphicsDevice->DrawUser(t, b->layout, b->memory + offset, n);
    }
    ++Graphics_DrawCallCount;
}

bool Graphics_CanDrawFrozen(int) { return true; }
bool Graphics_FrozenBufferValid() { return true; }
