// Binary buffers: a block of bytes with a read/write position, a kind that
// decides what happens at the end (stop, grow or wrap round), an alignment
// that every typed read and write honours, and typed values converted to
// and from script values.
//
// Layout: `data` is the first usable byte (the raw block rounded up to the
// alignment), `size` bytes long. `usedSize` is the highest offset written so
// far (never above `size`). In a wrap buffer `wrapPhase` carries the bytes
// passed over by earlier wraps modulo the alignment, so that alignment stays
// true across wraps when the size is not a multiple of it.
//
// Invariant: no operation reads or writes outside [data, data + size),
// whatever the position, offsets and counts it is given.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/NumberCast.h"
#include "core/RValue.h"
#include "core/ValueArgs.h"

enum BufferType : int32_t {
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
    BUFFER_VBUFFER = 4,
    BUFFER_NETWORK = 5,  // a constant only: no buffer of this kind is made
};

enum BufferDataType : int32_t {
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_STRING = 11,
    BUFFER_U64 = 12,
    BUFFER_TEXT = 13,
};

enum BufferSeek : int32_t { BUFFER_SEEK_START = 0, BUFFER_SEEK_RELATIVE = 1, BUFFER_SEEK_END = 2 };

// Bytes of one item of the type (buffer_sizeof); 0 for strings, text and
// unknown codes.
inline int32_t Buffer_SizeOf(int32_t type) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8:
        case BUFFER_BOOL:
            return 1;
        case BUFFER_U16:
        case BUFFER_S16:
        case BUFFER_F16:
            return 2;
        case BUFFER_U32:
        case BUFFER_S32:
        case BUFFER_F32:
            return 4;
        case BUFFER_F64:
        case BUFFER_U64:
            return 8;
        default:
            return 0;
    }
}
// The alignment a buffer gets for a requested one: the smallest power of two
// at or above the low nine bits (1 to 512 as asked; 1024 gives 1).
int32_t Buffer_NormaliseAlignment(int32_t alignment);

// Item conversions. The kinds scripts write most (real, int32, int64) are
// converted here; every other kind goes through the argument getters, which
// read strings as numbers and refuse what is no number.
namespace BufferItem {

inline int32_t ToInt32(const RValue* v) {
    const uint32_t kind = Value_Kind(v);
    if (kind == VALUE_REAL) return std::isfinite(v->real) ? Number_TruncToInt32(v->real) : 0;
    if (kind == VALUE_INT32) return v->i32;
    if (kind == VALUE_INT64) return int32_t(v->i64);
    return Value_GetArgInt32(v, 0);
}

inline int64_t ToInt64(const RValue* v) {
    const uint32_t kind = Value_Kind(v);
    if (kind == VALUE_REAL) return std::isfinite(v->real) ? Number_TruncToInt64(v->real) : 0;
    if (kind == VALUE_INT32) return v->i32;
    if (kind == VALUE_INT64) return v->i64;
    return Value_GetArgInt64(v, 0);
}

inline uint32_t ToUInt32(const RValue* v) {
    const uint32_t kind = Value_Kind(v);
    if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) return uint32_t(ToInt64(v));
    return Value_GetArgUInt32(v, 0);
}

inline double ToReal(const RValue* v) {
    const uint32_t kind = Value_Kind(v);
    if (kind == VALUE_REAL) return std::isfinite(v->real) ? v->real : 0.0;
    if (kind == VALUE_INT32) return v->i32;
    if (kind == VALUE_INT64) return double(v->i64);
    return Value_GetArgReal(v, 0);
}

inline float ToFloat(const RValue* v) {
    const uint32_t kind = Value_Kind(v);
    if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) return float(ToReal(v));
    return Value_GetArgFloat(v, 0);
}

template <typename T>
inline void Store(uint8_t* at, T v) {
    std::memcpy(at, &v, sizeof(T));
}

