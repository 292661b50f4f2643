#include "vm/InstancePool.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/PageMemory.h"
#include "vm/Instance.h"
#include "vm/Limits.h"

// Under the address sanitizer a free record is poisoned (a stale pointer's
// use is reported), and blocks are roots of the leak checker: the blocks are
// not heap blocks, and the heap blocks that live instances point to must
// not be taken for leaks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INSTANCE_POOL_SANITIZED 1
#endif
#endif
#if !defined(INSTANCE_POOL_SANITIZED) && defined(__SANITIZE_ADDRESS__)
#define INSTANCE_POOL_SANITIZED 1
#endif
#ifdef INSTANCE_POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr size_t RECORD_BYTES = sizeof(CInstance);
constexpr size_t BLOCK_BYTES = INSTANCE_BLOCK_BYTES;
// The first record's place holds the block's header.
constexpr int32_t RECORDS_PER_BLOCK = int32_t(BLOCK_BYTES / RECORD_BYTES) - 1;
static_assert(RECORD_BYTES % 64 == 0 && BLOCK_BYTES % RECORD_BYTES == 0, "records tile a block on line bounds");

struct FreeRecord {
    FreeRecord* next;
};

struct Block {
    Block* prev;  // the list of blocks with a record to give
    Block* next;
    FreeRecord* free;
    int32_t live;
    int32_t fresh;  // records handed out at least once, from the first on

    char* Record(int32_t i) { return reinterpret_cast<char*>(this) + RECORD_BYTES * size_t(i + 1); }
    bool Full() const { return fresh == RECORDS_PER_BLOCK && !free; }
};
static_assert(sizeof(Block) <= RECORD_BYTES, "the header fits the first record's place");

std::mutex s_Lock;
Block* s_Open = nullptr;   // blocks with a record to give, the one to take from first
Block* s_Spare = nullptr;  // an emptied block kept against making and freeing at a block's edge

void Poison(void* p, size_t bytes) {
#ifdef INSTANCE_POOL_SANITIZED
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p, (void)bytes;
#endif
}
void Unpoison(void* p, size_t bytes) {
#ifdef INSTANCE_POOL_SANITIZED
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p, (void)bytes;
#endif
}

void Open(Block* b) {
    b->prev = nullptr;
    b->next = s_Open;
    if (s_Open) s_Open->prev = b;
    s_Open = b;
}

// A block that gets a record back goes behind the one being taken from, so
// that block's never-used records still go first.
void Reopen(Block* b) {
    if (!s_Open) {
        Open(b);
        return;
    }
    b->prev = s_Open;
    b->next = s_Open->next;
    if (b->next) b->next->prev = b;
    s_Open->next = b;
}

void Close(Block* b) {
    if (b->prev) b->prev->next = b->next;
    else s_Open = b->next;
    if (b->next) b->next->prev = b->prev;
    b->prev = b->next = nullptr;
}

Block* MapBlock() {
    void* memory = Platform_MapPages(BLOCK_BYTES, BLOCK_BYTES, true);
    if (!memory) return nullptr;
    auto* b = static_cast<Block*>(memory);  // the mapping comes zeroed: an empty header
#ifdef INSTANCE_POOL_SANITIZED
    __lsan_register_root_region(memory, BLOCK_BYTES);
#endif
    Poison(b->Record(0), BLOCK_BYTES - RECORD_BYTES);
    ++g_VmCounters.instanceBlocks;
    return b;
}

void UnmapBlock(Block* b) {
#ifdef INSTANCE_POOL_SANITIZED
    __lsan_unregister_root_region(b, BLOCK_BYTES);
#endif
    Unpoison(b, BLOCK_BYTES);
    Platform_UnmapPages(b, BLOCK_BYTES);
    --g_VmCounters.instanceBlocks;
}

void* TryTake() {
    std::lock_guard<std::mutex> hold(s_Lock);
    if (!s_Open) {
        Block* b = s_Spare ? s_Spare : MapBlock();
        if (!b) return nullptr;
        s_Spare = nullptr;
        Open(b);
    }
    Block* b = s_Open;
    void* record;
    if (b->fresh < RECORDS_PER_BLOCK) {
        record = b->Record(b->fresh++);
        Unpoison(record, RECORD_BYTES);
    } else {
        FreeRecord* r = b->free;
        Unpoison(r, RECORD_BYTES);
        b->free = r->next;
        record = r;
    }
    ++b->live;
    if (b->Full()) Close(b);
    return record;
}

}  // namespace

void* InstancePool_Take(size_t bytes) {
    if (bytes > RECORD_BYTES) throw std::bad_alloc();
    for (;;) {
        if (void* record = TryTake()) return record;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void InstancePool_Give(void* record) {
    if (!record) return;
    std::lock_guard<std::mutex> hold(s_Lock);
    auto* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(record) & ~uintptr_t(BLOCK_BYTES - 1));
    const bool wasFull = b->Full();
#ifdef INSTANCE_POOL_SANITIZED
    // Nothing a dead record pointed to stays reachable through it.
    std::memset(record, 0, RECORD_BYTES);
#endif
    auto* r = static_cast<FreeRecord*>(record);
    r->next = b->free;
    b->free = r;
    Poison(record, RECORD_BYTES);
    if (wasFull) Reopen(b);
    if (--b->live > 0) return;
    Close(b);
    if (s_Spare) {
        UnmapBlock(b);
        return;
    }
    // Kept whole: its records go out again from the first.
    Poison(b->Record(0), BLOCK_BYTES - RECORD_BYTES);
    b->free = nullptr;
    b->fresh = 0;
    s_Spare = b;
}
