// Data files for the runner's tests: made by the builder from a description,
// or written byte by byte from the layout tables (RawFile), held in a
// writable image the way the loader holds a file.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "builder/Builder.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"

struct FixtureImage {
    std::vector<uint8_t> bytes;
    DataImage image;

    FixtureImage() = default;
    explicit FixtureImage(std::vector<uint8_t> b) { Set(std::move(b)); }
    void Set(std::vector<uint8_t> b) {
        bytes = std::move(b);
        image.bytes = bytes.data();
        image.size = static_cast<uint32_t>(bytes.size());
    }
    uint32_t U32(uint32_t at) const {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    void Put(uint32_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
    // Body offset of the first chunk with the tag, or 0.
    uint32_t Chunk(const char* tag) const {
        for (uint32_t at = 8; at + 8 <= bytes.size(); at += 8 + U32(at + 4))
            if (std::memcmp(bytes.data() + at, tag, 4) == 0) return at + 8;
        return 0;
    }
    // The first chunk with the tag as its reader gets it (the tag must be a
    // string literal: the body keeps the pointer).
    ChunkBody Body(const char* tag) const {
        const uint32_t at = Chunk(tag);
        return ChunkBody{image, at, at ? U32(at - 4) : 0, tag};
    }
};

inline FixtureImage Fixture_Build(const GameDescription& d) { return FixtureImage(Builder_Build(d).bytes); }
inline FixtureImage Fixture_FromJson(const char* json) { return Fixture_Build(Description_FromJson(json)); }

// A FORM file written word by word at offsets taken straight from the
// layout tables, without the builder.
class RawFile {
public:
    RawFile() { Bytes("FORM\0\0\0\0", 8); }
    uint32_t Here() const { return static_cast<uint32_t>(b.size()); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void F32(float v) { Bytes(&v, 4); }
    void Bytes(const void* p, size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    }
    void Zeros(size_t n) { b.insert(b.end(), n, 0); }
    void Put(uint32_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
    // {u32 length, text, 0}; returns the offset of the text.
    uint32_t String(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        uint32_t at = Here();
        Bytes(s.data(), s.size());
        b.push_back(0);
        return at;
    }
    uint32_t Begin(const char* tag) {
        Bytes(tag, 4);
        lengthAt = Here();
        U32(0);
        return Here();
    }
    void End() { Put(lengthAt, Here() - lengthAt - 4); }
    std::vector<uint8_t> Finish() {
        Put(4, Here() - 8);
        return b;
    }
    std::vector<uint8_t> b;

private:
    uint32_t lengthAt = 0;
};
