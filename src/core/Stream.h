// CStream: a growable byte stream in memory with one read/write position.
//
// Typed reads and writes are little-endian (i32 4 bytes, i64 and double 8
// bytes); a string is an i32 byte count followed by its bytes. The
// containers serialise through it and export it as upper-case hexadecimal
// text; the resource loaders read through it.
//
// Invariant kept by every operation: a read or write touches only bytes in
// [0, size) of the buffer; a position outside that range reads nothing and
// (for a write below 0) writes nothing. Size and position stay below 2^31.
#pragma once

#include <cstdint>

struct CStream {
    uint8_t borrowed;  // the buffer belongs to someone else: never freed or grown here
    int64_t size;      // bytes of content (for a stream being written: the buffer's length)
    int64_t position;
    uint8_t* buffer;  // a memory-manager block unless borrowed
};

CStream* Stream_Construct(CStream* s, int32_t n);
CStream* Stream_New(int32_t n);
// Takes the block as the stream's content; `borrowed` is left as it was.
void Stream_Attach(CStream* s, uint8_t* data, int32_t n);
void Stream_Destroy(CStream* s);
void Stream_Delete(CStream* s);

uint8_t* Stream_GetBuffer(const CStream* s);
int32_t Stream_GetSize(const CStream* s);
int32_t Stream_GetPosition(const CStream* s);
void Stream_SetPosition(CStream* s, int32_t p);
// origin 0 start, 1 current, 2 end; returns the low 32 bits of the position.
int32_t Stream_Seek(CStream* s, int32_t offset, int32_t origin);

int32_t Stream_ReadBytes(CStream* s, void* dst, int32_t n);
inline int32_t Stream_Read(CStream* s, void* dst, int32_t n) {
    return Stream_ReadBytes(s, dst, n);
}
int32_t Stream_WriteBytes(CStream* s, const void* src, int32_t n);

void Stream_WriteInt32(CStream* s, int32_t v);
void Stream_WriteInt64(CStream* s, int64_t v);
void Stream_WriteDouble(CStream* s, double v);
void Stream_WriteString(CStream* s, const char* text);
// Fewer bytes left than the value's width: 0, and the position stays.
int32_t Stream_ReadInt32(CStream* s);
int64_t Stream_ReadInt64(CStream* s);
double Stream_ReadDouble(CStream* s);
// *out becomes a new zero-terminated block (Memory_Free) or null for length 0.
void Stream_ReadString(CStream* s, char** out);

// The bytes before the position as upper-case hex text (a new block), or null.
void Stream_ToHex(const CStream* s, char** out);
// Replaces the content with the decoded pairs of hex digits; 0 for an empty
// text, else the number of bytes.
int32_t Stream_FromHex(CStream* s, const char* text);

int64_t Stream_CopyFrom(CStream* dst, CStream* src, int64_t n, bool borrow);

// zlib inflate of src from its position, appended to dst: 0, or a zlib code.
int32_t Stream_Inflate(CStream* src, CStream* dst);
// A u32-length-prefixed zlib section at src's position, inflated into a new
// stream; null when the data does not inflate.
CStream* Stream_DecompressSection(CStream* src);

// The byte permutation of scrambled resource data. Unscramble undoes what
// Scramble did with the same seed; count <= 0 means to the end.
void Stream_Unscramble(CStream* s, int32_t seed, int32_t start, int32_t count);
void Stream_Scramble(CStream* s, int32_t seed, int32_t start, int32_t count);
