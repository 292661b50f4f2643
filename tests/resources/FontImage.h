// Hand-made FONT chunk bytes written straight from the record layout, for
// tests of the font record and of text layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TestGlyph {
    uint16_t code;
    int16_t x, y, w, h, shift, offset;
};

// The chunk body {count, offsets} sits at offset 4, in front of every
// record as in a data file, with room for MAX_RECORDS records; the chunk
// runs from there to the end of the image.
class FontImage {
public:
    static constexpr uint32_t BODY = 4, MAX_RECORDS = 8;
    uint32_t Text(const std::string& s) {
        Align();
        U32(static_cast<uint32_t>(s.size()));
        uint32_t at = Here();
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return at;
    }
    // A texture-page item; returns its offset.
    uint32_t Item(const int16_t fields[11]) {
        Align();
        uint32_t at = Here();
        for (int i = 0; i < 11; ++i) U16(static_cast<uint16_t>(fields[i]));
        return at;
    }
    uint32_t Font(const std::string& name, const std::string& face, uint32_t size, uint16_t first, uint8_t charset,
                  uint8_t aaPlusOne, uint32_t last, uint32_t item, float sx, float sy,
                  const std::vector<TestGlyph>& glyphs) {
        uint32_t nameAt = Text(name), faceAt = Text(face);
        std::vector<uint32_t> glyphAt;
        for (const TestGlyph& g : glyphs) {
            Align();
            glyphAt.push_back(Here());
            U16(g.code);
            U16(static_cast<uint16_t>(g.x));
            U16(static_cast<uint16_t>(g.y));
            U16(static_cast<uint16_t>(g.w));
            U16(static_cast<uint16_t>(g.h));
            U16(static_cast<uint16_t>(g.shift));
            U16(static_cast<uint16_t>(g.offset));
            U16(1);  // one kerning pair, never read
            U32(0x00050041);
        }
        Align();
        uint32_t at = Here();
        U32(nameAt);
        U32(faceAt);
        U32(size);
        U32(1);
        U32(0);
        U16(first);
        bytes.push_back(charset);
        bytes.push_back(aaPlusOne);
        U32(last);
        U32(item);
        F32(sx);
        F32(sy);
        U32(static_cast<uint32_t>(glyphs.size()));
        for (uint32_t g : glyphAt) U32(g);
        return at;
    }
    // Lists `records` in the chunk body; returns the body offset.
    uint32_t Chunk(const std::vector<uint32_t>& records) {
        if (records.size() > MAX_RECORDS) return 0;
        Put(BODY, static_cast<uint32_t>(records.size()));
        for (size_t i = 0; i < records.size(); ++i) Put(BODY + 4 + 4 * static_cast<uint32_t>(i), records[i]);
        return BODY;
    }
    void Put(uint32_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
    void Align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    void U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }

    std::vector<uint8_t> bytes = std::vector<uint8_t>(BODY + 4 + 4 * MAX_RECORDS, 0);
};

// Glyphs of a simple test font: letters and digits advance 10, the space 5,
// maxHeight 12; "W" is taller (14) to show maxHeight comes from the tallest.
inline std::vector<TestGlyph> TestFontGlyphs() {
    std::vector<TestGlyph> g;
    g.push_back({32, 0, 0, 0, 12, 5, 0});
    for (int c = '0'; c <= '9'; ++c) g.push_back({static_cast<uint16_t>(c), 0, 0, 8, 12, 10, 1});
    g.push_back({'#', 0, 0, 8, 12, 10, 1});
    for (int c = 'A'; c <= 'Z'; ++c) g.push_back({static_cast<uint16_t>(c), 0, 0, 8, static_cast<int16_t>(c == 'W' ? 14 : 12), 10, 1});
    for (int c = 'a'; c <= 'z'; ++c) g.push_back({static_cast<uint16_t>(c), 0, 0, 8, 12, 10, 1});
    return g;
}
