// The memory manager.
//
// Requests of 1-256 bytes and of exactly 16384 bytes come from the seven
// registered size-class pools (Bucket.h); every other request is a block of
// the standard heap behind a 16-byte header {size, 0xDEADC0DE, 0xBAADB00B,
// 0}. Memory_Free must tell the two apart from the address alone: the block
// table (every registered pool block's first and last byte, sorted) answers
// "which pool owns this address", and only an address that no pool owns is
// checked for the header marks. Anything else belongs to the standard heap.
//
// The block table is the record of the pool blocks; because free needs its
// answer on every call, it is shadowed by a granule index: the address space
// in 128 KB granules, each remembering the pool block that covers the
// granule's first byte and the one that starts inside it. Pool blocks are
// larger than a granule, so at most one block starts in any granule and the
// two slots answer every lookup exactly with two loads; the binary search
// over the table is left for addresses beyond the index's reach.
//
// One recursive lock covers the pools, the tables and the heap blocks. In
// front of it each thread keeps a short cache of the small-class elements it
// freed (see "thread caches" below), so the common allocate-free-allocate
// pattern takes no lock at all. Blocks never shrink, and grown blocks read
// zero beyond their old contents.
#include "core/Memory.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "core/Bucket.h"
#include "core/Console.h"
#include "core/Mutex.h"

#if defined(MARROWEN_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr uint32_t HEAP_MARK_1 = 0xDEADC0DE;
constexpr uint32_t HEAP_MARK_2 = 0xBAADB00B;
constexpr uint32_t HEAP_HEADER = 16;
constexpr uint32_t LARGE_CLASS = 16384;

// The manager's lock is constant-initialised, so it exists before the first
// allocation of the process whatever the order of start-up.
constinit RecursiveLock s_Lock;
constinit const Mutex s_MemoryManagerMutex = {&s_Lock};

constinit CBucket<8, 131072, 1> s_Pool8;
constinit CBucket<16, 262144, 1> s_Pool16;
constinit CBucket<32, 262144, 1> s_Pool32;
constinit CBucket<64, 524288, 1> s_Pool64;
constinit CBucket<128, 524288, 1> s_Pool128;
constinit CBucket<256, 1048576, 1> s_Pool256;
constinit CBucket<16384, 262144, 1> s_Pool16384;

bool s_Started = false;
bool s_PoolsReady = false;
int32_t s_HeapTotal = 0;
int32_t s_FrameCount = 0;
MemoryMessageBoxFn s_OutOfMemoryBox = nullptr;

// ---- block table and granule index -----------------------------------

struct BlockRange {
    uintptr_t first;
    uintptr_t last;
};

BlockRange* s_Blocks = nullptr;
int32_t s_BlockCount = 0;
int32_t s_BlockCapacity = 0;

constexpr int GRANULE_SHIFT = 17;
constexpr int LEAF_SHIFT = 34;  // 2^17 granules of 2^17 bytes per leaf
constexpr int ADDRESS_BITS = 47;
constexpr size_t GRANULES_PER_LEAF = size_t(1) << (LEAF_SHIFT - GRANULE_SHIFT);
constexpr uint8_t NOT_CACHED = 0xFF;

// Written under the lock, read by frees without it. A slot only ever gains
// blocks, and a block is indexed before any of its elements is handed out,
// so a reader that holds an element always finds its block.
struct GranuleSlot {
    std::atomic<uintptr_t> starting;   // block starting inside the granule (not at its first byte)
    std::atomic<uintptr_t> covering;   // block holding the granule's first byte
    std::atomic<uintptr_t> coverLast;  // that block's last byte
    std::atomic<uint8_t> startingClass;  // small size class of those blocks, NOT_CACHED otherwise
    std::atomic<uint8_t> coveringClass;
};
struct GranuleLeaf {
    GranuleSlot slots[GRANULES_PER_LEAF];
};
std::atomic<GranuleLeaf*> s_Leaves[size_t(1) << (ADDRESS_BITS - LEAF_SHIFT)];

