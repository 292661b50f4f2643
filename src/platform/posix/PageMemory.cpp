// Anonymous private mappings. The alignment is had by mapping one
// alignment's worth more and cutting the ends off; the large-page request is
// advice, which kernels without transparent huge pages ignore or refuse
// harmlessly.
#include "platform/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>

void* Platform_MapPages(size_t bytes, size_t alignment, bool largePages) {
    if (bytes == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    const size_t span = bytes + alignment;
    if (span < bytes) return nullptr;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + alignment - 1) & ~(uintptr_t(alignment) - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = start + span;
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    if (largePages) madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)largePages;
#endif
    return block;
}

void Platform_UnmapPages(void* block, size_t bytes) {
    if (block && bytes) munmap(block, bytes);
}
