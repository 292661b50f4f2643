#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "core/Stream.h"

namespace {

// A stream owned by the test, destroyed at the end of the scope.
struct TestStream {
    CStream s;
    explicit TestStream(int32_t n = 0) { Stream_Construct(&s, n); }
    ~TestStream() { Stream_Destroy(&s); }
    CStream* operator->() { return &s; }
    CStream* get() { return &s; }
    std::string Hex() {
        char* text;
        Stream_ToHex(&s, &text);
        std::string result = text ? text : "";
        if (text) Memory_Free(text);
        return result;
    }
};

std::vector<uint8_t> Deflate(const std::string& text) {
    uLongf n = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(n);
    compress(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    out.resize(n);
    return out;
}

}  // namespace

TEST(Stream, TypedWritesAreLittleEndianAndGrow) {
    TestStream t;
    Stream_WriteInt32(t.get(), 0x01020304);
    EXPECT_EQ(t->size, 4);
    EXPECT_EQ(t->position, 4);
    EXPECT_EQ(t.Hex(), "04030201");

    // Five bytes at position 4 of a 4-byte stream: position + n beats 2 * size.
    Stream_WriteBytes(t.get(), "abcde", 5);
    EXPECT_EQ(t->size, 9);
    TestStream u(8);
    Stream_SetPosition(u.get(), 8);
    Stream_WriteBytes(u.get(), "x", 1);
    EXPECT_EQ(u->size, 16);

    TestStream v;
    Stream_WriteInt64(v.get(), -2);
    Stream_WriteDouble(v.get(), 1.0);
    EXPECT_EQ(v.Hex(), "FEFFFFFFFFFFFFFF000000000000F03F");
    Stream_SetPosition(v.get(), 0);
    EXPECT_EQ(Stream_ReadInt64(v.get()), -2);
    EXPECT_EQ(Stream_ReadDouble(v.get()), 1.0);
}

TEST(Stream, ReadsPastTheEndGiveZeroAndKeepThePosition) {
    TestStream t;
    Stream_WriteBytes(t.get(), "\x01\x02\x03", 3);
    Stream_SetPosition(t.get(), 0);
    EXPECT_EQ(Stream_ReadInt32(t.get()), 0);
    EXPECT_EQ(t->position, 0);
    EXPECT_EQ(Stream_ReadDouble(t.get()), 0.0);
    char buf[8];
    EXPECT_EQ(Stream_ReadBytes(t.get(), buf, 8), 3);
    EXPECT_EQ(Stream_ReadBytes(t.get(), buf, 8), 0);

    // Positions outside the content read nothing.
    for (int32_t p : {-5, 3, 100}) {
        Stream_SetPosition(t.get(), p);
        EXPECT_EQ(Stream_ReadBytes(t.get(), buf, 1), 0) << p;
        EXPECT_EQ(Stream_ReadInt32(t.get()), 0) << p;
    }
    Stream_SetPosition(t.get(), -1);
    EXPECT_EQ(Stream_WriteBytes(t.get(), "a", 1), 0);
}

TEST(Stream, StringsAreLengthPrefixed) {
    TestStream t;
    Stream_WriteString(t.get(), nullptr);
    EXPECT_EQ(t.Hex(), "00000000");
    Stream_WriteString(t.get(), "ab");
    Stream_SetPosition(t.get(), 0);
    char* text;
    Stream_ReadString(t.get(), &text);
    EXPECT_EQ(text, nullptr);
    Stream_ReadString(t.get(), &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ab");
    Memory_Free(text);

    // A length that promises more than the stream holds gives what is there.
    TestStream u;
    Stream_FromHex(u.get(), "FFFFFF7F6162");
    Stream_ReadString(u.get(), &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ab");
    Memory_Free(text);
}

TEST(Stream, HexTextRoundTrips) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"0aFF", {0x0A, 0xFF}},
        {"abc", {0xAB}},
        {"00", {0x00}},
    };
    for (const Case& c : cases) {
        TestStream t;
        EXPECT_EQ(Stream_FromHex(t.get(), c.text), int32_t(c.bytes.size()));
        ASSERT_EQ(t->size, int64_t(c.bytes.size()));
        EXPECT_EQ(t->position, 0);
        EXPECT_EQ(std::vector<uint8_t>(t->buffer, t->buffer + t->size), c.bytes) << c.text;
    }
    TestStream t;
    Stream_WriteInt32(t.get(), 7);
    EXPECT_EQ(Stream_FromHex(t.get(), ""), 0);
    EXPECT_EQ(t->size, 4);  // unchanged
    // Only the bytes before the position are exported.
    TestStream fresh(16);
    EXPECT_EQ(fresh.Hex(), "");
}

