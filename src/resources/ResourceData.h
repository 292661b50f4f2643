// Checked reads of resource records inside a game data file (or any image
// laid out like one). Every offset a record holds counts from the start of
// the file; a read that would leave the file raises DataFileError naming
// what was read, which the chunk dispatcher turns into one load failure.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "runner/DataFile.h"

class ResourceData {
public:
    ResourceData(const uint8_t* bytes, uint32_t size, const char* where) : bytes(bytes), size(size), where(where) {}

    void Need(uint64_t at, uint64_t length, const char* what) const {
        if (at > size || length > size - at)
            throw DataFileError(std::string(where) + ": " + what + " at offset " + std::to_string(at) +
                                " lies outside the file");
    }
    uint32_t U32(uint32_t at, const char* what) const {
        Need(at, 4, what);
        uint32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    }
    int32_t I32(uint32_t at, const char* what) const { return static_cast<int32_t>(U32(at, what)); }
    uint16_t U16(uint32_t at, const char* what) const {
        Need(at, 2, what);
        uint16_t v;
        std::memcpy(&v, bytes + at, 2);
        return v;
    }
    uint8_t U8(uint32_t at, const char* what) const {
        Need(at, 1, what);
        return bytes[at];
    }
    uint64_t U64(uint32_t at, const char* what) const {
        Need(at, 8, what);
        uint64_t v;
        std::memcpy(&v, bytes + at, 8);
        return v;
    }
    float F32(uint32_t at, const char* what) const {
        uint32_t u = U32(at, what);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // The text whose first byte is at `offset` (its length word in front, a
    // NUL after); null for offset 0.
    const char* Text(uint32_t offset, const char* what) const {
        if (offset == 0) return nullptr;
        if (offset < 4) Need(offset, size + 1ull, what);
        uint32_t length = U32(offset - 4, what);
        Need(offset, length + 1ull, what);
        if (bytes[offset + length] != 0)
            throw DataFileError(std::string(where) + ": " + what + " at offset " + std::to_string(offset) +
                                " is not terminated");
        return reinterpret_cast<const char*>(bytes + offset);
    }
    // A texture-page item (22 bytes) at `offset`; null for offset 0.
    template <typename T>
    T* Item(uint32_t offset, uint32_t length, const char* what) const {
        if (offset == 0) return nullptr;
        Need(offset, length, what);
        return reinterpret_cast<T*>(const_cast<uint8_t*>(bytes) + offset);
    }

    const uint8_t* bytes;
    uint32_t size;
    const char* where;
};
