// CRC-32, MD5 and SHA-1.
//
// The CRC is the reflected CRC-32 (polynomial 0xEDB88320) started at
// 0xFFFFFFFF and never inverted at the end, so it is the complement of the
// common CRC-32: "abc" gives 0xCADBBE3D. Map keys hash with it and network
// packets carry it, so its value is part of stored and transmitted data.
//
// MD5 and SHA-1 follow their published standards exactly; the contexts keep
// the reference layouts.
#pragma once

#include <cstdint>

uint32_t CRC_Update(const uint8_t* data, int32_t n, uint32_t crc);
uint32_t Hash_CRC32(const void* data, int32_t n);
// A null text gives 0xFFFFFFFF, like an empty one.
uint32_t Hash_CRC32String(const char* text);

struct MD5_Context {
    uint32_t count[2];  // bits hashed so far: low word, high word
    uint32_t state[4];
    uint8_t input[64];
    uint8_t digest[16];
};

void MD5_Init(MD5_Context* ctx);
void MD5_Update(MD5_Context* ctx, const uint8_t* data, uint32_t n);
// Pads, hashes the length and leaves the digest in ctx->digest.
void MD5_Final(MD5_Context* ctx);

struct SHA1_Context {
    uint32_t hash[5];
    uint32_t lengthLow;  // bits hashed so far
    uint32_t lengthHigh;
    uint8_t block[64];
    int32_t blockIndex;
    int32_t computed;
    int32_t corrupted;
};

void SHA1_Init(SHA1_Context* ctx);
// Feeding a finished or corrupted context corrupts it; nothing is added then.
void SHA1_Update(SHA1_Context* ctx, const uint8_t* data, int32_t n);
// 0 when the context is corrupted, else 1; the digest is ctx->hash.
int32_t SHA1_Finish(SHA1_Context* ctx);

// The digest texts that the hashing built-ins and the buffers hand to
// scripts: lower-case hexadecimal, 32 and 40 characters plus a terminator.
void MD5_DigestText(const MD5_Context* ctx, char out[33]);
void SHA1_DigestText(const SHA1_Context* ctx, char out[41]);