static_assert(CBucket<8, 131072, 1>::BLOCK_ALLOCATION > (size_t(1) << GRANULE_SHIFT),
              "pool blocks must be larger than a granule");

CBucketBase* PoolOfBlock(uintptr_t block) {
    CBucketBase* pool;
    std::memcpy(&pool, reinterpret_cast<void*>(block + 8), sizeof pool);
    return pool;
}

uint8_t SmallClassOfPool(const CBucketBase* pool);

GranuleSlot& Granule(uintptr_t a) {
    std::atomic<GranuleLeaf*>& entry = s_Leaves[a >> LEAF_SHIFT];
    GranuleLeaf* leaf = entry.load(std::memory_order_relaxed);
    if (!leaf) {
        // calloc: the operating system maps the untouched slots lazily; all
        // zero is a valid empty slot.
        leaf = static_cast<GranuleLeaf*>(std::calloc(1, sizeof(GranuleLeaf)));
        if (!leaf) Platform_OutOfMemoryHandler(sizeof(GranuleLeaf));
        entry.store(leaf, std::memory_order_release);
    }
    return leaf->slots[(a >> GRANULE_SHIFT) & (GRANULES_PER_LEAF - 1)];
}

void IndexBlock(uintptr_t first, uintptr_t last) {
    if ((last >> ADDRESS_BITS) != 0) return;
    const uint8_t cls = SmallClassOfPool(PoolOfBlock(first));
    for (uintptr_t g = first >> GRANULE_SHIFT; g <= last >> GRANULE_SHIFT; ++g) {
        GranuleSlot& slot = Granule(g << GRANULE_SHIFT);
        if (g == first >> GRANULE_SHIFT && first != (g << GRANULE_SHIFT)) {
            slot.startingClass.store(cls, std::memory_order_relaxed);
            slot.starting.store(first, std::memory_order_release);
        } else {
            slot.coveringClass.store(cls, std::memory_order_relaxed);
            slot.coverLast.store(last, std::memory_order_relaxed);
            slot.covering.store(first, std::memory_order_release);
        }
    }
}

CBucketBase* SearchBlockTable(uintptr_t a) {
    // The table as one sorted run of 2 * count addresses: the first one at
    // or above `a` is a block's last byte exactly when `a` lies in
    // (first, last] of that block.
    int32_t lo = 0, hi = 2 * s_BlockCount;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        const BlockRange& r = s_Blocks[mid / 2];
        if (((mid & 1) ? r.last : r.first) < a)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 2 * s_BlockCount || !(lo & 1)) return nullptr;
    return PoolOfBlock(s_Blocks[lo / 2].first);
}

// The registered block holding p in (first, last], or 0; `cls` receives its
// small size class. Safe without the lock for addresses the index covers.
inline uintptr_t IndexedBlockOf(uintptr_t a, uint8_t* cls) {
    const GranuleLeaf* leaf = s_Leaves[a >> LEAF_SHIFT].load(std::memory_order_acquire);
    if (!leaf) return 0;
    const GranuleSlot& s = leaf->slots[(a >> GRANULE_SHIFT) & (GRANULES_PER_LEAF - 1)];
    const uintptr_t starting = s.starting.load(std::memory_order_acquire);
    if (starting && a > starting) {
        *cls = s.startingClass.load(std::memory_order_relaxed);
        return starting;
    }
    const uintptr_t covering = s.covering.load(std::memory_order_acquire);
    if (covering && a > covering && a <= s.coverLast.load(std::memory_order_relaxed)) {
        *cls = s.coveringClass.load(std::memory_order_relaxed);
        return covering;
    }
    return 0;
}

inline CBucketBase* FindPoolLocked(void* p) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    if ((a >> ADDRESS_BITS) != 0) return SearchBlockTable(a);
    uint8_t cls;
    const uintptr_t block = IndexedBlockOf(a, &cls);
    return block ? PoolOfBlock(block) : nullptr;
}

// ---- heap blocks --------------------------------------------------------

