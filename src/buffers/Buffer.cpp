#include "buffers/Buffer.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "core/Base64.h"
#include "core/Checksum.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "files/FileLocations.h"

static_assert(std::endian::native == std::endian::little, "buffer items are stored in host order");

namespace {

constexpr const char* kTag = "Files/Buffer/Buffer_Class";

// Decompressed output beyond this is refused rather than risk exhausting
// memory on a hostile stream.
constexpr int64_t kMaxDecompressed = 0x7FFF0000;

// The text of a string argument, freed when the argument converted a
// non-string value into a new block.
class ArgText {
public:
    // Only text items read the argument as a string.
    ArgText(RValue* value, int32_t itemType)
        : text_(itemType == BUFFER_STRING || itemType == BUFFER_TEXT ? Value_GetArgString(value, 0)
                                                                     : nullptr),
          owned_(Value_Kind(value) != VALUE_STRING) {}
    ~ArgText() {
        if (owned_ && text_) Memory_Free(const_cast<char*>(text_));
    }
    ArgText(const ArgText&) = delete;
    ArgText& operator=(const ArgText&) = delete;
    const char* get() const { return text_; }

private:
    const char* text_;
    bool owned_;
};

// One encoded item: up to 8 bytes, or a text (with or without its zero).
struct Encoded {
    uint8_t bytes[8];
    const uint8_t* text = nullptr;
    int32_t length = 0;
    const uint8_t* Bytes() const { return text ? text : bytes; }
};

// Encodes the value as the type; false for f16, unknown types and a missing
// text. Fill reads 16- and 32-bit unsigned items as signed integers.
bool Encode(int32_t type, RValue* value, const ArgText* text, Encoded* e, bool fillRules) {
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        if (!text->get()) return false;
        e->text = reinterpret_cast<const uint8_t*>(text->get());
        e->length = int32_t(std::strlen(text->get())) + (type == BUFFER_STRING ? 1 : 0);
        return true;
    }
    e->length = Buffer_SizeOf(type);
    if (e->length == 0 || type == BUFFER_F16) return false;
    BufferItem::Encode(type, value, e->bytes, fillRules);
    return true;
}

bool IsText(int32_t type) {
    return type == BUFFER_STRING || type == BUFFER_TEXT;
}

// A new string value of `n` bytes (stopping at a zero byte).
void SetStringOfBytes(RValue* out, const uint8_t* bytes, int32_t n) {
    char* text = static_cast<char*>(Memory_Alloc(uint64_t(n) + 1, kTag, 612, false));
    if (n > 0) std::memcpy(text, bytes, size_t(n));
    text[n] = '\0';
    Value_SetString(out, text);
    Memory_Free(text);
}

uint8_t* AlignUp(uint8_t* p, int32_t alignment) {
    const uintptr_t a = uintptr_t(alignment);
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
}

// Writes `n` bytes at offset `at`, wrapping round the end.
void PutWrapped(uint8_t* data, int32_t size, int64_t at, const uint8_t* bytes, int32_t n) {
    if (at + n <= size) {
        std::memcpy(data + at, bytes, size_t(n));
        return;
    }
    for (int32_t i = 0; i < n; ++i) data[(at + i) % size] = bytes[i];
}
void GetWrapped(const uint8_t* data, int32_t size, int64_t at, uint8_t* bytes, int32_t n) {
    if (at + n <= size) {
        std::memcpy(bytes, data + at, size_t(n));
        return;
    }
    for (int32_t i = 0; i < n; ++i) bytes[i] = data[(at + i) % size];
}

}  // namespace

int32_t Buffer_NormaliseAlignment(int32_t alignment) {
    int32_t low = alignment & 0x1FF;
    if (low == 0 && (alignment & 0x200)) low = 512;
    int32_t a = 1;
    while (a < low) a <<= 1;
    return a;
}

IBuffer::IBuffer() {
    scratch = Value_Undefined();
}

