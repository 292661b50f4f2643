#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "core/String.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "support/FileSandbox.h"
#include "support/ErrorCapture.h"

namespace {

// A value owned by the test.
struct Val {
    RValue v = Value_Undefined();
    Val() = default;
    explicit Val(double d) { v = Value_Real(d); }
    explicit Val(const char* text) { Value_SetString(&v, text); }
    ~Val() { Value_Release(&v); }
    Val(const Val&) = delete;
    Val& operator=(const Val&) = delete;
    RValue* get() { return &v; }
    std::string Text() const {
        return Value_Kind(&v) == VALUE_STRING && v.str ? v.str->text : "<not a string>";
    }
};

std::unique_ptr<IBuffer> Make(int32_t size, int32_t type, int32_t alignment = 1) {
    if (type == BUFFER_FAST) return std::make_unique<Buffer_Fast>(size, type, alignment);
    return std::make_unique<Buffer_Standard>(size, type, alignment);
}

int32_t WriteReal(IBuffer* b, int32_t type, double d) {
    Val v(d);
    return b->Write(type, v.get());
}

std::vector<uint8_t> Bytes(IBuffer* b) {
    return std::vector<uint8_t>(b->data, b->data + b->size);
}

}  // namespace

TEST(Buffer, EveryDataTypeRoundTrips) {
    struct Case {
        int32_t type;
        double in;
        uint32_t kind;
        double out;
    };
    const Case cases[] = {
        {BUFFER_U8, 300, VALUE_INT32, 44},
        {BUFFER_S8, -2, VALUE_INT32, -2},
        {BUFFER_U16, 65537, VALUE_INT32, 1},
        {BUFFER_S16, -3, VALUE_INT32, -3},
        {BUFFER_U32, 4000000000.0, VALUE_INT64, 4000000000.0},
        {BUFFER_S32, -5, VALUE_INT32, -5},
        {BUFFER_F32, 0.5, VALUE_REAL, 0.5},
        {BUFFER_F64, 0.1, VALUE_REAL, 0.1},
        {BUFFER_BOOL, 0.7, VALUE_INT32, 1},
        {BUFFER_U64, 1099511627776.0, VALUE_INT64, 1099511627776.0},
    };
    for (const Case& c : cases) {
        auto b = Make(0, BUFFER_GROW);
        ASSERT_EQ(WriteReal(b.get(), c.type, c.in), 0) << c.type;
        EXPECT_EQ(b->position, Buffer_SizeOf(c.type));
        b->Seek(BUFFER_SEEK_START, 0);
        Val out;
        ASSERT_EQ(b->Read(c.type, out.get()), 0) << c.type;
        ASSERT_EQ(Value_Kind(out.get()), c.kind) << c.type;
        const double got = c.kind == VALUE_REAL    ? out.v.real
                           : c.kind == VALUE_INT64 ? double(out.v.i64)
                                                   : double(out.v.i32);
        EXPECT_EQ(got, c.out) << c.type;
    }
    auto b = Make(8, BUFFER_FIXED);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_F16, 1), -1);
    EXPECT_EQ(WriteReal(b.get(), 99, 1), -1);
    EXPECT_EQ(Buffer_SizeOf(BUFFER_STRING), 0);
    EXPECT_EQ(Buffer_SizeOf(99), 0);
}

