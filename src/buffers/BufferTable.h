// The buffer table: buffers named by integer ids. A slot is empty, reserved
// (while its creator builds the buffer) or holds a buffer; the table starts
// empty, doubles when full (32 slots the first time) and never shrinks.
#pragma once

#include <cstdint>

class IBuffer;

// The first empty slot, marked reserved, under the "Buffer_Alloc" lock.
int32_t Buffer_ReserveIndex();
// Null for ids outside the table and for empty or reserved slots.
IBuffer* Buffer_Get(int32_t id);
// A type above 4 is a runtime error and makes no buffer (the id returned
// then names an empty slot). Type 3 makes a fast buffer.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// The caller guarantees 0 <= id < the table's length.
void Buffer_Delete(int32_t id);
// Shut-down: every buffer destroyed, every slot emptied.
void Buffer_DeleteAll();

// A fixed buffer of alignment 1 over the caller's block; the buffer frees
// it when `owns` is set.
int32_t Buffer_CreateFromMemory(uint8_t* block, int32_t size, bool owns);
// Puts a buffer made elsewhere into the first free slot; its id.
int32_t Buffer_Adopt(IBuffer* buffer);
// The buffer's Write; an id naming no buffer is the runtime error
// "Illegal Buffer Index %d" and gives -1.
struct RValue;
int32_t Buffer_WriteValue(int32_t id, int32_t type, RValue* value);

// "Buffers..": the buffer_* built-ins.
void Buffer_RegisterFunctions();
