#include "buffers/BufferTable.h"

#include "buffers/AsyncSaveLoad.h"

#include "core/Error.h"
#include "core/Memory.h"
#include "core/Mutex.h"
#include "buffers/Buffer.h"

namespace {

IBuffer** s_Table = nullptr;
int32_t s_Count = 0;
Mutex s_Lock = {};

// The mark of a slot whose buffer is being built.
IBuffer* const RESERVED = reinterpret_cast<IBuffer*>(uintptr_t(1));

}  // namespace

int32_t Buffer_ReserveIndex() {
    if (!s_Lock.lock) Mutex_Init(&s_Lock, "Buffer_Alloc");
    MutexGuard guard(&s_Lock);
    for (int32_t i = 0; i < s_Count; ++i) {
        if (s_Table[i]) continue;
        s_Table[i] = RESERVED;
        return i;
    }
    const int32_t first = s_Count;
    const int32_t count = s_Count == 0 ? 32 : s_Count * 2;
    s_Table = static_cast<IBuffer**>(MEMORY_REALLOC(s_Table, uint64_t(count) * sizeof(IBuffer*)));
    for (int32_t i = first; i < count; ++i) s_Table[i] = nullptr;
    s_Count = count;
    s_Table[first] = RESERVED;
    return first;
}

IBuffer* Buffer_Get(int32_t id) {
    if (id < 0 || id >= s_Count || s_Table[id] == RESERVED) return nullptr;
    return s_Table[id];
}

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment) {
    const int32_t id = Buffer_ReserveIndex();
    if (type > BUFFER_VBUFFER) {
        s_Table[id] = nullptr;
        Error_Runtime(
            "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
            "buffer_vbuffer");
        return id;
    }
    if (type == BUFFER_FAST)
        s_Table[id] = new Buffer_Fast(size, type, alignment);
    else
        s_Table[id] = new Buffer_Standard(size, type, alignment);
    return id;
}

void Buffer_Delete(int32_t id) {
    if (id < 0 || id >= s_Count) return;
    if (s_Table[id] != RESERVED && s_Table[id]) {
        SaveLoad_ForgetBuffer(s_Table[id]);
        delete s_Table[id];
    }
    s_Table[id] = nullptr;
}

void Buffer_DeleteAll() {
    for (int32_t i = 0; i < s_Count; ++i) Buffer_Delete(i);
}

int32_t Buffer_CreateFromMemory(uint8_t* block, int32_t size, bool owns) {
    const int32_t id = Buffer_ReserveIndex();
    s_Table[id] = new Buffer_Standard(block, size, BUFFER_FIXED, 1, owns);
    return id;
}

int32_t Buffer_WriteValue(int32_t id, int32_t type, RValue* value) {
    IBuffer* b = Buffer_Get(id);
    if (!b) {
        Error_Runtime("Illegal Buffer Index %d", id);
        return -1;
    }
    return b->Write(type, value);
}

int32_t Buffer_Adopt(IBuffer* buffer) {
    const int32_t id = Buffer_ReserveIndex();
    s_Table[id] = buffer;
    return id;
}