TEST(Stream, SeekByOrigin) {
    TestStream t(10);
    EXPECT_EQ(Stream_Seek(t.get(), -2, 2), 8);
    EXPECT_EQ(Stream_Seek(t.get(), -3, 1), 5);
    EXPECT_EQ(Stream_Seek(t.get(), 1, 0), 1);
    EXPECT_EQ(Stream_Seek(t.get(), 4, 7), 1);
}

TEST(Stream, CopyFromBorrowsOrAppends) {
    TestStream src;
    Stream_WriteBytes(src.get(), "0123456789", 10);
    Stream_SetPosition(src.get(), 2);

    TestStream view;
    EXPECT_EQ(Stream_CopyFrom(view.get(), src.get(), 3, true), 3);
    EXPECT_EQ(view->buffer, src->buffer + 2);
    EXPECT_EQ(src->position, 5);
    // A window never reaches past the source's content.
    TestStream wide;
    EXPECT_EQ(Stream_CopyFrom(wide.get(), src.get(), 100, true), 5);
    EXPECT_EQ(wide->size, 5);

    TestStream copy;
    Stream_SetPosition(src.get(), 8);
    EXPECT_EQ(Stream_CopyFrom(copy.get(), src.get(), 100, false), 2);
    EXPECT_EQ(src->position, 10);
    EXPECT_EQ(Stream_CopyFrom(copy.get(), src.get(), 0, false), 10);
    EXPECT_EQ(copy.Hex(),
              "3839"
              "30313233343536373839");

    // Writing into a borrowed window copies it instead of touching the source.
    Stream_SetPosition(view.get(), 3);
    Stream_WriteBytes(view.get(), "zz", 2);
    EXPECT_EQ(view->borrowed, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(src->buffer), 10), "0123456789");
}

TEST(Stream, InflatesZlibSections) {
    const std::string text(100000, 'q');
    const std::vector<uint8_t> packed = Deflate(text + "end");

    TestStream src;
    Stream_WriteInt32(src.get(), int32_t(packed.size()));
    Stream_WriteBytes(src.get(), packed.data(), int32_t(packed.size()));
    Stream_SetPosition(src.get(), 0);
    CStream* out = Stream_DecompressSection(src.get());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->position, 0);
    ASSERT_GE(out->size, int64_t(text.size() + 3));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out->buffer) + text.size(), 3), "end");
    Stream_Delete(out);
}

TEST(Stream, TruncatedOrCorruptCompressedDataFails) {
    std::vector<uint8_t> packed = Deflate(std::string(5000, 'x') + "tail");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t code;
    };
    std::vector<uint8_t> corrupt = packed;
    corrupt[0] = 0x00;  // not a zlib header
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(packed.begin(), packed.begin() + long(packed.size()) / 2),
         Z_DATA_ERROR},
        {"corrupt header", corrupt, Z_DATA_ERROR},
        {"empty", {}, Z_DATA_ERROR},
    };
    for (const Case& c : cases) {
        TestStream src, dst;
        Stream_WriteBytes(src.get(), c.bytes.data(), int32_t(c.bytes.size()));
        Stream_SetPosition(src.get(), 0);
        EXPECT_EQ(Stream_Inflate(src.get(), dst.get()), c.code) << c.name;

        // The section form promises more bytes than there are.
        TestStream section;
        Stream_WriteInt32(section.get(), 1 << 30);
        Stream_WriteBytes(section.get(), c.bytes.data(), int32_t(c.bytes.size()));
        Stream_SetPosition(section.get(), 0);
        EXPECT_EQ(Stream_DecompressSection(section.get()), nullptr) << c.name;
    }
}

TEST(Stream, UnscrambleUndoesScramble) {
    TestStream t;
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[size_t(i)] = uint8_t(i);
    Stream_WriteBytes(t.get(), bytes.data(), 256);
    Stream_Scramble(t.get(), 12345, 10, 0);
    EXPECT_EQ(std::vector<uint8_t>(t->buffer, t->buffer + 10),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));
    EXPECT_NE(std::vector<uint8_t>(t->buffer, t->buffer + 256), bytes);
    Stream_Unscramble(t.get(), 12345, 10, 0);
    EXPECT_EQ(std::vector<uint8_t>(t->buffer, t->buffer + 256), bytes);
    Stream_Unscramble(t.get(), 1, 500, 4);  // outside the content: nothing
    EXPECT_EQ(std::vector<uint8_t>(t->buffer, t->buffer + 256), bytes);
}
