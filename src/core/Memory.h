// The process-wide memory manager: size-class pools for small requests,
// header-tagged blocks of the standard heap for the rest, one recursive lock
// ("MemoryManagerMutex") around every entry point. Callers name their source
// file and line; MEMORY_ALLOC and kin fill them in.
//
// Sizes are taken in 64 bits, so that a size computed from a count (count x
// element size) reaches the manager whole instead of cut to its low 32 bits,
// a block into which the caller would then write the whole count. A block
// records its size in 32 bits: an allocation whose block would not fit
// (above MEMORY_MAX_BLOCK) gives null as long as the size itself fits in 32
// bits; a size beyond 32 bits, and any reallocation beyond the largest
// block (its callers keep growing containers and cannot go on without it),
// ends the process as out of memory, as a refusal of the standard heap does.
#pragma once

#include <cstddef>
#include <cstdint>

class CBucketBase;
class tagIConsole;

// The largest block the manager hands out: its size and 16-byte header fit
// in 32 bits.
constexpr uint64_t MEMORY_MAX_BLOCK = 0xFFFFFFFFull - 16;

void* Memory_Alloc(uint64_t size, const char* file, int32_t line, bool clear);
void* Memory_AllocBlock(uint64_t size, const char* file, int32_t line, bool clear);
void* Memory_PoolAlloc(uint32_t size, bool clear);
void Memory_Free(void* p);
void* Memory_Realloc(void* p, uint64_t size, const char* file, int32_t line);
void* Memory_ReallocArray(void** pp, uint64_t size, const char* file, int32_t line);
bool Memory_IsHeapBlock(void* p);
CBucketBase* Memory_FindPool(void* p);
void Memory_RegisterBlock(void* first, void* last);
void Memory_Init();
void Memory_Unlock();
int Memory_ReportTotal();
void Memory_NextFrame();
int32_t Memory_FrameCount();
char* Memory_CaptureCallStack();

// The value code's and the compiled game code's allocation entry points.
void* Memory_AllocSimple(uint64_t size);
void* Memory_ReallocSimple(void* p, uint64_t size);
void Memory_FreeSimple(void* p);

// Hooks called at fixed points by their users; they do nothing here.
void Memory_PushTag(const char* label);
void Memory_PopTag();
void Memory_OnPoolGrow(int blockBytes, int elementSize);
void Memory_OnMainLoopStart();
void Memory_Shutdown();
void Memory_WriteEventRecord(const char* format, ...);

// Process start, before any global object: installs the out-of-memory
// handler for the standard heap and operator new, then starts the manager.
// Runs by itself as the first initialiser of the process; later calls only
// start the manager again. Returns 0.
int Memory_StartUp();

// Never returns: shows "Out of Memory!" through the box hook when one is set,
// prints "Out of Memory allocating %zu bytes\n" and exits with code -1.
[[noreturn]] void Platform_OutOfMemoryHandler(size_t size);

// The platform layer shows the message box ("Out of Memory!", caption "Fatal
// Memory Error") through this hook; it leaves it unset in headless mode.
using MemoryMessageBoxFn = void (*)(const char* text, const char* caption);
void Memory_SetOutOfMemoryBox(MemoryMessageBoxFn show);

// Standard-heap allocation for the manager's own tables and for texts that
// leave through the standard heap (captured call stacks): never null.
void* Memory_CrtAlloc(size_t size);
void* Memory_CrtRealloc(void* p, size_t size);

// Check failure of a pool's free list: prints the element and stops.
[[noreturn]] void Memory_CheckFailed(void* element, int blockBytes, int elementSize);

// Live-block records for tests. While recording is on (begins may nest),
// every block handed out is noted with its size and the caller's file and
// line until it is freed. Memory_TrackEnd lists on `report` (when not null)
// the blocks allocated since `mark` that are still live, one
// "%s(%d): %u bytes at %p\n" line each, ends one level of recording and
// returns their number.
uint64_t Memory_TrackBegin();
int Memory_TrackEnd(uint64_t mark, tagIConsole* report);

#define MEMORY_ALLOC(size, clear) Memory_Alloc((size), __FILE__, __LINE__, (clear))
#define MEMORY_REALLOC(p, size) Memory_Realloc((p), (size), __FILE__, __LINE__)
