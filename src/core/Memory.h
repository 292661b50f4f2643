// The process-wide memory manager: size-class pools for small requests,
// header-tagged blocks of the standard heap for the rest, one recursive lock
// ("MemoryManagerMutex") around every entry point. Callers name their source
// file and line; MEMORY_ALLOC and kin fill them in.
#pragma once

#include <cstdint>

void* Memory_Alloc(uint32_t size, const char* file, int32_t line, bool clear);
void* Memory_AllocBlock(uint32_t size, const char* file, int32_t line, bool clear);
void* Memory_PoolAlloc(uint32_t size, bool clear);
void Memory_Free(void* p);
void* Memory_Realloc(void* p, uint32_t size, const char* file, int32_t line);
void* Memory_ReallocArray(void** pp, uint32_t size, const char* file, int32_t line);
bool Memory_IsHeapBlock(void* p);
void Memory_Init();
void Memory_Unlock();
int Memory_ReportTotal();
void Memory_NextFrame();
char* Memory_CaptureCallStack();

// The value code's and the compiled game code's allocation entry points.
void* Memory_AllocSimple(uint32_t size);
void* Memory_ReallocSimple(void* p, uint32_t size);
void Memory_FreeSimple(void* p);

// Hooks called at fixed points by their users; they do nothing here.
void Memory_PushTag(const char* label);
void Memory_PopTag();
void Memory_OnPoolGrow(int blockBytes, int elementSize);
void Memory_OnMainLoopStart();
void Memory_Shutdown();
void Memory_WriteEventRecord(const char* format, ...);

#define MEMORY_ALLOC(size, clear) Memory_Alloc((size), __FILE__, __LINE__, (clear))
#define MEMORY_REALLOC(p, size) Memory_Realloc((p), (size), __FILE__, __LINE__)
