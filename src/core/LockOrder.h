// The order in which the runtime's named locks may nest.
//
// A thread that holds a lock may take only locks of a higher rank (or the
// same recursive lock again). Two threads that follow this order can never
// wait for each other in a cycle. Every named lock is listed here, and only
// here; code that takes one brackets it with LockOrder_Enter and
// LockOrder_Leave so that the test build catches an inverted nesting.
#pragma once

#include <cstdint>

enum LockRank : int32_t {
    LOCK_RANK_HTTP = 10,            // "HttpMutex": the asynchronous request list
    LOCK_RANK_DS = 20,              // "DsMutex": the ds_map table and nested container clears
    LOCK_RANK_BUFFER_ALLOC = 30,    // "Buffer_Alloc": reservation of buffer ids
    LOCK_RANK_MEMORY_MANAGER = 90,  // "MemoryManagerMutex": taken inside everything else
};

// Records that the calling thread now holds a lock of this rank. In the
// checked (sanitizer) build an inverted nesting aborts with both names.
void LockOrder_Enter(LockRank rank, const char* name);
void LockOrder_Leave(LockRank rank);
