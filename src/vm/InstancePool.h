// Where instance records live. Instances are the records every event walk
// visits one after another; taken from the general heap they lie scattered
// among other blocks, a record or so to a page, and a walk over many of them
// spends its time on address translation and on lines it cannot fetch
// ahead. Here they are carved out of blocks of INSTANCE_BLOCK_BYTES (asked
// to be backed by large pages), so instances made one after another sit one
// after another: an object's instance list, kept in making order, is then
// walked through memory in one direction at a fixed stride.
//
// A block hands out its never-used records first and reuses freed ones
// after; a block left with no live record is kept as the one spare or given
// back to the system. Safe to call from any thread.
#pragma once

#include <cstddef>

// A record of `bytes` (sizeof(CInstance)) aligned to a cache line. When the
// system gives no block, the process's new-handler is called as operator
// new calls it, and std::bad_alloc thrown when there is none.
void* InstancePool_Take(size_t bytes);
// Gives a record of InstancePool_Take back; null does nothing.
void InstancePool_Give(void* record);
