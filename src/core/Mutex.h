// The runtime's one lock primitive: a recursive mutex. The owning thread may
// lock again and must unlock as often.
//
// RecursiveLock keeps the uncontended path to one compare-and-swap on lock
// and one atomic decrement on unlock, with the recursion test (owner word)
// in front, because the memory manager takes it around every allocation and
// free. Contended lockers sleep on a futex-backed atomic wait (the classic
// three-state mutex: 0 free, 1 held, 2 held with sleepers), so a holder that
// is descheduled costs the others no spinning.
#pragma once

#include <atomic>
#include <cstdint>

class RecursiveLock {
public:
    constexpr RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Lock() {
        const uintptr_t self = Self();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        int expected = 0;
        if (!state_.compare_exchange_strong(expected, 1, std::memory_order_acquire,
                                            std::memory_order_relaxed))
            LockSlow();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }

    // Only the owner may call it.
    void Unlock() {
        if (--depth_ != 0) return;
        owner_.store(0, std::memory_order_relaxed);
        if (state_.fetch_sub(1, std::memory_order_release) != 1) UnlockSlow();
    }

    bool HeldByCaller() const { return owner_.load(std::memory_order_relaxed) == Self(); }

private:
    // A per-thread address: unique among live threads and never 0.
    static uintptr_t Self() {
        static thread_local char token;
        return reinterpret_cast<uintptr_t>(&token);
    }
    void LockSlow();
    void UnlockSlow();

    std::atomic<int> state_{0};
    std::atomic<uintptr_t> owner_{0};
    uint32_t depth_ = 0;
};

// One field, as the rest of the runtime expects: the lock itself lives on the
// standard heap, so a Mutex can sit in zero-initialised data and be set up
// late.
struct Mutex {
    RecursiveLock* lock;
};

// The name only documents which lock this is ("MemoryManagerMutex",
// "DsMutex", "TermMutex", ...).
void Mutex_Init(Mutex* m, const char* name);
Mutex* Mutex_Construct(Mutex* m, const char* name);
bool Mutex_Lock(Mutex* m);  // always true
int Mutex_Unlock(Mutex* m);  // always 0
void Mutex_Destroy(Mutex* m);

// Scoped hold of a Mutex; unlocks also when an exception passes.
class MutexGuard {
public:
    explicit MutexGuard(Mutex* m) : m_(m) { Mutex_Lock(m_); }
    ~MutexGuard() { Mutex_Unlock(m_); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    Mutex* m_;
};
