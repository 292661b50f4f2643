#include "core/Array.h"

#include <gtest/gtest.h>

#include "core/ValueTestUtil.h"
#include "support/ErrorCapture.h"

namespace {

struct ArrayTest : ::testing::Test {
    void TearDown() override {
        Value_Release(&a);
        Value_Release(&b);
        g_ArrayIndexError = {};
    }
    RValue a = Value_Undefined();
    RValue b = Value_Undefined();
};

double At(RValue* v, int32_t row, int32_t column) { return Array_Lookup(v, Array_Index(row, column))->real; }

TEST_F(ArrayTest, WriteIntoUndefinedMakesOneRowOfZeros) {
    *Array_Write2D(&a, 5) = Value_Real(1);
    ASSERT_EQ(Value_Kind(&a), VALUE_ARRAY);
    EXPECT_EQ(a.arr->rowCount, 1);
    EXPECT_EQ(a.arr->rows[0].length, 6);
    EXPECT_EQ(a.arr->owner, &a);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(Value_Kind(Array_Lookup(&a, c)), VALUE_REAL);
        EXPECT_EQ(At(&a, 0, c), 0.0);
    }
    EXPECT_EQ(At(&a, 0, 5), 1.0);
}

TEST_F(ArrayTest, TwoDimensionalWriteLeavesEarlierRowsEmpty) {
    RValue nine = Value_Real(9);
    Value_SetIndexed(&a, &nine, Array_Index(2, 3));
    EXPECT_EQ(a.arr->rowCount, 3);
    EXPECT_EQ(a.arr->rows[0].length, 0);
    EXPECT_EQ(a.arr->rows[0].values, nullptr);
    EXPECT_EQ(a.arr->rows[1].length, 0);
    EXPECT_EQ(a.arr->rows[2].length, 4);
    EXPECT_EQ(At(&a, 2, 3), 9.0);
}

TEST_F(ArrayTest, CopyOnWriteFollowsOwnership) {
    RValue one = Value_Real(1), nine = Value_Real(9);
    Value_SetIndexed(&a, &one, 0);
    Value_Assign(&b, &a);  // b shares, a owns
    Value_SetIndexed(&b, &nine, 0);
    EXPECT_NE(a.arr, b.arr);
    EXPECT_EQ(At(&a, 0, 0), 1.0);
    EXPECT_EQ(At(&b, 0, 0), 9.0);
    EXPECT_EQ(a.arr->refCount, 1);

    Value_Assign(&b, &a);
    Value_SetIndexed(&a, &nine, 0);  // the owner writes in place for both
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(At(&b, 0, 0), 9.0);
}

TEST_F(ArrayTest, LastHolderOfAnOwnerlessRecordWritesInPlaceAndOwnsIt) {
    RValue one = Value_Real(1), nine = Value_Real(9);
    Value_SetIndexed(&a, &one, 0);
    Value_Assign(&b, &a);
    RefArray* arr = a.arr;
    Value_SetReal(&a, 0);
    EXPECT_EQ(arr->refCount, 1);
    EXPECT_EQ(arr->owner, nullptr);
    Value_SetIndexed(&b, &nine, 0);
    EXPECT_EQ(b.arr, arr);
    EXPECT_EQ(arr->owner, &b);
    EXPECT_EQ(At(&b, 0, 0), 9.0);
}

TEST_F(ArrayTest, CopyOnWriteSharesElementsByReference) {
    RValue s = Str("x"), nine = Value_Real(9);
    Value_SetIndexed(&a, &s, 0);
    Value_SetIndexed(&a, &nine, Array_Index(1, 2));
    Value_Assign(&b, &a);
    Value_SetIndexed(&b, &nine, 0);
    EXPECT_EQ(s.str->refCount, 2);  // s and a's element; b's element was overwritten
    EXPECT_EQ(b.arr->rows[1].length, 3);
    EXPECT_EQ(At(&b, 1, 2), 9.0);
    Value_Release(&s);
}

TEST_F(ArrayTest, WriteOfAnElementOfTheSameArrayIntoAGrowingRow) {
    // The row moves while the source, one of its elements, is being copied.
    RValue s = Str("moving");
    Value_SetIndexed(&a, &s, 0);
    Value_Release(&s);
    for (int i = 1; i < 64; i *= 2) Value_SetIndexed(&a, &a.arr->rows[0].values[0], i * 7);
    EXPECT_EQ(a.arr->rows[0].values[0].str->refCount, 7);
    EXPECT_STREQ(a.arr->rows[0].values[56].str->text, "moving");
}

TEST_F(ArrayTest, ARowFilledPastItsEndKeepsItsElementsAndZerosTheGaps) {
    // A growing row takes room to spare; writes into that room must still
    // clear the elements they skip, in the row and in a copy made on write.
    for (int i = 0; i <= 996; i += 3) {
        RValue v = Value_Real(i);
        Value_SetIndexed(&a, &v, i);
    }
    ASSERT_EQ(a.arr->rows[0].length, 997);
    for (int i = 0; i < 997; ++i) ASSERT_EQ(At(&a, 0, i), i % 3 == 0 ? double(i) : 0.0) << i;
    Value_Assign(&b, &a);
    RValue v = Value_Real(-1);
    Value_SetIndexed(&b, &v, 1005);
    ASSERT_NE(a.arr, b.arr);
    EXPECT_EQ(a.arr->rows[0].length, 997);
    EXPECT_EQ(b.arr->rows[0].length, 1006);
    EXPECT_EQ(At(&b, 0, 996), 996.0);
    for (int i = 997; i < 1005; ++i) EXPECT_EQ(At(&b, 0, i), 0.0) << i;
    EXPECT_EQ(At(&b, 0, 1005), -1.0);
}