// True when the 16 bytes before p are a heap-block header. Under ASan the
// bytes before a foreign block are its allocator's red zone: poisoned means
// "not ours", and is answered without touching them.
bool HasHeapMarks(const void* p) {
    const auto* h = static_cast<const unsigned char*>(p) - HEAP_HEADER;
#if defined(MARROWEN_SANITIZE)
    if (__asan_region_is_poisoned(const_cast<unsigned char*>(h), HEAP_HEADER)) return false;
#endif
    uint32_t words[4];
    std::memcpy(words, h, sizeof words);
    return words[1] == HEAP_MARK_1 && words[2] == HEAP_MARK_2;
}

uint32_t HeapBlockSize(const void* p) {
    uint32_t size;
    std::memcpy(&size, static_cast<const unsigned char*>(p) - HEAP_HEADER, sizeof size);
    return size;
}

void* NewHeapBlock(uint32_t size) {
    auto* h = static_cast<uint32_t*>(Memory_CrtAlloc(size_t(size) + HEAP_HEADER));
    h[0] = size;
    h[1] = HEAP_MARK_1;
    h[2] = HEAP_MARK_2;
    h[3] = 0;
    s_HeapTotal = int32_t(uint32_t(s_HeapTotal) + uint32_t(size));
    return h + 4;
}

// Grows a heap block through the C library's realloc: the same result as a
// fresh zeroed block with the old bytes copied in, but large blocks usually
// grow in place (or by remapping), so arrays grown one element at a time
// cost amortised time instead of a full copy per element.
void* GrowHeapBlock(void* p, uint32_t capacity, uint32_t size) {
    auto* h = static_cast<uint32_t*>(Memory_CrtRealloc(static_cast<unsigned char*>(p) - HEAP_HEADER,
                                                       size_t(size) + HEAP_HEADER));
    h[0] = size;
    s_HeapTotal = int32_t(uint32_t(s_HeapTotal) + uint32_t(size - capacity));
    auto* bytes = reinterpret_cast<unsigned char*>(h + 4);
    std::memset(bytes + capacity, 0, size - capacity);
    return bytes;
}

// ---- live-block records -------------------------------------------------

struct LiveRecord {
    uint32_t size;
    const char* file;
    int32_t line;
    uint64_t serial;
};
// Read without the lock by the thread caches, which stand aside while
// recording is on.
std::atomic<int> s_TrackDepth{0};
uint64_t s_TrackSerial = 0;
std::unordered_map<void*, LiveRecord>* s_Live = nullptr;

void TrackAlloc(void* p, uint32_t size, const char* file, int32_t line) {
    if (!s_Live) s_Live = new std::unordered_map<void*, LiveRecord>();
    (*s_Live)[p] = LiveRecord{size, file ? file : "?", line, ++s_TrackSerial};
}

inline void TrackFree(void* p) {
    if (s_Live && !s_Live->empty()) s_Live->erase(p);
}

inline bool Tracking() { return s_TrackDepth.load(std::memory_order_relaxed) != 0; }

// ---- pools ----------------------------------------------------------------

void CreateBlockTable() {
    s_Blocks = static_cast<BlockRange*>(Memory_CrtAlloc(16 * sizeof(BlockRange)));
    s_BlockCapacity = 16;
    s_BlockCount = 0;
}

void PreparePools() {
    if (!s_Blocks) CreateBlockTable();
    s_Pool8.Reset();
    s_Pool16.Reset();
    s_Pool32.Reset();
    s_Pool64.Reset();
    s_Pool128.Reset();
    s_Pool256.Reset();
    s_Pool16384.Reset();
    s_PoolsReady = true;
}

constexpr int SMALL_CLASSES = 6;  // 8 << class bytes

inline int SmallClassOfSize(uint32_t size) {  // size 1..256
    return size <= 8 ? 0 : 29 - __builtin_clz(size - 1);
}

uint8_t SmallClassOfPool(const CBucketBase* pool) {
    const CBucketBase* small[SMALL_CLASSES] = {&s_Pool8, &s_Pool16, &s_Pool32, &s_Pool64, &s_Pool128, &s_Pool256};
    for (int c = 0; c < SMALL_CLASSES; ++c)
        if (pool == small[c]) return uint8_t(c);
    return NOT_CACHED;
}