TEST(Buffer, NumberItemsFromEveryValueKind) {
    // Each kind of value written as each integer item: reals truncate
    // toward zero, out of range gives the most negative integer, NaN and
    // infinities give 0, int64 values keep their low bits, texts are read as
    // numbers.
    auto int32Value = [](int32_t i) {
        RValue v = Value_Undefined();
        v.i64 = 0;
        v.i32 = i;
        v.kind = VALUE_INT32;
        return v;
    };
    auto int64Value = [](int64_t i) {
        RValue v = Value_Undefined();
        v.i64 = i;
        v.kind = VALUE_INT64;
        return v;
    };
    struct Case {
        RValue in;
        int32_t type;
        uint64_t bytes;  // the item's bytes, little-endian
    };
    const Case cases[] = {
        {Value_Real(-2.9), BUFFER_S32, 0xFFFFFFFE},
        {Value_Real(3e9), BUFFER_S32, 0x80000000},
        {Value_Real(3e9), BUFFER_U32, 3000000000u},
        {Value_Real(1e20), BUFFER_U64, 0x8000000000000000u},
        {Value_Real(NAN), BUFFER_S32, 0},
        {Value_Real(-INFINITY), BUFFER_U64, 0},
        {Value_Real(INFINITY), BUFFER_F64, 0},
        {Value_Real(0.6), BUFFER_BOOL, 1},
        {int32Value(-1), BUFFER_U32, 0xFFFFFFFF},
        {int32Value(-1), BUFFER_U64, 0xFFFFFFFFFFFFFFFFu},
        {int32Value(300), BUFFER_U8, 44},
        {int64Value(0x100000005), BUFFER_U32, 5},
        {int64Value(0x100000005), BUFFER_S16, 5},
        {int64Value(-2), BUFFER_F32, 0xC0000000},
    };
    for (const Case& c : cases) {
        auto b = Make(8, BUFFER_FIXED);
        RValue in = c.in;
        ASSERT_EQ(b->Write(c.type, &in), 0) << c.type;
        uint64_t got = 0;
        std::memcpy(&got, b->data, size_t(Buffer_SizeOf(c.type)));
        EXPECT_EQ(got, c.bytes) << c.type << " from kind " << Value_Kind(&in);
    }
    auto b = Make(4, BUFFER_FIXED);
    Val text(" 0x10 ");
    EXPECT_EQ(b->Write(BUFFER_U16, text.get()), 0);
    EXPECT_EQ(b->data[0], 16);
}

TEST(Buffer, AlignedItemsUpToTheEnd) {
    // Alignment 4 in 12 bytes: u8 at 0, u32 at 4, u16 at 8, and a u32 that
    // would start at 12 has no room; reads stop the same way.
    auto b = Make(12, BUFFER_FIXED, 4);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U8, 1), 0);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U32, 2), 0);
    EXPECT_EQ(b->position, 8);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U16, 3), 0);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U8, 4), -2);
    EXPECT_EQ(b->position, 12);
    EXPECT_EQ(Bytes(b.get()), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    b->Seek(BUFFER_SEEK_START, 1);
    Val out;
    EXPECT_EQ(b->Read(BUFFER_U32, out.get()), 0);
    EXPECT_EQ(out.v.i64, 2);
    EXPECT_EQ(b->Read(BUFFER_U32, out.get()), 0);  // 8..11, the last bytes
    EXPECT_EQ(out.v.i64, 3);
    EXPECT_EQ(b->Read(BUFFER_U8, out.get()), -1);
    EXPECT_EQ(out.v.real, -3.0);

    // A grown buffer's used size follows the items written into its room.
    auto g = Make(0, BUFFER_GROW, 2);
    for (int i = 0; i < 3; ++i) WriteReal(g.get(), BUFFER_U8, 7);
    EXPECT_EQ(g->size, 8);  // 0, 2 and 4, growing at each
    EXPECT_EQ(g->usedSize, 5);
    g->Seek(BUFFER_SEEK_RELATIVE, 1);  // an aligned item in the room left
    WriteReal(g.get(), BUFFER_U8, 8);
    EXPECT_EQ(g->size, 8);
    EXPECT_EQ(g->usedSize, 7);
}

