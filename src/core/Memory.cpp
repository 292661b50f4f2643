// Provisional memory manager: plain standard-heap blocks behind the final
// interface, so that the value code can be built while the pools are being
// written. Replaced by the pooled manager.
#include "core/Memory.h"

#include <cstdlib>
#include <cstring>

void* Memory_Alloc(uint32_t size, const char* file, int32_t line, bool clear) {
    if (size == 0) return nullptr;
    return Memory_AllocBlock(size, file, line, clear);
}
void* Memory_AllocBlock(uint32_t size, const char*, int32_t, bool clear) {
    auto* h = static_cast<uint32_t*>(std::malloc(size + 16u));
    h[0] = size;
    h[1] = 0xDEADC0DE;
    h[2] = 0xBAADB00B;
    h[3] = 0;
    if (clear) std::memset(h + 4, 0, size);
    return h + 4;
}
void* Memory_PoolAlloc(uint32_t, bool) { return nullptr; }
void Memory_Free(void* p) {
    if (p) std::free(static_cast<uint32_t*>(p) - 4);
}
void* Memory_Realloc(void* p, uint32_t size, const char* file, int32_t line) {
    if (!p) return size ? Memory_AllocBlock(size, file, line, true) : nullptr;
    uint32_t cap = static_cast<uint32_t*>(p)[-4];
    if (cap >= size) return p;
    void* n = Memory_AllocBlock(size, file, line, true);
    std::memcpy(n, p, cap);
    Memory_Free(p);
    return n;
}
void* Memory_ReallocArray(void** pp, uint32_t size, const char* file, int32_t line) {
    return *pp = Memory_Realloc(*pp, size, file, line);
}
bool Memory_IsHeapBlock(void* p) { return p != nullptr; }
void Memory_Init() {}
void Memory_Unlock() {}
int Memory_ReportTotal() { return 0; }
void Memory_NextFrame() {}
char* Memory_CaptureCallStack() { return nullptr; }
void* Memory_AllocSimple(uint32_t size) { return Memory_Alloc(size, "Files/Code/Code_Main", 1293, false); }
void* Memory_ReallocSimple(void* p, uint32_t size) { return Memory_Realloc(p, size, "Files/Code/Code_Main", 1298); }
void Memory_FreeSimple(void* p) { Memory_Free(p); }
void Memory_PushTag(const char*) {}
void Memory_PopTag() {}
void Memory_OnPoolGrow(int, int) {}
void Memory_OnMainLoopStart() {}
void Memory_Shutdown() {}
void Memory_WriteEventRecord(const char*, ...) {}
