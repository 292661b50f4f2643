#include <gtest/gtest.h>

#include "core/Array.h"
#include "core/String.h"
#include "buffers/Buffer.h"
#include "buffers/ValueBuffer.h"

namespace {

RValue ReadBack(IBuffer* b) {
    b->Seek(BUFFER_SEEK_START, 0);
    RValue v = Value_Undefined();
    Value_ReadFromBuffer(&v, b);
    return v;
}

}  // namespace

TEST(ValueBuffer, ScalarsKeepTheirKindAndPayload) {
    struct Case {
        RValue value;
        int32_t bytes;
    };
    RValue i64 = Value_Undefined();
    i64.kind = VALUE_INT64;
    i64.i64 = int64_t(0x123456789ABCDEF0);
    RValue i32 = Value_Undefined();
    i32.kind = VALUE_INT32;
    i32.i32 = -9;
    RValue b = Value_Real(1);
    b.kind = VALUE_BOOL;
    RValue ptr = Value_Undefined();
    ptr.kind = VALUE_PTR;
    ptr.ptr = reinterpret_cast<void*>(0x5000);
    RValue marked = Value_Real(3);
    marked.kind |= VALUE_MARK_NESTED_LIST;
    const Case cases[] = {{Value_Real(2.5), 12},  {i64, 12}, {i32, 8},   {b, 12},
                          {Value_Undefined(), 4}, {ptr, 12}, {marked, 4}};
    for (const Case& c : cases) {
        Buffer_Standard buf(0, BUFFER_GROW, 1);
        Value_WriteToBuffer(&c.value, &buf);
        EXPECT_EQ(buf.position, c.bytes) << c.value.kind;
        RValue back = ReadBack(&buf);
        EXPECT_EQ(back.kind, c.value.kind);
        if (c.bytes > 4) EXPECT_EQ(back.i64, c.value.i64) << c.value.kind;
    }
}

TEST(ValueBuffer, StringsAndArrays) {
    Buffer_Standard buf(0, BUFFER_GROW, 1);
    RValue s = Value_Undefined();
    Value_SetString(&s, "hi");
    Value_WriteToBuffer(&s, &buf);
    EXPECT_EQ(buf.position, 4 + 3);
    RValue back = ReadBack(&buf);
    ASSERT_EQ(Value_Kind(&back), uint32_t(VALUE_STRING));
    EXPECT_STREQ(back.str->text, "hi");
    Value_Release(&back);

    RValue arr = Value_Undefined();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            RValue e = Value_Real(r * 3 + c);
            Value_SetIndexed(&arr, &e, Array_Index(r, c));
        }
    Buffer_Standard abuf(0, BUFFER_GROW, 1);
    Value_WriteToBuffer(&arr, &abuf);
    EXPECT_EQ(abuf.position, 4 + 4 + 2 * (4 + 3 * 12));
    abuf.Seek(BUFFER_SEEK_START, 0);
    RValue a = Value_Undefined();
    Value_ReadFromBuffer(&a, &abuf);
    ASSERT_EQ(Value_Kind(&a), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(a.arr->refCount, 1);
    EXPECT_EQ(a.arr->owner, &a);
    ASSERT_EQ(a.arr->rowCount, 2);
    EXPECT_EQ(a.arr->rows[1].values[2].real, 5.0);
    Value_Release(&a);
    Value_Release(&arr);
    Value_Release(&s);
}

// A string value without text is written as the one-character text of byte
// 4 and its terminator (two bytes). A lone byte 4, with no terminator, would
// leave the reader, which reads a string up to its zero byte, taking the
// next record's bytes for text: the value after it stays in step only with
// the terminator.
TEST(ValueBuffer, AStringWithoutTextKeepsTheNextRecordInStep) {
    Buffer_Standard buf(0, BUFFER_GROW, 1);
    RValue empty = Value_Undefined();
    empty.kind = VALUE_STRING;
    empty.str = nullptr;
    Value_WriteToBuffer(&empty, &buf);
    EXPECT_EQ(buf.position, 4 + 2);
    EXPECT_EQ(buf.data[4], 0x04);
    EXPECT_EQ(buf.data[5], 0x00);
    const RValue after = Value_Real(7.5);
    Value_WriteToBuffer(&after, &buf);
    buf.Seek(BUFFER_SEEK_START, 0);
    RValue first = Value_Undefined(), second = Value_Undefined();
    Value_ReadFromBuffer(&first, &buf);
    Value_ReadFromBuffer(&second, &buf);
    ASSERT_EQ(Value_Kind(&first), uint32_t(VALUE_STRING));
    EXPECT_STREQ(first.str->text, "\x04");
    ASSERT_EQ(Value_Kind(&second), uint32_t(VALUE_REAL));
    EXPECT_EQ(second.real, 7.5);
    Value_Release(&first);
}

TEST(ValueBuffer, ImpossibleCountsReadNothing) {
    Buffer_Standard buf(0, BUFFER_GROW, 1);
    buf.WriteS32(VALUE_ARRAY);
    buf.WriteS32(0x7FFFFFFF);
    RValue v = ReadBack(&buf);
    EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(v.arr->rowCount, 0);
    Value_Release(&v);

    // A wrap buffer never ends: the counts are still bounded by its size.
    Buffer_Standard wrap(8, BUFFER_WRAP, 1);
    wrap.WriteS32(VALUE_ARRAY);
    wrap.WriteS32(2);
    RValue w = ReadBack(&wrap);
    Value_Release(&w);
}

TEST(ValueBuffer, ReleaseNullable) {
    RValue s = Value_Undefined();
    Value_SetString(&s, "shared");
    ++s.str->refCount;
    EXPECT_EQ(RefString_ReleaseNullable(s.str), nullptr);
    EXPECT_EQ(s.str->refCount, 1);
    EXPECT_EQ(RefString_ReleaseNullable(nullptr), nullptr);
    s.str = RefString_ReleaseNullable(s.str);  // the last reference: freed
    s.kind = VALUE_UNDEFINED;
}