TEST(Buffer, StringsAndText) {
    auto b = Make(0, BUFFER_GROW);
    Val ab("ab"), c("c");
    b->Write(BUFFER_STRING, ab.get());
    b->Write(BUFFER_TEXT, c.get());
    EXPECT_EQ(Bytes(b.get()), (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
    b->Seek(BUFFER_SEEK_START, 0);
    Val out;
    b->Read(BUFFER_STRING, out.get());
    EXPECT_EQ(out.Text(), "ab");
    EXPECT_EQ(b->position, 3);
    b->Read(BUFFER_STRING, out.get());  // runs to the used size
    EXPECT_EQ(out.Text(), "c");

    b->WriteString(nullptr);
    b->Seek(BUFFER_SEEK_RELATIVE, -2);
    char* text = b->ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "\x04");
    Memory_Free(text);
}

TEST(Buffer, FixedGrowAndWrapEnds) {
    // Alignment 4: the u16 after a u8 goes to offset 4, which does not fit.
    auto fixed = Make(4, BUFFER_FIXED, 4);
    EXPECT_EQ(WriteReal(fixed.get(), BUFFER_U8, 1), 0);
    EXPECT_EQ(WriteReal(fixed.get(), BUFFER_U16, 2), -2);
    EXPECT_EQ(fixed->position, 4);

    auto grow = Make(1, BUFFER_GROW);
    WriteReal(grow.get(), BUFFER_U32, 7);
    EXPECT_EQ(grow->size, 4);
    auto grow2 = Make(1, BUFFER_GROW);
    std::vector<int32_t> sizes;
    for (int i = 0; i < 5; ++i) {
        WriteReal(grow2.get(), BUFFER_U8, i);
        sizes.push_back(grow2->size);
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{1, 2, 4, 4, 8}));

    auto wrap = Make(5, BUFFER_WRAP);
    for (int i = 1; i <= 3; ++i) WriteReal(wrap.get(), BUFFER_U16, 0x0101 * i);
    EXPECT_EQ(Bytes(wrap.get()), (std::vector<uint8_t>{3, 1, 2, 2, 3}));
    EXPECT_EQ(wrap->position, 1);
}

TEST(Buffer, ReadsPastTheEnd) {
    auto b = Make(3, BUFFER_FIXED);
    Val out;
    b->Seek(BUFFER_SEEK_START, 2);
    EXPECT_EQ(b->Read(BUFFER_U32, out.get()), -1);
    EXPECT_EQ(out.v.real, -3.0);
    b->Seek(BUFFER_SEEK_START, 3);
    EXPECT_EQ(b->Read(BUFFER_U8, out.get()), -1);
    EXPECT_EQ(out.v.real, -3.0);

    // A byte 7 read as bool stays 7; a u32 reads as an int64.
    uint8_t seven = 7;
    b->Seek(BUFFER_SEEK_START, 0);
    b->WriteBytes(&seven, 1, 1);
    b->Seek(BUFFER_SEEK_START, 0);
    b->Read(BUFFER_BOOL, out.get());
    EXPECT_EQ(out.v.i32, 7);

    // A wrap buffer reads round its end.
    auto w = Make(3, BUFFER_WRAP);
    uint8_t bytes[3] = {1, 2, 3};
    w->WriteBytes(bytes, 1, 3);
    w->Seek(BUFFER_SEEK_START, 2);
    EXPECT_EQ(w->Read(BUFFER_U16, out.get()), 0);
    EXPECT_EQ(out.v.i32, 0x0103);
}

TEST(Buffer, PeekPokeAndSeek) {
    auto b = Make(10, BUFFER_FIXED);
    Val v(0x1234), out(5.0);
    b->Poke(9, BUFFER_U16, v.get());  // does not fit: nothing
    EXPECT_EQ(Bytes(b.get())[9], 0);
    b->Poke(2, BUFFER_U16, v.get());
    b->Peek(2, BUFFER_U16, out.get());
    EXPECT_EQ(out.v.i32, 0x1234);
    b->Peek(1, BUFFER_STRING, out.get());
    EXPECT_EQ(out.v.real, 0.0);
    Val untouched(9.0);
    b->Peek(-1, BUFFER_U8, untouched.get());
    b->Peek(9, BUFFER_U16, untouched.get());
    EXPECT_EQ(untouched.v.real, 9.0);
    EXPECT_EQ(b->position, 0);

    b->Seek(BUFFER_SEEK_START, 3);
    EXPECT_EQ(b->Seek(BUFFER_SEEK_RELATIVE, -10), 0);
    EXPECT_EQ(b->Seek(BUFFER_SEEK_END, 2), 8);
    EXPECT_EQ(b->Seek(BUFFER_SEEK_END, -4), 10);
    EXPECT_EQ(b->Seek(7, 1), 10);

    auto w = Make(5, BUFFER_WRAP);
    w->Seek(BUFFER_SEEK_START, 1);
    EXPECT_EQ(w->Seek(BUFFER_SEEK_RELATIVE, -3), 3);
    EXPECT_EQ(w->Seek(BUFFER_SEEK_RELATIVE, 13), 1);
}