// Stores the value as a fixed-size item (any type of nonzero size but f16)
// at `at`. Fill reads 16- and 32-bit unsigned items as signed integers.
inline void Encode(int32_t type, const RValue* value, uint8_t* at, bool fillRules) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8:
            Store(at, uint8_t(ToInt32(value)));
            break;
        case BUFFER_U16:
            Store(at, uint16_t(fillRules ? uint32_t(ToInt32(value)) : ToUInt32(value)));
            break;
        case BUFFER_S16:
            Store(at, uint16_t(ToInt32(value)));
            break;
        case BUFFER_U32:
            Store(at, fillRules ? uint32_t(ToInt32(value)) : ToUInt32(value));
            break;
        case BUFFER_S32:
            Store(at, ToInt32(value));
            break;
        case BUFFER_F32:
            Store(at, ToFloat(value));
            break;
        case BUFFER_F64:
            Store(at, ToReal(value));
            break;
        case BUFFER_BOOL:
            Store(at, uint8_t(Value_GetArgBool(value, 0) ? 1 : 0));
            break;
        case BUFFER_U64:
            Store(at, ToInt64(value));
            break;
        default:
            break;
    }
}

// The script value of a fixed-size item at `at` (real 0 for f16 and
// unknown types). Whatever `out` held is released.
inline void Decode(int32_t type, const uint8_t* at, RValue* out) {
    auto get = [&](auto v) {
        std::memcpy(&v, at, sizeof v);
        return v;
    };
    auto setInt32 = [&](int32_t v) {
        out->i64 = 0;
        out->i32 = v;
        out->kind = VALUE_INT32;
    };
    auto setInt64 = [&](int64_t v) {
        out->i64 = v;
        out->kind = VALUE_INT64;
    };
    Value_Release(out);
    out->flags = 0;
    switch (type) {
        case BUFFER_U8:
        case BUFFER_BOOL:
            setInt32(get(uint8_t()));
            break;
        case BUFFER_S8:
            setInt32(get(int8_t()));
            break;
        case BUFFER_U16:
            setInt32(get(uint16_t()));
            break;
        case BUFFER_S16:
            setInt32(get(int16_t()));
            break;
        case BUFFER_S32:
            setInt32(get(int32_t()));
            break;
        case BUFFER_U32:
            setInt64(get(uint32_t()));
            break;
        case BUFFER_U64:
            setInt64(get(int64_t()));
            break;
        case BUFFER_F32:
            out->real = get(float());
            out->kind = VALUE_REAL;
            break;
        case BUFFER_F64:
            out->real = get(double());
            out->kind = VALUE_REAL;
            break;
        default:
            out->real = 0;
            out->kind = VALUE_REAL;
            break;
    }
}

}  // namespace BufferItem

class IBuffer {
public:
    IBuffer();
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    // Over a caller's block (not re-aligned); freed on destruction when owned.
    IBuffer(uint8_t* block, int32_t size, int32_t type, int32_t alignment, bool owns);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0, -1 for a type it cannot write or a missing text, -2 for no room.
    // A number item that fits at the position of a buffer that does not
    // wrap, the position aligned, is written here; everything else by
    // WriteItem.
    virtual int32_t Write(int32_t type, RValue* value) {
        const int64_t p = FastItemOffset(type);
        if (p < 0) return WriteItem(type, value);
        BufferItem::Encode(type, value, data + p, false);
        const int32_t end = int32_t(p) + Buffer_SizeOf(type);
        position = end;
        if (end > usedSize) usedSize = end;
        return 0;
    }
    // 0, or -1 with the result real -3 past the end (real 0 for f16 and
    // unknown types).
    virtual int32_t Read(int32_t type, RValue* out) {
        const int64_t p = FastItemOffset(type);
        if (p < 0) return ReadItem(type, out);
        position = int32_t(p) + Buffer_SizeOf(type);
        BufferItem::Decode(type, data + p, out);
        return 0;
    }
    virtual int32_t Seek(int32_t base, int32_t offset);
    virtual void Peek(int32_t offset, int32_t type, RValue* out);
    virtual void Poke(int32_t offset, int32_t type, RValue* value);
    virtual bool Save(const char* name, int32_t offset, int32_t size);
    virtual bool Load(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset);
    virtual void Base64Encode(RValue* out, int32_t offset, int32_t size);
    virtual bool Base64Decode(const char* text, int32_t destinationOffset, int32_t size);
    virtual void MD5(RValue* out, int32_t offset, int32_t size);
    virtual void SHA1(RValue* out, int32_t offset, int32_t size);
    virtual int32_t Resize(int32_t newSize);
    virtual void Copy(int32_t offset, int32_t size, IBuffer* destination, int32_t destinationOffset);
    virtual void Fill(int32_t offset, int32_t size, int32_t type, RValue* value, int32_t stride,
                      bool zeroGaps);
    // The surface's pixels as 32-bit values (blue, green, red, alpha), row by
    // row from `offset`, `rowGap` untouched bytes after each row; nothing
    // unless the surface exists and the buffer holds every row. The mode is
    // not used.
    virtual void GetSurface(int32_t surface, int32_t mode, int32_t offset, int32_t rowGap);
    // Uploads width x height 32-bit pixels from `offset` into the surface;
    // nothing unless the surface exists and the buffer holds them all. The
    // row gap is not used.
    virtual void SetSurface(int32_t surface, int32_t offset, int32_t rowGap);
    // A new memory-manager block (Memory_Free) and its length, or null.
    virtual uint8_t* Compress(int32_t offset, int32_t size, int32_t* outLength);
    virtual uint8_t* Decompress(int32_t* outLength);

