// The debugger's wire: little-endian numbers packed without padding, written
// to a reply and read from a request, both in-memory streams. A field
// missing at the end of a short request reads as 0.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/Stream.h"

inline void Wire_U8(CStream* s, uint8_t v) { Stream_WriteBytes(s, &v, 1); }
inline void Wire_U16(CStream* s, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Stream_WriteBytes(s, b, 2);
}
inline void Wire_U32(CStream* s, uint32_t v) { Stream_WriteInt32(s, int32_t(v)); }
inline void Wire_S32(CStream* s, int32_t v) { Stream_WriteInt32(s, v); }
inline void Wire_U64(CStream* s, uint64_t v) { Stream_WriteInt64(s, int64_t(v)); }
inline void Wire_F64(CStream* s, double v) { Stream_WriteDouble(s, v); }
inline void Wire_F32(CStream* s, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Wire_U32(s, bits);
}
// An address as the debugger sees it: a signed 64-bit number.
inline void Wire_Address(CStream* s, const void* p) { Wire_U64(s, uint64_t(reinterpret_cast<uintptr_t>(p))); }

inline uint8_t Wire_ReadU8(CStream* s) {
    uint8_t v = 0;
    Stream_ReadBytes(s, &v, 1);
    return v;
}
inline int32_t Wire_Remaining(const CStream* s) { return int32_t(s->size - s->position); }
// A field cut short by the end of the request reads as 0 and takes the
// bytes that are left, so that a list read "while bytes remain" ends.
inline bool Wire_Short(CStream* s, int32_t bytes) {
    if (Wire_Remaining(s) >= bytes) return false;
    s->position = s->size > s->position ? s->size : s->position;
    return true;
}
inline uint32_t Wire_ReadU32(CStream* s) { return Wire_Short(s, 4) ? 0 : uint32_t(Stream_ReadInt32(s)); }
inline int32_t Wire_ReadS32(CStream* s) { return Wire_Short(s, 4) ? 0 : Stream_ReadInt32(s); }
inline uint64_t Wire_ReadU64(CStream* s) { return Wire_Short(s, 8) ? 0 : uint64_t(Stream_ReadInt64(s)); }
inline double Wire_ReadF64(CStream* s) { return Wire_Short(s, 8) ? 0 : Stream_ReadDouble(s); }

// A count-prefixed list: the count word is written as 0 first and patched
// when the entries are known.
inline int32_t Wire_BeginCount(CStream* s) {
    const int32_t at = Stream_GetPosition(s);
    Wire_U32(s, 0);
    return at;
}
inline void Wire_EndCount(CStream* s, int32_t at, uint32_t count) {
    const int32_t end = Stream_GetPosition(s);
    Stream_SetPosition(s, at);
    Wire_U32(s, count);
    Stream_SetPosition(s, end);
}

// A debugger string: u32 length with the NUL, the bytes and the NUL; a null
// text goes as "<null>".
void Debug_WriteString(CStream* s, const char* text);
// A request string (u32 n, n bytes with the sender's NUL) as a new
// zero-terminated memory-manager block, or null for n = 0. A length beyond
// the request takes only the bytes that are there.
char* Debug_ReadString(CStream* s);
// u32 n, the n bytes, zero bytes up to the next multiple of 4.
void Debug_WriteBytesAligned(CStream* s, const uint8_t* bytes, int32_t n);