TEST_F(ArrayTest, SetIndexedOnAStringDropsItsReference) {
    RValue s = Str("held");
    Value_Assign(&a, &s);
    EXPECT_EQ(s.str->refCount, 2);
    RValue nine = Value_Real(9);
    Value_SetIndexed(&a, &nine, 3);
    EXPECT_EQ(s.str->refCount, 1);
    EXPECT_EQ(a.arr->rows[0].length, 4);
    EXPECT_EQ(At(&a, 0, 3), 9.0);
    Value_Release(&s);

    // The value written may be the target itself.
    RValue self = Str("self");
    Value_SetIndexed(&self, &self, 1);
    ASSERT_EQ(Value_Kind(&self), VALUE_ARRAY);
    EXPECT_STREQ(self.arr->rows[0].values[1].str->text, "self");
    Value_Release(&self);
}

TEST_F(ArrayTest, GetIndexedOutOfRangeFillsTheIndexErrorRecord) {
    RValue one = Value_Real(1), out = Str("old");
    Value_SetIndexed(&a, &one, Array_Index(1, 0));
    EXPECT_FALSE(Value_GetIndexed(&out, &a, Array_Index(4, 0)));
    EXPECT_TRUE(g_ArrayIndexError.set);
    EXPECT_EQ(g_ArrayIndexError.row, 4);
    EXPECT_EQ(g_ArrayIndexError.column, 0);
    EXPECT_EQ(g_ArrayIndexError.rowCount, 2);
    EXPECT_EQ(g_ArrayIndexError.rowLength, -1);
    EXPECT_EQ(Value_Kind(&out), VALUE_REAL);
    EXPECT_EQ(out.real, 0.0);

    EXPECT_FALSE(Value_GetIndexed(&out, &a, Array_Index(0, 2)));
    EXPECT_EQ(g_ArrayIndexError.rowLength, 0);
    EXPECT_TRUE(Value_GetIndexed(&out, &a, Array_Index(1, 0)));
    EXPECT_EQ(out.real, 1.0);
    EXPECT_TRUE(Value_GetIndexed(&out, &a, ARRAY_NO_INDEX));
    EXPECT_EQ(out.arr, a.arr);
    Value_Release(&out);
}

TEST_F(ArrayTest, NegativeIndicesStoreNothing) {
    RValue one = Value_Real(1);
    Value_SetIndexed(&a, &one, -1);
    EXPECT_TRUE(g_ArrayIndexError.set);
    EXPECT_EQ(g_ArrayIndexError.column, -1);
    EXPECT_EQ(a.arr->rowCount, 1);
    EXPECT_EQ(a.arr->rows[0].length, 0);

    ErrorCapture errors;
    RValue* e = Array_Write2D(&a, -5);
    EXPECT_EQ(errors.Only(), "second index out of bounds request 0,-5 maximum size is 0");
    *e = Value_Real(3);  // scratch storage, not an element
    EXPECT_EQ(a.arr->rows[0].length, 0);
}

TEST_F(ArrayTest, ReadReportsAndNeverGivesAMissingElement) {
    ErrorCapture errors;
    RValue* e = Array_Read2D(&a, 0);
    EXPECT_EQ(e, &a);
    EXPECT_EQ(errors.Only(), "trying to index variable that is not an array");
    errors.Clear();

    RValue one = Value_Real(1);
    Value_SetIndexed(&a, &one, 2);
    e = Array_Read2D(&a, Array_Index(0, 5));
    EXPECT_EQ(errors.Only(), "second index out of bounds request 0,5 maximum size is 3");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Value_Kind(e), VALUE_UNDEFINED);
    errors.Clear();
    Array_Read2D(&a, Array_Index(3, 0));
    EXPECT_EQ(errors.Only(), "first index out of bounds request 3 maximum size is 1");
    EXPECT_EQ(Array_Read2D(&a, 2)->real, 1.0);
    EXPECT_FALSE(g_ArrayIndexError.set);
}

TEST_F(ArrayTest, LookupIsQuietExceptForUnset) {
    EXPECT_EQ(Array_Lookup(&a, 0), nullptr);
    ErrorCapture errors;
    RValue unset = OfKind(VALUE_UNSET);
    EXPECT_EQ(Array_Lookup(&unset, 0), nullptr);
    EXPECT_EQ(errors.Only(), "ARRAY argument is unset");
}

TEST_F(ArrayTest, GetIndexedOfANonArray) {
    ErrorCapture errors;
    RValue five = Value_Real(5), out = Value_Undefined();
    EXPECT_TRUE(Value_GetIndexed(&out, &five, 3));
    EXPECT_EQ(errors.Only(), "trying to index a variable which is not an array");
    EXPECT_EQ(out.real, 5.0);
}

}  // namespace