TEST(Buffer, AlignmentIsAPowerOfTwo) {
    EXPECT_EQ(Buffer_NormaliseAlignment(1024), 1);
    EXPECT_EQ(Buffer_NormaliseAlignment(600), 128);
    EXPECT_EQ(Buffer_NormaliseAlignment(512), 512);
    EXPECT_EQ(Buffer_NormaliseAlignment(3), 4);
    EXPECT_EQ(Buffer_NormaliseAlignment(0), 1);
    auto b = Make(16, BUFFER_FIXED, 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b->data) % 8, 0u);
}

TEST(Buffer, WrapPhaseKeepsAlignmentAcrossWraps) {
    // Size 6, alignment 4: after one wrap 6 bytes were passed, so aligned
    // offsets in the second lap are 2 (8 - 6) and 6.
    auto w = Make(6, BUFFER_WRAP, 4);
    WriteReal(w.get(), BUFFER_U32, 1);  // 0..3
    WriteReal(w.get(), BUFFER_U32, 2);  // aligned to 4: 4, 5, then 0, 1
    EXPECT_EQ(w->position, 2);
    WriteReal(w.get(), BUFFER_U8, 3);
    EXPECT_EQ(w->data[2], 3);
}

TEST(Buffer, FastBuffersHandleBytesOnly) {
    auto b = Make(2, BUFFER_FAST);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U16, 1), -4);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U8, 258), 0);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U8, 3), 0);
    EXPECT_EQ(WriteReal(b.get(), BUFFER_U8, 4), -2);
    b->Seek(BUFFER_SEEK_START, 0);
    Val out;
    EXPECT_EQ(b->Read(BUFFER_U8, out.get()), 0);
    EXPECT_EQ(out.v.real, 2.0);
    b->Peek(5, BUFFER_U8, out.get());
    EXPECT_EQ(out.v.real, 0.0);
}

TEST(Buffer, ResizeKeepsThePrefix) {
    auto b = Make(4, BUFFER_FIXED);
    uint8_t bytes[4] = {1, 2, 3, 4};
    b->WriteBytes(bytes, 1, 4);
    EXPECT_EQ(b->Resize(2), 2);
    EXPECT_EQ(b->position, 0);
    EXPECT_EQ(Bytes(b.get()), (std::vector<uint8_t>{1, 2}));
    b->Resize(4);
    EXPECT_EQ(Bytes(b.get()), (std::vector<uint8_t>{1, 2, 0, 0}));
}

