#include "support/Overflow.h"

namespace {
volatile int g_Limit = 1 << 30;
}

// Each frame is kept by its volatile use; the limit is never reached, but
// the compiler cannot know it and turn the recursion into a loop.
int Test_OverflowStack(int depth) {
    volatile char frame[512];
    frame[depth % 512] = static_cast<char>(depth);
    if (depth >= g_Limit) return frame[0];
    return Test_OverflowStack(depth + 1) + frame[depth % 512];
}
