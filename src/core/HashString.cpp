#include <cstring>

#include "core/OpenHashMap.h"

namespace {

inline uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

}  // namespace

uint32_t Hash_String(const char* text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    const size_t blocks = length / 4;
    constexpr uint32_t C1 = 0xcc9e2d51, C2 = 0x1b873593;
    uint32_t h = 0;

    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        std::memcpy(&k, data + i * 4, 4);  // little-endian, as the published form
        k *= C1;
        k = Rotl(k, 15);
        k *= C2;
        h ^= k;
        h = Rotl(h, 13);
        h = h * 5 + 0xe6546b64;
    }

    const unsigned char* tail = data + blocks * 4;
    uint32_t k = 0;
    switch (length & 3) {
        case 3:
            k ^= uint32_t(tail[2]) << 16;
            [[fallthrough]];
        case 2:
            k ^= uint32_t(tail[1]) << 8;
            [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= C1;
            k = Rotl(k, 15);
            k *= C2;
            h ^= k;
    }

    h ^= uint32_t(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}