TEST(Buffer, CopiesClipAndWrap) {
    auto src = Make(6, BUFFER_FIXED);
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    src->WriteBytes(bytes, 1, 6);

    auto fixed = Make(4, BUFFER_FIXED);
    src->Copy(1, 100, fixed.get(), 2);  // clipped at the destination's end
    EXPECT_EQ(Bytes(fixed.get()), (std::vector<uint8_t>{0, 0, 2, 3}));

    auto wrap = Make(4, BUFFER_WRAP);
    src->Copy(0, 6, wrap.get(), 3);
    EXPECT_EQ(Bytes(wrap.get()), (std::vector<uint8_t>{6, 3, 4, 5}));  // 1 at 3, then round: 2..5, 6 at 0
    auto grow = Make(0, BUFFER_GROW);
    src->Copy(4, -1, grow.get(), 3);
    EXPECT_EQ(Bytes(grow.get()), (std::vector<uint8_t>{0, 0, 0, 5, 6}));

    // A grow buffer copying onto itself past its end reads the old bytes.
    auto self = Make(4, BUFFER_GROW);
    self->WriteBytes(bytes, 1, 4);
    self->Copy(0, 4, self.get(), 2);
    EXPECT_EQ(Bytes(self.get()), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4}));

    uint8_t plain[3] = {9, 9, 9};
    EXPECT_EQ(Buffer_CopyToMemory(plain, 3, src->data, src->size, 4, 5, 1, false, false), 3);
    EXPECT_EQ(plain[1], 5);
    EXPECT_EQ(plain[2], 6);
    EXPECT_EQ(Buffer_CopyToMemory(plain, 3, src->data, src->size, 0, 2, 3, false, false), -1);
    EXPECT_EQ(Buffer_CopyFromMemory(fixed.get(), nullptr, 3, 0, 1, 0, false, false, false), -1);
}

TEST(Buffer, FillPlacesAlignedCopies) {
    auto b = Make(10, BUFFER_FIXED);
    std::memset(b->data, 0xEE, 10);
    Val v(0x01020304);
    b->Fill(0, 10, BUFFER_U32, v.get(), -1, true);
    const std::vector<uint8_t> got = Bytes(b.get());
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 8),
              (std::vector<uint8_t>{4, 3, 2, 1, 4, 3, 2, 1}));

    auto a = Make(8, BUFFER_FIXED, 4);
    std::memset(a->data, 0xEE, 8);
    Val one(1.0);
    a->Fill(0, -1, BUFFER_U8, one.get(), -1, true);
    EXPECT_EQ(Bytes(a.get()), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));
    a->Fill(9, 4, BUFFER_U8, one.get(), -1, true);  // beyond the end: nothing
    a->Fill(0, 4, BUFFER_F16, one.get(), -1, true);
    EXPECT_EQ(a->position, 0);
}

TEST(Buffer, DigestsAndBase64) {
    auto b = Make(3, BUFFER_FIXED);
    b->WriteBytes("abc", 1, 3);
    Val out;
    b->MD5(out.get(), 0, -1);
    EXPECT_EQ(out.Text(), "900150983cd24fb0d6963f7d28e17f72");
    b->SHA1(out.get(), 0, -1);
    EXPECT_EQ(out.Text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    b->Base64Encode(out.get(), 0, -1);
    EXPECT_EQ(out.Text(), "YWJj");

    // A wrap buffer digests round its end: "bca".
    auto w = Make(3, BUFFER_WRAP);
    w->WriteBytes("abc", 1, 3);
    w->MD5(out.get(), 1, 3);
    b->Seek(BUFFER_SEEK_START, 0);
    b->WriteBytes("bca", 1, 3);
    Val plain;
    b->MD5(plain.get(), 0, 3);
    EXPECT_EQ(out.Text(), plain.Text());

    Val untouched(1.0);
    auto empty = Make(0, BUFFER_GROW);
    empty->MD5(untouched.get(), 0, -1);
    empty->SHA1(untouched.get(), 0, -1);
    EXPECT_EQ(untouched.v.real, 1.0);

    auto g = Make(0, BUFFER_GROW);
    EXPECT_TRUE(g->Base64Decode("YWJjZGVm", 0, -1));
    EXPECT_EQ(g->size, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g->data), 6), "abcdef");
    EXPECT_FALSE(g->Base64Decode(nullptr, 0, -1));
}

