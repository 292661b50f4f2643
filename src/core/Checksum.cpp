// CRC-32, MD5 and SHA-1.
//
// MD5 and SHA-1 keep their reference contexts but hash whole 64-byte blocks
// straight from the caller's data; only a partial block is staged in the
// context. The results are byte for byte those of the byte-at-a-time
// reference code.
#include "core/Checksum.h"

#include <cstdio>
#include <cstring>

namespace {

struct CrcTable {
    uint32_t entry[256];
    CrcTable() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[i] = c;
        }
    }
};

// Built on first use; the function-local static makes that thread-safe.
const uint32_t* CrcEntries() {
    static const CrcTable table;
    return table.entry;
}

inline uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

inline uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t LoadBE32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// ---- MD5 (RFC 1321) ----

#define MD5_STEP(f, a, b, c, d, x, t, s) \
    (a) += f((b), (c), (d)) + (x) + (t); \
    (a) = Rotl((a), (s)) + (b)

inline uint32_t Md5F(uint32_t x, uint32_t y, uint32_t z) {
    return z ^ (x & (y ^ z));
}
inline uint32_t Md5G(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (z & (x ^ y));
}
inline uint32_t Md5H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t Md5I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

void Md5Transform(uint32_t state[4], const uint8_t* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_STEP(Md5F, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(Md5F, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(Md5F, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(Md5F, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(Md5F, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(Md5F, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(Md5F, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(Md5F, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(Md5F, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(Md5F, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(Md5F, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(Md5F, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(Md5F, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(Md5F, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(Md5F, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(Md5F, b, c, d, a, x[15], 0x49b40821, 22);

    MD5_STEP(Md5G, a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP(Md5G, d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP(Md5G, c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP(Md5G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP(Md5G, a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP(Md5G, d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP(Md5G, c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP(Md5G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP(Md5G, a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP(Md5G, d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP(Md5G, c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP(Md5G, b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP(Md5G, a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP(Md5G, d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP(Md5G, c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP(Md5G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

    MD5_STEP(Md5H, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(Md5H, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(Md5H, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(Md5H, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(Md5H, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(Md5H, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(Md5H, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(Md5H, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(Md5H, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(Md5H, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(Md5H, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(Md5H, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(Md5H, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(Md5H, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(Md5H, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(Md5H, b, c, d, a, x[2], 0xc4ac5665, 23);

    MD5_STEP(Md5I, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(Md5I, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(Md5I, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(Md5I, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(Md5I, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(Md5I, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(Md5I, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(Md5I, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(Md5I, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(Md5I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(Md5I, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(Md5I, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(Md5I, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(Md5I, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(Md5I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(Md5I, b, c, d, a, x[9], 0xeb86d391, 21);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP

// ---- SHA-1 (RFC 3174) ----

// The message schedule is kept as a ring of 16 words and the 80 rounds are
// unrolled, which lets the compiler keep the state in registers.
#define SHA1_W(t) \
    (w[(t)&15] = Rotl(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t)&15], 1))
#define SHA1_ROUND(a, b, c, d, e, f, k, x) \
    e += Rotl(a, 5) + (f) + (k) + (x);     \
    b = Rotl(b, 30)
#define SHA1_F1(b, c, d) (d ^ (b & (c ^ d)))
#define SHA1_F2(b, c, d) (b ^ c ^ d)
#define SHA1_F3(b, c, d) ((b & c) | (d & (b | c)))

void Sha1Transform(uint32_t hash[5], const uint8_t* block) {
    uint32_t w[16];
    for (int t = 0; t < 16; ++t) w[t] = LoadBE32(block + 4 * t);
    uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4];
    // Five rounds per step, the roles of a..e rotating.
#define SHA1_FIVE(F, K, X0, X1, X2, X3, X4)       \
    SHA1_ROUND(a, b, c, d, e, F(b, c, d), K, X0); \
    SHA1_ROUND(e, a, b, c, d, F(a, b, c), K, X1); \
    SHA1_ROUND(d, e, a, b, c, F(e, a, b), K, X2); \
    SHA1_ROUND(c, d, e, a, b, F(d, e, a), K, X3); \
    SHA1_ROUND(b, c, d, e, a, F(c, d, e), K, X4)
    SHA1_FIVE(SHA1_F1, 0x5A827999u, w[0], w[1], w[2], w[3], w[4]);
    SHA1_FIVE(SHA1_F1, 0x5A827999u, w[5], w[6], w[7], w[8], w[9]);
    SHA1_FIVE(SHA1_F1, 0x5A827999u, w[10], w[11], w[12], w[13], w[14]);
    SHA1_FIVE(SHA1_F1, 0x5A827999u, w[15], SHA1_W(16), SHA1_W(17), SHA1_W(18), SHA1_W(19));
    for (int t = 20; t < 40; t += 5) {
        SHA1_FIVE(SHA1_F2, 0x6ED9EBA1u, SHA1_W(t), SHA1_W(t + 1), SHA1_W(t + 2), SHA1_W(t + 3),
                  SHA1_W(t + 4));
    }
    for (int t = 40; t < 60; t += 5) {
        SHA1_FIVE(SHA1_F3, 0x8F1BBCDCu, SHA1_W(t), SHA1_W(t + 1), SHA1_W(t + 2), SHA1_W(t + 3),
                  SHA1_W(t + 4));
    }
    for (int t = 60; t < 80; t += 5) {
        SHA1_FIVE(SHA1_F2, 0xCA62C1D6u, SHA1_W(t), SHA1_W(t + 1), SHA1_W(t + 2), SHA1_W(t + 3),
                  SHA1_W(t + 4));
    }
#undef SHA1_FIVE
    hash[0] += a;
    hash[1] += b;
    hash[2] += c;
    hash[3] += d;
    hash[4] += e;
}

#undef SHA1_W
#undef SHA1_ROUND
#undef SHA1_F1
#undef SHA1_F2
#undef SHA1_F3

}  // namespace

uint32_t CRC_Update(const uint8_t* data, int32_t n, uint32_t crc) {
    const uint32_t* table = CrcEntries();
    for (int32_t i = 0; i < n; ++i) crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
    return crc;
}

uint32_t Hash_CRC32(const void* data, int32_t n) {
    return CRC_Update(static_cast<const uint8_t*>(data), n, 0xFFFFFFFFu);
}

uint32_t Hash_CRC32String(const char* text) {
    if (!text) return 0xFFFFFFFFu;
    const uint32_t* table = CrcEntries();
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p)
        crc = (crc >> 8) ^ table[(crc ^ *p) & 0xFF];
    return crc;
}

void MD5_Init(MD5_Context* ctx) {
    ctx->count[0] = ctx->count[1] = 0;
    ctx->state[0] = 0x67452301u;
    ctx->state[1] = 0xEFCDAB89u;
    ctx->state[2] = 0x98BADCFEu;
    ctx->state[3] = 0x10325476u;
}

void MD5_Update(MD5_Context* ctx, const uint8_t* data, uint32_t n) {
    uint32_t index = (ctx->count[0] >> 3) & 0x3F;
    const uint32_t low = ctx->count[0] + (n << 3);
    if (low < ctx->count[0]) ++ctx->count[1];
    ctx->count[0] = low;
    ctx->count[1] += n >> 29;

    uint32_t i = 0;
    const uint32_t room = 64 - index;
    if (n >= room) {
        std::memcpy(ctx->input + index, data, room);
        Md5Transform(ctx->state, ctx->input);
        for (i = room; i + 63 < n; i += 64) Md5Transform(ctx->state, data + i);
        index = 0;
    }
    if (n > i) std::memcpy(ctx->input + index, data + i, n - i);
}

void MD5_Final(MD5_Context* ctx) {
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = uint8_t(ctx->count[0] >> (8 * i));
        bits[4 + i] = uint8_t(ctx->count[1] >> (8 * i));
    }
    static const uint8_t padding[64] = {0x80};
    const uint32_t index = (ctx->count[0] >> 3) & 0x3F;
    const uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5_Update(ctx, padding, padLen);
    MD5_Update(ctx, bits, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) ctx->digest[4 * i + k] = uint8_t(ctx->state[i] >> (8 * k));
}

void SHA1_Init(SHA1_Context* ctx) {
    ctx->lengthLow = ctx->lengthHigh = 0;
    ctx->blockIndex = 0;
    ctx->hash[0] = 0x67452301u;
    ctx->hash[1] = 0xEFCDAB89u;
    ctx->hash[2] = 0x98BADCFEu;
    ctx->hash[3] = 0x10325476u;
    ctx->hash[4] = 0xC3D2E1F0u;
    ctx->computed = 0;
    ctx->corrupted = 0;
}

void SHA1_Update(SHA1_Context* ctx, const uint8_t* data, int32_t n) {
    if (n <= 0) return;
    if (ctx->computed || ctx->corrupted) {
        ctx->corrupted = 1;
        return;
    }
    // The reference adds byte by byte and stops at the first byte whose bit
    // count overflows 64 bits; only the bytes before it count.
    const uint64_t bitLength = uint64_t(ctx->lengthHigh) << 32 | ctx->lengthLow;
    const uint64_t roomBytes = (UINT64_MAX - bitLength) / 8;
    int32_t take = n;
    if (uint64_t(n) > roomBytes) {
        take = int32_t(roomBytes);
        ctx->corrupted = 1;
    }
    const uint64_t newLength = bitLength + uint64_t(take) * 8;
    ctx->lengthLow = uint32_t(newLength);
    ctx->lengthHigh = uint32_t(newLength >> 32);

    int32_t i = 0;
    if (ctx->blockIndex > 0) {
        const int32_t part = take < 64 - ctx->blockIndex ? take : 64 - ctx->blockIndex;
        std::memcpy(ctx->block + ctx->blockIndex, data, size_t(part));
        ctx->blockIndex += part;
        i = part;
        if (ctx->blockIndex < 64) return;
        Sha1Transform(ctx->hash, ctx->block);
        ctx->blockIndex = 0;
    }
    for (; i + 63 < take; i += 64) Sha1Transform(ctx->hash, data + i);
    if (take > i) std::memcpy(ctx->block, data + i, size_t(take - i));
    ctx->blockIndex = take - i;
}

int32_t SHA1_Finish(SHA1_Context* ctx) {
    if (ctx->corrupted) return 0;
    if (!ctx->computed) {
        ctx->block[ctx->blockIndex++] = 0x80;
        if (ctx->blockIndex > 56) {
            std::memset(ctx->block + ctx->blockIndex, 0, size_t(64 - ctx->blockIndex));
            Sha1Transform(ctx->hash, ctx->block);
            ctx->blockIndex = 0;
        }
        std::memset(ctx->block + ctx->blockIndex, 0, size_t(56 - ctx->blockIndex));
        for (int k = 0; k < 4; ++k) {
            ctx->block[56 + k] = uint8_t(ctx->lengthHigh >> (24 - 8 * k));
            ctx->block[60 + k] = uint8_t(ctx->lengthLow >> (24 - 8 * k));
        }
        Sha1Transform(ctx->hash, ctx->block);
        // The reference wipes the message block and the length once done.
        std::memset(ctx->block, 0, sizeof ctx->block);
        ctx->lengthLow = ctx->lengthHigh = 0;
        ctx->blockIndex = 0;
        ctx->computed = 1;
    }
    return 1;
}

void MD5_DigestText(const MD5_Context* ctx, char out[33]) {
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = digits[ctx->digest[i] >> 4];
        out[2 * i + 1] = digits[ctx->digest[i] & 0xF];
    }
    out[32] = '\0';
}

void SHA1_DigestText(const SHA1_Context* ctx, char out[41]) {
    for (int i = 0; i < 5; ++i) std::snprintf(out + 8 * i, 9, "%08x", ctx->hash[i]);
}