inline void* SmallPoolAlloc(int cls, bool clear) {
    switch (cls) {
        case 0: return s_Pool8.Alloc(clear);
        case 1: return s_Pool16.Alloc(clear);
        case 2: return s_Pool32.Alloc(clear);
        case 3: return s_Pool64.Alloc(clear);
        case 4: return s_Pool128.Alloc(clear);
        default: return s_Pool256.Alloc(clear);
    }
}

inline void* PoolAllocLocked(uint32_t size, bool clear) {
    if (!s_Started) return nullptr;
    if (!s_PoolsReady) PreparePools();
    if (size > 256) return size == LARGE_CLASS ? s_Pool16384.Alloc(clear) : nullptr;
    return SmallPoolAlloc(SmallClassOfSize(size), clear);
}

// ---- thread caches ----------------------------------------------------------
//
// Taking the lock costs two atomic read-modify-writes, more than the pool
// work it guards. So each thread keeps the small-class elements it freed
// last (up to CACHE_LIMIT per class) and hands them out again without the
// lock, last in first out. A thread's cache starts empty, so fresh elements
// always come from the pools in their order; elements freed on another
// thread than the one that took them simply join that thread's cache. At
// thread exit the cache goes back to the pools. For the pools, cached
// elements count as in use.

constexpr uint16_t CACHE_LIMIT = 64;

struct ThreadCache {
    void* head[SMALL_CLASSES];
    uint16_t count[SMALL_CLASSES];
    uint8_t state;  // 0 unused, 1 flushed at thread exit, 2 closed (thread ending)
};
constinit thread_local ThreadCache t_Cache = {};

struct ThreadCacheFlush {
    ~ThreadCacheFlush();
};
thread_local ThreadCacheFlush t_CacheFlush;

inline uint32_t ClassBytes(int cls) { return 8u << cls; }

inline void* CachePop(int cls) {
    void* e = t_Cache.head[cls];
    if (!e) return nullptr;
    t_Cache.head[cls] = bucket_detail::LoadLink(e);
    --t_Cache.count[cls];
    bucket_detail::Unpoison(e, ClassBytes(cls));
    return e;
}

// False when the element has to go to its pool instead.
inline bool CachePush(void* e, int cls) {
    if (t_Cache.count[cls] >= CACHE_LIMIT || t_Cache.state == 2) return false;
    if (t_Cache.state == 0) {
        // First use on this thread: construct the flush object, which
        // registers its destructor for the thread's exit.
        ThreadCacheFlush* volatile flush = &t_CacheFlush;
        (void)flush;
        t_Cache.state = 1;
    }
    bucket_detail::CheckNotFree(e);
    bucket_detail::Unpoison(e, sizeof(void*));
    std::memcpy(e, &t_Cache.head[cls], sizeof(void*));
    bucket_detail::Poison(e, ClassBytes(cls));
    t_Cache.head[cls] = e;
    ++t_Cache.count[cls];
    return true;
}

class ManagerLock {
public:
    ManagerLock() { s_MemoryManagerMutex.lock->Lock(); }
    ~ManagerLock() { Memory_Unlock(); }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;
};

ThreadCacheFlush::~ThreadCacheFlush() {
    ManagerLock hold;
    t_Cache.state = 2;
    for (int cls = 0; cls < SMALL_CLASSES; ++cls) {
        uint8_t unused;
        while (void* e = CachePop(cls)) PoolOfBlock(IndexedBlockOf(reinterpret_cast<uintptr_t>(e), &unused))->Free(e);
    }
}

// Allocation under the lock; `clear` zeroes the caller's `size` bytes.
inline void* AllocLocked(uint32_t size, const char* file, int32_t line, bool clear) {
    if (size >= 0xFFFFFFFFu - HEAP_HEADER + 1) return nullptr;
    void* p = PoolAllocLocked(size, clear);
    if (!p) {
        p = NewHeapBlock(size);
        if (clear) std::memset(p, 0, size);
    }
    if (Tracking()) TrackAlloc(p, size, file, line);
    return p;
}