TEST(Buffer, CompressRoundTripsAndBadStreamsGiveNothing) {
    auto b = Make(0, BUFFER_GROW);
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 17) + "\n";
    b->WriteBytes(text.data(), 1, int32_t(text.size()));
    int32_t n = 0;
    uint8_t* packed = b->Compress(0, -1, &n);
    ASSERT_NE(packed, nullptr);
    EXPECT_LT(n, int32_t(text.size()));

    Buffer_Standard z(packed, n, BUFFER_FIXED, 1, true);
    int32_t m = 0;
    uint8_t* back = z.Decompress(&m);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), size_t(m)), text);
    Memory_Free(back);

    // Incompressible short input still compresses (zlib's bound is used).
    auto tiny = Make(1, BUFFER_FIXED);
    uint8_t* one = tiny->Compress(0, -1, &n);
    ASSERT_NE(one, nullptr);
    Memory_Free(one);

    // Truncated and corrupt streams.
    std::vector<uint8_t> truncated(z.data, z.data + n / 2);
    Buffer_Standard t(truncated.data(), int32_t(truncated.size()), BUFFER_FIXED, 1, false);
    EXPECT_EQ(t.Decompress(&m), nullptr);
    std::vector<uint8_t> corrupt(z.data, z.data + z.size);
    corrupt[0] ^= 0xFF;
    Buffer_Standard c(corrupt.data(), int32_t(corrupt.size()), BUFFER_FIXED, 1, false);
    EXPECT_EQ(c.Decompress(&m), nullptr);
    auto empty = Make(0, BUFFER_GROW);
    EXPECT_EQ(empty->Decompress(&m), nullptr);
}

class BufferFiles : public FileSandbox {};

TEST_F(BufferFiles, SaveAndLoadThroughTheSaveArea) {
    auto b = Make(4, BUFFER_FIXED);
    b->WriteBytes("wxyz", 1, 4);
    EXPECT_TRUE(b->Save("out.bin", 1, 2));
    EXPECT_EQ(Read(Save("out.bin")), "xy");

    auto g = Make(0, BUFFER_GROW);
    EXPECT_TRUE(g->Load("out.bin", 0, -1, 3));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g->data) + 3, 2), "xy");
    Write(Game("game.bin"), "GAME");
    EXPECT_TRUE(g->Load("game.bin", 2, -1, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g->data), 2), "ME");
    EXPECT_FALSE(g->Load("missing.bin", 0, -1, 0));
    EXPECT_FALSE(g->Load("https://example.com/x", 0, -1, 0));
}

TEST(BufferTable, IdsReuseFreedSlotsAndTheTableDoubles) {
    ErrorCapture errors;
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(Buffer_Create(8, BUFFER_GROW, 1));
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2}));
    Buffer_Delete(0);
    EXPECT_EQ(Buffer_Get(0), nullptr);
    EXPECT_EQ(Buffer_Create(8, BUFFER_FAST, 1), 0);
    EXPECT_NE(dynamic_cast<Buffer_Fast*>(Buffer_Get(0)), nullptr);
    EXPECT_EQ(Buffer_Get(-1), nullptr);
    for (int i = 3; i < 33; ++i) Buffer_Create(8, BUFFER_FIXED, 1);
    EXPECT_NE(Buffer_Get(32), nullptr);
    EXPECT_EQ(Buffer_Get(33), nullptr);  // the 33rd buffer took the first slot of 64
    const int32_t bad = Buffer_Create(8, 5, 1);
    EXPECT_EQ(errors.Only(),
              "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
              "buffer_vbuffer");
    EXPECT_EQ(Buffer_Get(bad), nullptr);
    Buffer_DeleteAll();
    EXPECT_EQ(Buffer_Get(1), nullptr);
}

TEST(BufferReads, AFailedReadStaysMarked) {
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    b.WriteS32(7);
    b.Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(b.ReadS32(), 7);
    EXPECT_FALSE(b.readFailed);
    b.ReadS32();
    EXPECT_TRUE(b.readFailed);
    b.Seek(BUFFER_SEEK_START, 0);
    b.ReadS32();
    EXPECT_TRUE(b.readFailed);  // only its reader clears it
    Buffer_Fast f(4, BUFFER_FAST, 1);
    RValue v;
    f.Read(BUFFER_S32, &v);
    EXPECT_TRUE(f.readFailed);
}
