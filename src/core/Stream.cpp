#include "core/Stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "core/Console.h"
#include "core/Memory.h"

namespace {

constexpr const char* kTag = "Files/Support/Support_Stream";
constexpr int32_t kInflateChunk = 16384;

// Bytes left between the position and the end; 0 when the position lies
// outside the content.
int64_t Remaining(const CStream* s) {
    if (s->position < 0 || s->position >= s->size) return 0;
    return s->size - s->position;
}

// Makes the buffer at least `need` bytes long (zero-filled growth), growing
// to max(2 * size, need). A borrowed buffer is never reallocated: the
// stream takes an owned copy first. False when `need` passes the 2^31 limit.
bool Reserve(CStream* s, int64_t need, int32_t line) {
    if (need <= s->size) return true;
    if (need > INT32_MAX) return false;
    const int64_t grown = std::min<int64_t>(std::max<int64_t>(2 * s->size, need), INT32_MAX);
    if (s->borrowed) {
        auto* block = static_cast<uint8_t*>(Memory_Alloc(grown, kTag, line, true));
        if (s->buffer && s->size > 0) std::memcpy(block, s->buffer, size_t(s->size));
        s->buffer = block;
        s->borrowed = 0;
    } else {
        s->buffer = static_cast<uint8_t*>(Memory_Realloc(s->buffer, uint32_t(grown), kTag, line));
    }
    s->size = grown;
    return true;
}

// Frees an owned buffer and leaves the stream empty.
void DropBuffer(CStream* s) {
    if (!s->borrowed && s->buffer) Memory_Free(s->buffer);
    s->buffer = nullptr;
    s->size = 0;
}

template <typename T>
void WriteLE(CStream* s, T v) {
    if (s->position < 0 || !Reserve(s, s->position + int64_t(sizeof(T)), 384)) return;
    for (size_t i = 0; i < sizeof(T); ++i)
        s->buffer[s->position + int64_t(i)] = uint8_t(uint64_t(v) >> (8 * i));
    s->position += sizeof(T);
}

template <typename T>
T ReadLE(CStream* s) {
    if (Remaining(s) < int64_t(sizeof(T))) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(s->buffer[s->position + int64_t(i)]) << (8 * i);
    s->position += sizeof(T);
    return T(v);
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void* ZAlloc(void*, uInt items, uInt size) {
    const uint64_t bytes = uint64_t(items) * size;
    if (bytes == 0 || bytes > UINT32_MAX) return Z_NULL;
    return Memory_Alloc(bytes, kTag, 796, true);
}
void ZFree(void*, void* p) {
    Memory_Free(p);
}

// A seed-driven shuffle of the identity: a 32-bit LCG drives Fisher-Yates
// swaps from the top down.
void BuildPermutation(int32_t seed, uint8_t perm[256]) {
    for (int i = 0; i < 256; ++i) perm[i] = uint8_t(i);
    uint32_t state = uint32_t(seed);
    for (int i = 255; i > 0; --i) {
        state = state * 1103515245u + 12345u;
        const int j = int((state >> 16) % uint32_t(i + 1));
        std::swap(perm[i], perm[j]);
    }
}

void MapBytes(CStream* s, const uint8_t table[256], int32_t start, int32_t count) {
    if (!s->buffer || start < 0 || start >= s->size) return;
    const int64_t end = count <= 0 ? s->size : std::min<int64_t>(s->size, int64_t(start) + count);
    for (int64_t i = start; i < end; ++i) s->buffer[i] = table[s->buffer[i]];
}

}  // namespace

CStream* Stream_Construct(CStream* s, int32_t n) {
    s->borrowed = 0;
    s->position = 0;
    s->size = n > 0 ? n : 0;
    s->buffer = nullptr;
    if (n > 0) {
        s->buffer = static_cast<uint8_t*>(Memory_Realloc(nullptr, n, kTag, 76));
        std::memset(s->buffer, 0, size_t(n));
    }
    return s;
}

CStream* Stream_New(int32_t n) {
    return Stream_Construct(new CStream, n);
}

void Stream_Attach(CStream* s, uint8_t* data, int32_t n) {
    s->buffer = data;
    s->size = n > 0 ? n : 0;
    s->position = 0;
}

void Stream_Destroy(CStream* s) {
    if (!s->borrowed) {
        if (s->buffer) Memory_Free(s->buffer);
        s->buffer = nullptr;
        s->size = 0;
    }
}

void Stream_Delete(CStream* s) {
    if (!s) return;
    Stream_Destroy(s);
    delete s;
}

uint8_t* Stream_GetBuffer(const CStream* s) {
    return s->buffer;
}
int32_t Stream_GetSize(const CStream* s) {
    return int32_t(s->size);
}
int32_t Stream_GetPosition(const CStream* s) {
    return int32_t(s->position);
}
void Stream_SetPosition(CStream* s, int32_t p) {
    s->position = p;
}

int32_t Stream_Seek(CStream* s, int32_t offset, int32_t origin) {
    switch (origin) {
        case 0:
            s->position = offset;
            break;
        case 1:
            s->position += int64_t(offset);
            break;
        case 2:
            s->position = s->size + offset;
            break;
        default:
            break;
    }
    return int32_t(s->position);
}

int32_t Stream_ReadBytes(CStream* s, void* dst, int32_t n) {
    if (!dst) return 0;
    n = int32_t(std::min<int64_t>(n, Remaining(s)));
    if (n <= 0) return 0;
    std::memcpy(dst, s->buffer + s->position, size_t(n));
    s->position += n;
    return n;
}

int32_t Stream_WriteBytes(CStream* s, const void* src, int32_t n) {
    if (!src || n <= 0 || s->position < 0) return 0;
    if (!Reserve(s, s->position + n, 429)) return 0;
    std::memcpy(s->buffer + s->position, src, size_t(n));
    s->position += n;
    return n;
}

void Stream_WriteInt32(CStream* s, int32_t v) {
    WriteLE<uint32_t>(s, uint32_t(v));
}
void Stream_WriteInt64(CStream* s, int64_t v) {
    WriteLE<uint64_t>(s, uint64_t(v));
}
void Stream_WriteDouble(CStream* s, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    WriteLE<uint64_t>(s, bits);
}

void Stream_WriteString(CStream* s, const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    Stream_WriteInt32(s, int32_t(length));
    Stream_WriteBytes(s, text, int32_t(length));
}

int32_t Stream_ReadInt32(CStream* s) {
    return int32_t(ReadLE<uint32_t>(s));
}
int64_t Stream_ReadInt64(CStream* s) {
    return int64_t(ReadLE<uint64_t>(s));
}
double Stream_ReadDouble(CStream* s) {
    const uint64_t bits = ReadLE<uint64_t>(s);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

void Stream_ReadString(CStream* s, char** out) {
    int32_t length = 0;
    Stream_ReadBytes(s, &length, 4);
    if (length <= 0) {
        *out = nullptr;
        return;
    }
    // A length beyond the content is malformed: the text is what is there,
    // so the block need not be larger than that.
    const int32_t have = int32_t(std::min<int64_t>(length, Remaining(s)));
    *out = static_cast<char*>(Memory_Alloc(uint32_t(have) + 1, kTag, 542, true));
    Stream_ReadBytes(s, *out, have);
}

void Stream_ToHex(const CStream* s, char** out) {
    *out = nullptr;
    const int64_t n = std::min(s->position, s->size);
    if (n <= 0 || !s->buffer) return;
    static const char digits[] = "0123456789ABCDEF";
    char* text = static_cast<char*>(Memory_Alloc(2 * n + 1, kTag, 1292, false));
    for (int64_t i = 0; i < n; ++i) {
        text[2 * i] = digits[s->buffer[i] >> 4];
        text[2 * i + 1] = digits[s->buffer[i] & 0xF];
    }
    text[2 * n] = '\0';
    *out = text;
}

int32_t Stream_FromHex(CStream* s, const char* text) {
    if (!text || !*text) return 0;
    const size_t length = std::strlen(text);
    if (length / 2 > size_t(INT32_MAX)) return 0;
    int32_t pairs = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        if (HexValue(text[i]) >= 0 && HexValue(text[i + 1]) >= 0) ++pairs;
    if (s->borrowed) {
        s->buffer = nullptr;
        s->borrowed = 0;
    }
    if (pairs > 0) s->buffer = static_cast<uint8_t*>(Memory_Realloc(s->buffer, uint32_t(pairs), kTag, 1332));
    s->size = pairs;
    s->position = 0;
    // Only digits are expected; a stray character among the first pairs
    // decodes as a zero nibble.
    for (int32_t i = 0; i < pairs; ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        s->buffer[i] = uint8_t((hi < 0 ? 0 : hi) << 4 | (lo < 0 ? 0 : lo));
    }
    return pairs;
}

int64_t Stream_CopyFrom(CStream* dst, CStream* src, int64_t n, bool borrow) {
    int64_t moved;
    if (n != 0) {
        moved = std::clamp<int64_t>(n, 0, Remaining(src));
        if (borrow) {
            DropBuffer(dst);
            dst->borrowed = 1;
            dst->buffer = src->buffer ? src->buffer + std::max<int64_t>(src->position, 0) : nullptr;
            dst->size = moved;
            dst->position = moved;
        } else if (moved > 0) {
            moved = Stream_WriteBytes(dst, src->buffer + src->position, int32_t(moved));
        }
        src->position += moved;
        return moved;
    }
    if (borrow) {
        DropBuffer(dst);
        dst->borrowed = 1;
    }
    moved = src->buffer ? Stream_WriteBytes(dst, src->buffer, int32_t(src->size)) : 0;
    src->position = src->size;
    return moved;
}

int32_t Stream_Inflate(CStream* src, CStream* dst) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    int rc = inflateInit(&z);
    if (rc != Z_OK) return rc;

    auto* in = static_cast<uint8_t*>(Memory_Alloc(kInflateChunk, kTag, 800, true));
    auto* out = static_cast<uint8_t*>(Memory_Alloc(kInflateChunk, kTag, 801, true));
    int32_t result = 0;
    bool ended = false;
    while (!ended) {
        const int32_t got = Stream_ReadBytes(src, in, kInflateChunk);
        if (got == 0) break;
        z.next_in = in;
        z.avail_in = uInt(got);
        do {
            z.next_out = out;
            z.avail_out = kInflateChunk;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
            if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                result = rc;
                goto done;
            }
            const int32_t produced = kInflateChunk - int32_t(z.avail_out);
            if (produced > 0 && Stream_WriteBytes(dst, out, produced) != produced) {
                result = -1;
                goto done;
            }
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
        } while (z.avail_out == 0);
    }
    result = ended ? 0 : Z_DATA_ERROR;
done:
    inflateEnd(&z);
    Memory_Free(in);
    Memory_Free(out);
    return result;
}

