// The native call stack of the calling thread, for diagnostics.
#pragma once

#include <cstddef>
#include <cstdint>

// Fills `frames` with up to `max` addresses, innermost first: the first one
// lies in the caller of this routine. Returns how many.
int Platform_CaptureStack(void** frames, int max);

// Names the function holding `address` (demangled where possible) and gives
// that function's start address. False, with `name` set to "?" and the
// address itself as start, when no symbol covers it.
bool Platform_DescribeAddress(void* address, char* name, size_t size, uintptr_t* start);
