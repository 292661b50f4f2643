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

#include <cstdint>

#include "core/RValue.h"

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
int32_t Buffer_SizeOf(int32_t type);
// The alignment a buffer gets for a requested one: the smallest power of two
// at or above the low nine bits (1 to 512 as asked; 1024 gives 1).
int32_t Buffer_NormaliseAlignment(int32_t alignment);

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
    virtual int32_t Write(int32_t type, RValue* value);
    // 0, or -1 with the result real -3 past the end (real 0 for f16 and
    // unknown types).
    virtual int32_t Read(int32_t type, RValue* out);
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
    int32_t ReadS32();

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