CStream* Stream_DecompressSection(CStream* src) {
    const uint32_t length = uint32_t(Stream_ReadInt32(src));
    CStream window;
    Stream_Construct(&window, 0);
    if (length > 0)
        Stream_CopyFrom(&window, src, length, true);
    else
        Stream_CopyFrom(&window, src, 0, false);
    window.position = 0;
    g_DebugConsole->Output("ZDecompressStream %d\n", int32_t(length));

    CStream* out = Stream_New(0);
    if (Stream_Inflate(&window, out) != 0) {
        Stream_Delete(out);
        Stream_Destroy(&window);
        return nullptr;
    }
    g_DebugConsole->Output("Done ZDecompressStream\n");
    Stream_Destroy(&window);
    out->position = 0;
    return out;
}

void Stream_Unscramble(CStream* s, int32_t seed, int32_t start, int32_t count) {
    uint8_t perm[256], inverse[256];
    BuildPermutation(seed, perm);
    for (int i = 0; i < 256; ++i) inverse[perm[i]] = uint8_t(i);
    MapBytes(s, inverse, start, count);
}

void Stream_Scramble(CStream* s, int32_t seed, int32_t start, int32_t count) {
    uint8_t perm[256];
    BuildPermutation(seed, perm);
    MapBytes(s, perm, start, count);
}