IBuffer::IBuffer(int32_t n, int32_t kind, int32_t align) {
    scratch = Value_Undefined();
    if (n < 0) n = 0;
    alignment = Buffer_NormaliseAlignment(align);
    type = kind;
    rawSize = n + alignment;
    rawBlock = static_cast<uint8_t*>(Memory_Alloc(rawSize, kTag, 118, true));
    std::memset(rawBlock, 0, size_t(rawSize));
    data = AlignUp(rawBlock, alignment);
    size = n;
    usedSize = n;
}

IBuffer::IBuffer(uint8_t* block, int32_t n, int32_t kind, int32_t align, bool owns) {
    scratch = Value_Undefined();
    alignment = Buffer_NormaliseAlignment(align);
    type = kind;
    rawBlock = block;
    rawSize = n;
    data = block;
    size = block && n > 0 ? n : 0;
    usedSize = size;
    ownsMemory = owns;
}

IBuffer::~IBuffer() {
    Value_Release(&scratch);
    if (ownsMemory && rawBlock) Memory_Free(rawBlock);
}

void IBuffer::WrapForward(int64_t* p) {
    if (size <= 0) return;
    while (*p >= size) {
        *p -= size;
        wrapPhase = int32_t((int64_t(wrapPhase) + size) % alignment);
    }
}

void IBuffer::AlignPosition() {
    if (alignment == 1 && !Wraps()) return;
    const int64_t a = alignment;  // a power of two
    int64_t p = ((int64_t(wrapPhase) + a + position - 1) & ~(a - 1)) - wrapPhase;
    if (Wraps()) WrapForward(&p);
    position = int32_t(std::min<int64_t>(p, INT32_MAX));
}

void IBuffer::NoteWritten(int64_t end) {
    usedSize = int32_t(std::min<int64_t>(std::max<int64_t>(usedSize, end), size));
}

int32_t IBuffer::WriteItem(int32_t itemType, RValue* value) {
    AlignPosition();
    if (position >= size && (!Grows() || size > INT32_MAX / 2)) return -2;

    const ArgText text(value, itemType);
    Encoded e;
    if (itemType == BUFFER_F16 || !Encode(itemType, value, &text, &e, false)) return -1;

    const int64_t end = int64_t(position) + e.length;
    if (end > size) {
        if (Grows()) {
            int64_t grown = size > 0 ? size : 1;
            while (grown < end) grown *= 2;
            if (grown > INT32_MAX) return -2;
            Resize(int32_t(grown));
        } else if (!Wraps()) {
            return -2;
        }
    }
    if (Wraps() && end > size) {
        int64_t p = position;
        for (int32_t i = 0; i < e.length; ++i) {
            data[p] = e.Bytes()[i];
            ++p;
            WrapForward(&p);
        }
        position = int32_t(p);
        NoteWritten(size);
    } else {
        std::memcpy(data + position, e.Bytes(), size_t(e.length));
        position += e.length;
        NoteWritten(position);
    }
    return 0;
}

