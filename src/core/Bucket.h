// Fixed-size pools.
//
// A pool (`CBucket<E, B, R>`) hands out elements of E bytes (a power of two)
// carved from blocks of B usable bytes that it takes from the standard heap
// and never gives back. A block is
//
//     [next block][owning pool][ ... 0x78 fill ... elements ... ]
//      8 bytes     8 bytes
//
// and its first element starts at (block + 16 + E) rounded down to a multiple
// of E, so every element is aligned to its own size; a block therefore holds
// B / E - 1 elements. Free elements form a singly linked list through their
// first 8 bytes; elements are carved lowest address first and pushed, so a
// fresh block hands out its highest element first.
//
// Registered pools (R = 1) are the memory manager's size classes: their
// blocks go into the manager's block table and carry their pool in the
// second word, so Memory_Free finds the pool from any element address.
// Private pools (R = 0) are used directly by their owner on one thread and
// check ownership themselves on free.
//
// Under AddressSanitizer every element on a free list is poisoned: a read or
// write through a dangling pointer into a pool is reported like one into the
// standard heap, and freeing an element twice stops the process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Memory.h"

#if defined(MARROWEN_SANITIZE)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

class CBucketBase {
public:
    constexpr CBucketBase() = default;

    // Forgets every block: block list, free list and in-use count become 0
    // (the free count keeps its value). Returns 0.
    virtual int Reset() = 0;
    // Stops the process when an element on the free list lies outside every
    // block of the pool.
    virtual void Validate() = 0;
    virtual int GetElementSize() = 0;
    // Puts an element back on the free list; private pools answer false and
    // change nothing for an element that none of their blocks holds.
    virtual bool Free(void* element) = 0;

protected:
    ~CBucketBase() = default;
};

namespace bucket_detail {

constexpr uintptr_t BLOCK_HEADER = 16;

inline void Poison(void* p, size_t n) {
#if defined(MARROWEN_SANITIZE)
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
inline void Unpoison(void* p, size_t n) {
#if defined(MARROWEN_SANITIZE)
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}
// Reads the link of a free element, which is poisoned under ASan.
inline void* LoadLink(void* element) {
    Unpoison(element, sizeof(void*));
    void* next;
    std::memcpy(&next, element, sizeof next);
    return next;
}
inline void CheckNotFree(void* element) {
#if defined(MARROWEN_SANITIZE)
    if (__asan_address_is_poisoned(element)) {
        __sanitizer_print_stack_trace();
        std::fprintf(stderr, "Memory pool element %p freed while already free\n", element);
        std::abort();
    }
#endif
}

}  // namespace bucket_detail

template <uint32_t E, uint32_t B, int R>
class CBucket final : public CBucketBase {
    static_assert((E & (E - 1)) == 0 && E >= sizeof(void*), "element size must be a power of two");
    static_assert(B % E == 0 && B / E >= 2, "a block must hold at least one element");

public:
    static constexpr uint32_t ELEMENT_SIZE = E;
    static constexpr uint32_t BLOCK_BYTES = B;
    static constexpr uint32_t ELEMENTS_PER_BLOCK = B / E - 1;
    static constexpr size_t BLOCK_ALLOCATION = size_t(B) + E + bucket_detail::BLOCK_HEADER;

    constexpr CBucket() = default;

    int Reset() override {
        blockList = nullptr;
        freeList = nullptr;
        inUse = 0;
        return 0;
    }

    void Validate() override {
        for (void* e = freeList; e;) {
            if (!Owns(e)) Memory_CheckFailed(e, B, E);
            void* next = bucket_detail::LoadLink(e);
            bucket_detail::Poison(e, E);
            e = next;
        }
    }

    int GetElementSize() override { return E; }

    bool Free(void* element) override {
        if constexpr (R == 0) {
            if (!Owns(element)) return false;
        }
        bucket_detail::CheckNotFree(element);
        Push(element);
        --inUse;
        return true;
    }

    void* Alloc(bool clear) {
        if (!freeList) AddBlock();
        void* e = freeList;
        freeList = bucket_detail::LoadLink(e);
        bucket_detail::Unpoison(e, E);
        --freeCount;
        ++inUse;
        if (clear) std::memset(e, 0, E);
        return e;
    }

    void AddBlock() {
        if constexpr (R == 0) Memory_OnPoolGrow(B, E);
        auto* block = static_cast<unsigned char*>(Memory_CrtAlloc(BLOCK_ALLOCATION));
        std::memset(block + 8, 0x78, BLOCK_ALLOCATION - 8);
        std::memcpy(block, &blockList, sizeof blockList);
        blockList = block;
        if constexpr (R != 0) {
            CBucketBase* self = this;
            std::memcpy(block + 8, &self, sizeof self);
            Memory_RegisterBlock(block, block + BLOCK_ALLOCATION - 1);
        }
        const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + bucket_detail::BLOCK_HEADER + E) & ~uintptr_t(E - 1);
        auto* element = reinterpret_cast<unsigned char*>(first);
        bucket_detail::Poison(element, size_t(ELEMENTS_PER_BLOCK) * E);
        for (uint32_t i = 0; i < ELEMENTS_PER_BLOCK; ++i, element += E) Push(element);
    }

    // The block whose usable bytes hold p, or null.
    void* Owns(void* p) const {
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (void* b = blockList; b; b = NextBlock(b)) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(b) + bucket_detail::BLOCK_HEADER;
            if (a >= start && a < start + B) return b;
        }
        return nullptr;
    }

    static void* NextBlock(void* block) {
        void* next;
        std::memcpy(&next, block, sizeof next);
        return next;
    }

    void* blockList = nullptr;  // newest block first
    void* freeList = nullptr;
    int32_t inUse = 0;
    int32_t freeCount = 0;

private:
    void Push(void* e) {
        bucket_detail::Unpoison(e, sizeof(void*));
        std::memcpy(e, &freeList, sizeof freeList);
        bucket_detail::Poison(e, E);
        freeList = e;
        ++freeCount;
    }
};
