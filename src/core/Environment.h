// What the process and the machine answer the runtime: environment
// variables, and the byte order of vertex data.
#pragma once

// The variable's value as a new memory-manager text (Memory_Free), or null
// when it is not set.
char* Platform_GetEnvVar(const char* name);

// Vertex buffers copied to and from binary buffers keep their bytes as they
// are: this platform's byte order is the buffers' byte order.
inline bool Vertex_NeedsEndianSwap() {
    return false;
}