int32_t IBuffer::ReadItem(int32_t itemType, RValue* out) {
    Value_SetReal(out, 0);
    AlignPosition();
    if (position >= size) {
        Value_SetReal(out, -3);
        readFailed = true;
        return -1;
    }
    if (IsText(itemType)) {
        const int32_t end = std::min(usedSize, size);
        int32_t n = 0;
        if (position < end) {
            const void* zero = std::memchr(data + position, 0, size_t(end - position));
            n = zero ? int32_t(static_cast<const uint8_t*>(zero) - (data + position)) : end - position;
        }
        SetStringOfBytes(out, data + position, n);
        position = int32_t(std::min<int64_t>(int64_t(position) + n + 1, INT32_MAX));
        return 0;
    }
    const int32_t n = Buffer_SizeOf(itemType);
    if (n == 0) {
        readFailed = true;
        return -1;
    }
    if (!Wraps() && int64_t(position) + n > size) {
        Value_SetReal(out, -3);
        readFailed = true;
        return -1;
    }
    uint8_t bytes[8];
    int64_t p = position;
    GetWrapped(data, size, p, bytes, n);
    p += n;
    if (Wraps()) WrapForward(&p);
    position = int32_t(p);
    if (itemType == BUFFER_F16) return -1;
    BufferItem::Decode(itemType, bytes, out);
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    switch (base) {
        case BUFFER_SEEK_START:
            position = std::max(offset, 0);
            wrapPhase = 0;
            break;
        case BUFFER_SEEK_RELATIVE: {
            int64_t p = int64_t(position) + offset;
            if (Wraps() && size > 0) {
                while (p < 0) {
                    wrapPhase = (wrapPhase + alignment - size % alignment) % alignment;
                    p += size;
                }
                WrapForward(&p);
            } else if (p < 0) {
                p = 0;
            }
            position = int32_t(std::min<int64_t>(p, INT32_MAX));
            break;
        }
        case BUFFER_SEEK_END:
            position = size - std::min(size, std::max(offset, 0));
            wrapPhase = 0;
            break;
        default:
            break;
    }
    return position;
}

void IBuffer::Peek(int32_t offset, int32_t itemType, RValue* out) {
    if (offset < 0 || size <= 0) return;
    if (IsText(itemType) || itemType == BUFFER_F16) {
        Value_SetReal(out, 0);
        return;
    }
    const int32_t n = Buffer_SizeOf(itemType);
    if (n == 0) return;
    int64_t at = offset;
    if (Wraps())
        at %= size;
    else if (at > int64_t(size) - n)
        return;
    uint8_t bytes[8];
    GetWrapped(data, size, at, bytes, n);
    BufferItem::Decode(itemType, bytes, out);
}

void IBuffer::Poke(int32_t offset, int32_t itemType, RValue* value) {
    if (offset < 0 || size <= 0 || itemType == BUFFER_F16) return;
    const ArgText text(value, itemType);
    Encoded e;
    if (!Encode(itemType, value, &text, &e, false)) return;
    int64_t at = offset;
    if (Wraps()) {
        at %= size;
        PutWrapped(data, size, at, e.Bytes(), e.length);
        NoteWritten(at + e.length);
    } else {
        if (at + e.length > size) return;
        std::memcpy(data + at, e.Bytes(), size_t(e.length));
        NoteWritten(at + e.length);
    }
}

int32_t IBuffer::Resize(int32_t n) {
    if (n < 0) n = 0;
    const int32_t newRaw = n + alignment;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(newRaw, kTag, 1123, true));
    std::memset(block, 0, size_t(newRaw));
    uint8_t* newData = AlignUp(block, alignment);
    if (data && size > 0) std::memcpy(newData, data, size_t(std::min(size, n)));
    if (ownsMemory && rawBlock) Memory_Free(rawBlock);
    rawBlock = block;
    rawSize = newRaw;
    data = newData;
    ownsMemory = true;
    size = n;
    if (position >= n) {
        position = 0;
        wrapPhase = 0;
    }
    usedSize = std::min(std::max(position, usedSize), n);
    return usedSize;
}

int32_t IBuffer::WriteBytes(const void* source, int32_t itemSize, int32_t count) {
    const int64_t total = int64_t(itemSize) * count;
    if (!source || total <= 0 || total > INT32_MAX) return 0;
    const int32_t n = int32_t(total);
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (position < 0) position = 0;
    if (Grows()) {
        if (int64_t(position) + n > INT32_MAX) return 0;
        if (position + n > size) Resize(position + n);
    } else if (Wraps()) {
        if (size <= 0) return 0;
        int64_t p = position;
        WrapForward(&p);
        for (int32_t i = 0; i < n; ++i) {
            data[p] = bytes[i];
            ++p;
            WrapForward(&p);
        }
        position = int32_t(p);
        NoteWritten(size);
        return n;
    }
    if (position >= size) return 0;
    const int32_t m = std::min(n, size - position);
    std::memcpy(data + position, bytes, size_t(m));
    position += m;
    NoteWritten(position);
    return m;
}

