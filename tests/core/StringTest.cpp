#include "core/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/Array.h"
#include "core/Memory.h"
#include "core/StringBuilder.h"
#include "core/ValueTestUtil.h"

namespace {

TEST(String, DuplicateAndConcatPassNullThrough) {
    EXPECT_EQ(String_Duplicate(nullptr), nullptr);
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    char* empty = String_Concat("", nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    char* ab = String_Concat("a", "b");
    EXPECT_STREQ(ab, "ab");
    Memory_Free(empty);
    Memory_Free(ab);
    const char bytes[5] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(String_BoundedLength(bytes, 5), 5);
    EXPECT_EQ(String_BoundedLength("ab\0cd", 5), 2);
}

TEST(String, RecordsCountAndKeepTheirLength) {
    RefString storage;
    RefString_Create(&storage, "four");
    EXPECT_EQ(storage.refCount, 1);
    EXPECT_EQ(storage.length, 4);
    Memory_Free(storage.text);
    RefString_Create(&storage, nullptr);
    EXPECT_EQ(storage.text, nullptr);
    EXPECT_EQ(storage.length, 0);
}

TEST(String, SetStringReplacesWhateverTheValueHeld) {
    RValue v = Value_Undefined();
    RValue one = Value_Real(1);
    Value_SetIndexed(&v, &one, 0);  // the only reference to an array
    Value_SetString(&v, "now text");
    EXPECT_EQ(v.kind, VALUE_STRING);
    EXPECT_EQ(v.flags, 0u);
    EXPECT_STREQ(v.str->text, "now text");
    Value_SetString(&v, v.str->text);  // from its own record
    EXPECT_STREQ(v.str->text, "now text");
    Value_Release(&v);
}

TEST(String, SharedRecordOfTheRuntime) {
    RefString* caption = new RefString;
    RefString_Create(caption, "Health: ");
    RValue v = Value_Real(0);
    Value_SetStringRecord(&v, caption);
    EXPECT_EQ(caption->refCount, 2);
    Value_SetStringRecord(&v, caption);
    EXPECT_EQ(caption->refCount, 2);
    Value_Release(&v);
    EXPECT_EQ(caption->refCount, 1);
    EXPECT_STREQ(caption->text, "Health: ");
    RefString_Release(caption);
    Value_SetStringRecord(&v, nullptr);
    EXPECT_EQ(v.kind, VALUE_STRING);
    EXPECT_EQ(v.str, nullptr);
}

TEST(StringBuilder, GrowsByHalf) {
    StringBuilder b = {nullptr, 0, 0};
    EXPECT_STREQ(StringBuilder_Text(&b), "");
    StringBuilder_AppendText(&b, "abc");
    EXPECT_EQ(b.capacity, 6);
    EXPECT_EQ(b.length, 3);
    StringBuilder_AppendText(&b, "def");
    EXPECT_EQ(b.capacity, 9);
    EXPECT_EQ(b.length, 6);
    StringBuilder_AppendText(&b, nullptr);
    StringBuilder_AppendText(&b, std::string(100, 'x').c_str());
    EXPECT_EQ(b.capacity, 160);  // 3/2 of what the append needs
    EXPECT_EQ(b.length, 106);
    StringBuilder_Free(&b);
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
}

TEST(StringBuilder, IntsValuesAndReservedRoom) {
    StringBuilder b = {nullptr, 0, 0};
    StringBuilder_AppendInt(&b, INT_MIN);
    EXPECT_EQ(b.length, 11);
    EXPECT_STREQ(b.text, "-2147483648");
    RValue v = Value_Real(0.5);
    StringBuilder_AppendValue(&b, &v);
    char* at = StringBuilder_Reserve(&b, 300);
    EXPECT_GE(b.capacity - b.length, 300);
    std::memcpy(at, "!", 2);
    b.length += 1;
    EXPECT_STREQ(StringBuilder_Text(&b), "-21474836480.50!");
    StringBuilder_Free(&b);
}

}  // namespace
