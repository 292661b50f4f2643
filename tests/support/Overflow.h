// Overflowing the calling thread's stack on purpose, for the stack-overflow
// guard's tests.
#pragma once

// Recurses until the stack runs out; it never returns.
int Test_OverflowStack(int depth = 0);
