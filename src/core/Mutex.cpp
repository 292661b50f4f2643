#include "core/Mutex.h"

#include <cstdlib>
#include <new>

#include "core/Memory.h"

void RecursiveLock::LockSlow() {
    // A short spin first: the memory manager's critical sections are a few
    // dozen instructions, so the holder is usually about to leave.
    for (int i = 0; i < 64; ++i) {
        int expected = 0;
        if (state_.load(std::memory_order_relaxed) == 0 &&
            state_.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                         std::memory_order_relaxed))
            return;
    }
    // From here on announce sleepers (state 2); whoever takes the lock this
    // way keeps state 2, so its unlock wakes the next sleeper.
    while (state_.exchange(2, std::memory_order_acquire) != 0) state_.wait(2, std::memory_order_relaxed);
}

void RecursiveLock::UnlockSlow() {
    state_.store(0, std::memory_order_release);
    state_.notify_one();
}

void Mutex_Init(Mutex* m, const char* name) {
    void* storage = std::malloc(sizeof(RecursiveLock));
    if (!storage) Platform_OutOfMemoryHandler(sizeof(RecursiveLock));
    m->lock = new (storage) RecursiveLock();
}

Mutex* Mutex_Construct(Mutex* m, const char* name) {
    Mutex_Init(m, name);
    return m;
}

bool Mutex_Lock(Mutex* m) {
    m->lock->Lock();
    return true;
}

int Mutex_Unlock(Mutex* m) {
    m->lock->Unlock();
    return 0;
}

void Mutex_Destroy(Mutex* m) {
    if (!m->lock) return;
    m->lock->~RecursiveLock();
    std::free(m->lock);
    m->lock = nullptr;
}