    int32_t WriteBytes(const void* source, int32_t size, int32_t count);
    int32_t ReadBytes(void* destination, int32_t size, int32_t count);
    // A null text writes the one-character text holding byte 4.
    int32_t WriteString(const char* text);
    // A new memory-manager text, or null when no string was read.
    char* ReadString();
    // A new block holding a range of the buffer (offset clamped, a negative
    // size meaning to the end; with `wrap` the range may continue at 0).
    void CopyOut(uint8_t** out, int32_t* outLength, int32_t offset, int32_t size, bool wrap);
    void CopyIn(const uint8_t* block, int32_t length, int32_t sourceOffset, int32_t size,
                int32_t destinationOffset);

    int32_t WriteS32(int32_t v);
    int32_t WriteU32(uint32_t v);
    int32_t WriteU64(uint64_t v);
    int32_t WriteF32(float v);
    int32_t ReadS32();
    uint32_t ReadU32();
    float ReadF32();

    uint8_t* GetData() { return data; }
    bool Wraps() const { return type == BUFFER_WRAP; }
    bool Grows() const { return type == BUFFER_GROW; }

    uint8_t* rawBlock = nullptr;
    int32_t rawSize = 0;
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t alignment = 1;
    int32_t type = BUFFER_GROW;
    int32_t position = 0;
    int32_t usedSize = 0;
    int32_t wrapPhase = 0;
    int32_t useCount = 0;
    RValue scratch;
    bool ownsMemory = true;
    // Set by every typed read that failed (past the end, or a type the
    // buffer cannot read); never cleared by the buffer. Readers of records
    // with no length of their own (saved games) clear it and test it after.
    bool readFailed = false;

protected:
    // Every item of Write and Read: text, f16, unknown types, wrapping,
    // growing and running out of room.
    int32_t WriteItem(int32_t type, RValue* value);
    int32_t ReadItem(int32_t type, RValue* out);
    // The offset of a number item (not f16) when the buffer does not wrap,
    // the position is aligned and the item fits there; -1 otherwise (the
    // item then takes WriteItem or ReadItem, which align). Nothing stands
    // between the position and the next item's position but the item's size.
    int64_t FastItemOffset(int32_t type) const {
        const int32_t n = Buffer_SizeOf(type);
        if (n == 0 || type == BUFFER_F16 || Wraps()) return -1;
        const int32_t p = position;
        if (p < 0 || ((int64_t(p) + wrapPhase) & (alignment - 1)) != 0 || int64_t(p) + n > size) return -1;
        return p;
    }
    void AlignPosition();
    // Brings a position into [0, size) of a wrap buffer, keeping the phase.
    void WrapForward(int64_t* p);
    void NoteWritten(int64_t end);
};

class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// Bytes only: no alignment and no used-size tracking.
class Buffer_Fast : public IBuffer {
public:
    using IBuffer::IBuffer;
    int32_t Write(int32_t type, RValue* value) override;
    int32_t Read(int32_t type, RValue* out) override;
    void Peek(int32_t offset, int32_t type, RValue* out) override;
    void Poke(int32_t offset, int32_t type, RValue* value) override;
};

// Copies between buffers and plain memory (see BufferCopy.cpp); each returns
// the destination offset after the last byte, or -1.
int32_t Buffer_CopyFromMemory(IBuffer* buffer, const uint8_t* source, int32_t sourceLength,
                              int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool grow,
                              bool destinationWraps, bool sourceWraps);
int32_t Buffer_CopyToMemory(uint8_t* destination, int32_t destinationLength, const uint8_t* sourceData,
                            int32_t sourceLength, int32_t sourceOffset, int32_t count,
                            int32_t destinationOffset, bool destinationWraps, bool sourceWraps);