int32_t IBuffer::ReadBytes(void* destination, int32_t itemSize, int32_t count) {
    const int64_t total = int64_t(itemSize) * count;
    if (!destination || total <= 0 || total > INT32_MAX || size <= 0) return 0;
    const int32_t n = int32_t(total);
    auto* bytes = static_cast<uint8_t*>(destination);
    if (position < 0) position = 0;
    if (Wraps()) {
        int64_t p = position;
        WrapForward(&p);
        for (int32_t i = 0; i < n; ++i) {
            bytes[i] = data[p];
            ++p;
            WrapForward(&p);
        }
        position = int32_t(p);
        return n;
    }
    if (position >= size) return 0;
    const int32_t m = std::min(n, size - position);
    std::memcpy(bytes, data + position, size_t(m));
    position += m;
    return m;
}

int32_t IBuffer::WriteString(const char* text) {
    Value_SetString(&scratch, text ? text : "\x04");
    return Write(BUFFER_STRING, &scratch);
}

char* IBuffer::ReadString() {
    Read(BUFFER_STRING, &scratch);
    if (Value_Kind(&scratch) != VALUE_STRING || !scratch.str) return nullptr;
    return String_Duplicate(scratch.str->text);
}

int32_t IBuffer::WriteS32(int32_t v) {
    Value_SetReal(&scratch, v);
    return Write(BUFFER_S32, &scratch);
}

int32_t IBuffer::WriteU32(uint32_t v) {
    Value_SetReal(&scratch, v);
    return Write(BUFFER_U32, &scratch);
}

int32_t IBuffer::WriteU64(uint64_t v) {
    Value_Release(&scratch);
    scratch.i64 = int64_t(v);
    scratch.flags = 0;
    scratch.kind = VALUE_INT64;
    return Write(BUFFER_U64, &scratch);
}

int32_t IBuffer::WriteF32(float v) {
    Value_SetReal(&scratch, v);
    return Write(BUFFER_F32, &scratch);
}

int32_t IBuffer::ReadS32() {
    Read(BUFFER_S32, &scratch);
    return Value_GetArgInt32(&scratch, 0);
}

uint32_t IBuffer::ReadU32() {
    Read(BUFFER_U32, &scratch);
    return Value_GetArgUInt32(&scratch, 0);
}

float IBuffer::ReadF32() {
    Read(BUFFER_F32, &scratch);
    return Value_GetArgFloat(&scratch, 0);
}

void IBuffer::CopyOut(uint8_t** out, int32_t* outLength, int32_t offset, int32_t n, bool wrap) {
    *out = nullptr;
    *outLength = 0;
    if (size <= 0 || !data) return;
    int64_t at = std::clamp(offset, 0, size - 1);
    int64_t count = n < 0 ? size - at : n;
    if (!wrap) count = std::min<int64_t>(count, size - at);
    if (count <= 0 || count > INT32_MAX) return;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(count, kTag, 1402, false));
    GetWrapped(data, size, at, block, int32_t(count));
    *out = block;
    *outLength = int32_t(count);
}

void IBuffer::CopyIn(const uint8_t* block, int32_t length, int32_t sourceOffset, int32_t n,
                     int32_t destinationOffset) {
    Buffer_CopyFromMemory(this, block, length, sourceOffset, n, destinationOffset, Grows() || size == 0,
                          Wraps(), false);
}

void IBuffer::Copy(int32_t offset, int32_t n, IBuffer* destination, int32_t destinationOffset) {
    if (!destination) return;
    Buffer_CopyFromMemory(destination, data, size, offset, n, destinationOffset,
                          destination->Grows() || destination->size == 0, destination->Wraps(), Wraps());
}