inline void FreeLocked(void* p) {
    TrackFree(p);
    CBucketBase* pool = FindPoolLocked(p);
    if (pool && pool->Free(p)) return;
    if (HasHeapMarks(p)) {
        s_HeapTotal = int32_t(uint32_t(s_HeapTotal) - uint32_t(HeapBlockSize(p)));
        std::free(static_cast<unsigned char*>(p) - HEAP_HEADER);
        return;
    }
    std::free(p);
}

void NewHandler() { Platform_OutOfMemoryHandler(0); }

// Before any global object of any library: the pools serve from the first
// request of the process on.
__attribute__((constructor(101))) void StartUpBeforeGlobals() { Memory_StartUp(); }

}  // namespace

namespace {
// True for a size the manager can serve; null is the answer to the other
// sizes that fit in 32 bits, and the end of the process to larger ones.
bool Servable(uint64_t size) {
    if (size > 0xFFFFFFFFull) Platform_OutOfMemoryHandler(size);
    return size <= MEMORY_MAX_BLOCK;
}
}  // namespace

void* Memory_Alloc(uint64_t size, const char* file, int32_t line, bool clear) {
    if (size == 0 || !Servable(size)) return nullptr;
    if (size <= 256 && !Tracking()) {
        const int cls = SmallClassOfSize(size);
        if (void* e = CachePop(cls)) {
            if (clear) std::memset(e, 0, ClassBytes(cls));
            return e;
        }
    }
    ManagerLock hold;
    return AllocLocked(uint32_t(size), file, line, clear);
}

void* Memory_AllocBlock(uint64_t size, const char* file, int32_t line, bool clear) {
    if (!Servable(size)) return nullptr;
    ManagerLock hold;
    return AllocLocked(uint32_t(size), file, line, clear);
}

void* Memory_PoolAlloc(uint32_t size, bool clear) {
    ManagerLock hold;
    return PoolAllocLocked(size, clear);
}

void Memory_Free(void* p) {
    if (!p) return;
    const auto a = reinterpret_cast<uintptr_t>(p);
    uint8_t cls;
    if ((a >> ADDRESS_BITS) == 0 && !Tracking() && IndexedBlockOf(a, &cls) && cls != NOT_CACHED && CachePush(p, cls))
        return;
    ManagerLock hold;
    FreeLocked(p);
}

void* Memory_Realloc(void* p, uint64_t wanted, const char* file, int32_t line) {
    // A container that cannot grow cannot go on: the process ends as out of
    // memory, as when the standard heap refuses.
    if (wanted > MEMORY_MAX_BLOCK) Platform_OutOfMemoryHandler(wanted);
    const auto size = uint32_t(wanted);
    if (!p) return size == 0 ? nullptr : Memory_AllocBlock(size, file, line, true);
    ManagerLock hold;
    uint32_t capacity;
    bool heapBlock = false;
    if (CBucketBase* pool = FindPoolLocked(p)) {
        capacity = uint32_t(pool->GetElementSize());
    } else if (HasHeapMarks(p)) {
        capacity = HeapBlockSize(p);
        heapBlock = true;
    } else {
        g_DebugConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
        __builtin_trap();
    }
    if (capacity >= size) return p;
    if (heapBlock && !Tracking() && size <= 0xFFFFFFFFu - HEAP_HEADER) return GrowHeapBlock(p, capacity, size);
    void* grown = AllocLocked(size, file, line, true);
    if (!grown) return nullptr;
    std::memcpy(grown, p, capacity);
    FreeLocked(p);
    return grown;
}

void* Memory_ReallocArray(void** pp, uint64_t size, const char* file, int32_t line) {
    return *pp = Memory_Realloc(*pp, size, file, line);
}

bool Memory_IsHeapBlock(void* p) {
    if (!p) return false;
    ManagerLock hold;
    if (FindPoolLocked(p)) return false;
    return HasHeapMarks(p);
}

CBucketBase* Memory_FindPool(void* p) {
    ManagerLock hold;
    return FindPoolLocked(p);
}

