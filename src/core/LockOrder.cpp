#include "core/LockOrder.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The locks the thread holds, innermost last. Nesting is shallow: a handful
// of named locks, each taken recursively a few times at most.
constexpr int kMaxHeld = 64;
thread_local int32_t t_HeldRank[kMaxHeld];
thread_local const char* t_HeldName[kMaxHeld];
thread_local int t_HeldCount = 0;

}  // namespace

void LockOrder_Enter(LockRank rank, const char* name) {
#ifdef MARROWEN_SANITIZE
    // Taking again a recursive lock the thread already holds never waits,
    // whatever was taken since.
    bool again = false;
    for (int i = 0; i < t_HeldCount && i < kMaxHeld; ++i) again = again || t_HeldRank[i] == rank;
    for (int i = 0; i < t_HeldCount && !again; ++i) {
        if (t_HeldRank[i] > rank) {
            std::fprintf(stderr, "lock order: \"%s\" taken while holding \"%s\"\n", name, t_HeldName[i]);
            std::abort();
        }
    }
#endif
    if (t_HeldCount < kMaxHeld) {
        t_HeldRank[t_HeldCount] = rank;
        t_HeldName[t_HeldCount] = name;
    }
    ++t_HeldCount;
}

void LockOrder_Leave(LockRank rank) {
    if (t_HeldCount > 0) --t_HeldCount;
}