void IBuffer::Fill(int32_t offset, int32_t n, int32_t itemType, RValue* value, int32_t stride,
                   bool zeroGaps) {
    if (size <= 0 || itemType == BUFFER_F16) return;
    const ArgText text(value, itemType);
    Encoded e;
    if (!Encode(itemType, value, &text, &e, true) || e.length == 0) return;

    int64_t at = offset;
    int64_t span = n < 0 ? size : n;
    if (Wraps()) {
        at = ((at % size) + size) % size;
    } else {
        if (at < 0 || at >= size) return;
        span = std::min<int64_t>(span, size - at);
    }
    const int32_t copyLength = stride > 0 ? std::min(stride, e.length) : e.length;
    const int64_t step = stride > 0 ? stride : e.length;
    int64_t k = 0;
    if (!Wraps() && stride <= 0 && e.length % alignment == 0) {
        // Copies follow each other without gaps once the first one is
        // aligned: lay one down, then double the filled run.
        while (k < span && (at + k) % alignment != 0) {
            if (zeroGaps) data[at + k] = 0;
            ++k;
        }
        const int64_t copies = (span - k) / e.length;
        if (copies > 0) {
            uint8_t* run = data + at + k;
            std::memcpy(run, e.Bytes(), size_t(e.length));
            int64_t filled = e.length;
            const int64_t total = copies * e.length;
            while (filled < total) {
                const int64_t n = std::min(filled, total - filled);
                std::memcpy(run + filled, run, size_t(n));
                filled += n;
            }
            k += total;
        }
        NoteWritten(at + k);
        return;
    }
    while (k < span) {
        const int64_t here = (at + k) % size;
        if (here % alignment == 0) {
            if (span - k < e.length) break;
            PutWrapped(data, size, here, e.Bytes(), copyLength);
            for (int64_t g = copyLength; g < step && k + g < span; ++g)
                if (zeroGaps) data[(here + g) % size] = 0;
            NoteWritten(Wraps() && here + step > size ? size : here + std::min<int64_t>(step, span - k));
            k += step;
        } else {
            if (zeroGaps) data[here] = 0;
            NoteWritten(here + 1);
            ++k;
        }
    }
}

bool IBuffer::Save(const char* name, int32_t offset, int32_t n) {
    uint8_t* block;
    int32_t length;
    CopyOut(&block, &length, offset, n, false);
    const bool ok = File_WriteToSave(name, block, length);
    if (block) Memory_Free(block);
    return ok;
}

bool IBuffer::Load(const char* name, int32_t sourceOffset, int32_t n, int32_t destinationOffset) {
    if (!name || !std::strncmp(name, "http://", 7) || !std::strncmp(name, "https://", 8)) return false;
    int32_t length = 0;
    uint8_t* file = File_LoadFromSaveOrBundle(name, &length);
    if (!file) return false;
    CopyIn(file, length, sourceOffset, n, destinationOffset);
    Memory_Free(file);
    return true;
}

void IBuffer::Base64Encode(RValue* out, int32_t offset, int32_t n) {
    uint8_t* block;
    int32_t length;
    CopyOut(&block, &length, offset, n, false);
    char* text = static_cast<char*>(Memory_Alloc(int64_t(length) * 4 / 3 + 4, kTag, 1480, false));
    Base64_Encode(block, length, text);
    Value_SetString(out, text);
    Memory_Free(text);
    if (block) Memory_Free(block);
}

bool IBuffer::Base64Decode(const char* text, int32_t destinationOffset, int32_t) {
    if (!text) return false;
    const int64_t capacity = int64_t(std::strlen(text)) * 3 / 4 + 4;
    if (capacity > INT32_MAX) return false;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(capacity, kTag, 1502, true));
    std::memset(block, 0, size_t(capacity));
    Base64_Decode(text, int32_t(capacity), block, false);
    CopyIn(block, int32_t(capacity), 0, -1, destinationOffset);
    Memory_Free(block);
    return true;
}