void Memory_RegisterBlock(void* first, void* last) {
    ManagerLock hold;
    if (!s_Blocks) CreateBlockTable();
    if (s_BlockCount + 1 >= s_BlockCapacity) {
        s_BlockCapacity = s_BlockCapacity * 3 / 2;
        s_Blocks = static_cast<BlockRange*>(Memory_CrtRealloc(s_Blocks, size_t(s_BlockCapacity) * sizeof(BlockRange)));
    }
    const BlockRange range = {reinterpret_cast<uintptr_t>(first), reinterpret_cast<uintptr_t>(last)};
    int32_t at = 0;
    while (at < s_BlockCount && s_Blocks[at].first <= range.first) ++at;
    std::memmove(s_Blocks + at + 1, s_Blocks + at, size_t(s_BlockCount - at) * sizeof(BlockRange));
    s_Blocks[at] = range;
    ++s_BlockCount;
    IndexBlock(range.first, range.last);
}

void Memory_Init() {
    ManagerLock hold;
    s_Started = true;
}

void Memory_Unlock() { s_MemoryManagerMutex.lock->Unlock(); }

int Memory_ReportTotal() {
    int32_t total;
    {
        ManagerLock hold;
        total = s_HeapTotal;
    }
    g_OutputConsole->Output("Total memory used = %d(0x%08lx) bytes\n", total, static_cast<unsigned long>(uint32_t(total)));
    return total;
}

void Memory_NextFrame() {
    ManagerLock hold;
    ++s_FrameCount;
}

int32_t Memory_FrameCount() {
    ManagerLock hold;
    return s_FrameCount;
}

void* Memory_AllocSimple(uint64_t size) { return Memory_Alloc(size, "Files/Code/Code_Main", 1293, false); }
void* Memory_ReallocSimple(void* p, uint64_t size) { return Memory_Realloc(p, size, "Files/Code/Code_Main", 1298); }
void Memory_FreeSimple(void* p) { Memory_Free(p); }

void Memory_PushTag(const char*) {}
void Memory_PopTag() {}
void Memory_OnPoolGrow(int, int) {}
void Memory_OnMainLoopStart() {}
void Memory_Shutdown() {}
void Memory_WriteEventRecord(const char*, ...) {}

int Memory_StartUp() {
    std::set_new_handler(NewHandler);
    Memory_Init();
    return 0;
}

void Platform_OutOfMemoryHandler(size_t size) {
    if (s_OutOfMemoryBox) s_OutOfMemoryBox("Out of Memory!", "Fatal Memory Error");
    std::printf("Out of Memory allocating %zu bytes\n", size);
    std::fflush(stdout);
    std::_Exit(-1);
}

void Memory_SetOutOfMemoryBox(MemoryMessageBoxFn show) { s_OutOfMemoryBox = show; }

void* Memory_CrtAlloc(size_t size) {
    void* p = std::malloc(size);
    if (!p) Platform_OutOfMemoryHandler(size);
    return p;
}

void* Memory_CrtRealloc(void* p, size_t size) {
    void* q = std::realloc(p, size);
    if (!q) Platform_OutOfMemoryHandler(size);
    return q;
}

void Memory_CheckFailed(void* element, int blockBytes, int elementSize) {
    std::fprintf(stderr, "Memory pool check failed: element %p outside every block (block %d bytes, element %d bytes)\n",
                 element, blockBytes, elementSize);
    std::abort();
}

uint64_t Memory_TrackBegin() {
    ManagerLock hold;
    ++s_TrackDepth;
    return s_TrackSerial;
}

int Memory_TrackEnd(uint64_t mark, tagIConsole* report) {
    ManagerLock hold;
    int live = 0;
    if (s_Live) {
        for (const auto& [p, r] : *s_Live) {
            if (r.serial <= mark) continue;
            ++live;
            if (report) report->Output("%s(%d): %u bytes at %p\n", r.file, r.line, r.size, p);
        }
    }
    if (s_TrackDepth > 0 && --s_TrackDepth == 0 && s_Live) s_Live->clear();
    return live;
}
