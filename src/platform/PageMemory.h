// Memory taken from the system in whole pages, for allocators that carve
// their own records out of large blocks.
#pragma once

#include <cstddef>

// `bytes` of zeroed, readable and writable memory whose start is a multiple
// of `alignment` (a power of two, at least the page size); `bytes` is a
// multiple of the page size. With largePages the system is asked to back the
// block with large pages where it can (fewer address translations for a
// block walked end to end); without them, or where it cannot, the block is
// backed as any other memory. Null when the system refuses.
void* Platform_MapPages(size_t bytes, size_t alignment, bool largePages);
// Gives a block of Platform_MapPages back, with the same size.
void Platform_UnmapPages(void* block, size_t bytes);