namespace {

// Feeds the digest the range [offset, offset + n) of the buffer, wrapping
// round the end of a wrap buffer, clamped to the end of any other.
template <typename Feed>
bool DigestRange(IBuffer* b, int32_t offset, int32_t n, Feed feed) {
    if (b->size <= 0) return false;
    int64_t count = n < 0 ? b->size : n;
    int64_t at = offset;
    if (b->Wraps()) {
        at = ((at % b->size) + b->size) % b->size;
    } else {
        at = std::clamp<int64_t>(at, 0, b->size - 1);
        count = std::min<int64_t>(count, b->size - at);
    }
    while (count > 0) {
        const int64_t piece = std::min<int64_t>(count, b->size - at);
        feed(b->data + at, int32_t(piece));
        count -= piece;
        at = 0;
    }
    return true;
}

}  // namespace

void IBuffer::MD5(RValue* out, int32_t offset, int32_t n) {
    MD5_Context ctx;
    MD5_Init(&ctx);
    if (!DigestRange(this, offset, n, [&](const uint8_t* p, int32_t k) { MD5_Update(&ctx, p, uint32_t(k)); }))
        return;
    MD5_Final(&ctx);
    char text[33];
    MD5_DigestText(&ctx, text);
    Value_SetString(out, text);
}

void IBuffer::SHA1(RValue* out, int32_t offset, int32_t n) {
    SHA1_Context ctx;
    SHA1_Init(&ctx);
    if (!DigestRange(this, offset, n, [&](const uint8_t* p, int32_t k) { SHA1_Update(&ctx, p, k); })) return;
    SHA1_Finish(&ctx);
    char text[41];
    SHA1_DigestText(&ctx, text);
    Value_SetString(out, text);
}

uint8_t* IBuffer::Compress(int32_t offset, int32_t n, int32_t* outLength) {
    *outLength = 0;
    uint8_t* block;
    int32_t length;
    CopyOut(&block, &length, offset, n, false);
    if (!block) return nullptr;
    // n + n/100 + 12 is not always enough for zlib's worst case on short
    // input; its own bound is.
    const uint64_t room =
        std::max<uint64_t>(uint64_t(length) + length / 100 + 12, compressBound(uLong(length)));
    if (room > INT32_MAX) {
        Memory_Free(block);
        return nullptr;
    }
    auto* out = static_cast<uint8_t*>(Memory_Alloc(room, kTag, 1547, false));
    uLongf produced = uLongf(room);
    const int rc = compress(out, &produced, block, uLong(length));
    Memory_Free(block);
    if (rc != Z_OK) {
        Memory_Free(out);
        return nullptr;
    }
    *outLength = int32_t(produced);
    return out;
}

uint8_t* IBuffer::Decompress(int32_t* outLength) {
    *outLength = 0;
    if (!data || usedSize <= 0) return nullptr;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    int rc = inflateInit(&z);
    if (rc != Z_OK) return nullptr;
    const int64_t step = std::max<int64_t>(2 * int64_t(usedSize), 8192);
    int64_t capacity = step;
    auto* out = static_cast<uint8_t*>(Memory_Alloc(capacity, kTag, 1590, false));
    z.next_in = data;
    z.avail_in = uInt(usedSize);
    int64_t produced = 0;
    for (;;) {
        z.next_out = out + produced;
        z.avail_out = uInt(capacity - produced);
        rc = inflate(&z, Z_NO_FLUSH);
        produced = capacity - z.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK || (z.avail_out != 0 && z.avail_in == 0)) {
            // An error, or input used up before the end of the stream.
            inflateEnd(&z);
            Memory_Free(out);
            return nullptr;
        }
        if (z.avail_out == 0) {
            if (capacity + step > kMaxDecompressed) {
                inflateEnd(&z);
                Memory_Free(out);
                return nullptr;
            }
            capacity += step;
            out = static_cast<uint8_t*>(Memory_Realloc(out, capacity, kTag, 1611));
        }
    }
    inflateEnd(&z);
    *outLength = int32_t(produced);
    return out;
}
