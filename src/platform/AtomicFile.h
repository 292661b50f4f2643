// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file beside the target, are flushed to the disk, and the
// temporary file is renamed over the target in one step.
#pragma once

#include <cstddef>

// False when any step fails; the target is then unchanged.
bool Platform_WriteFileAtomically(const char* path, const void* data, size_t size);
