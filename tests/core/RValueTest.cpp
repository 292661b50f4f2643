#include "core/RValue.h"

#include <gtest/gtest.h>

#include "core/Array.h"
#include "core/ObjectContext.h"
#include "core/ValueTestUtil.h"

namespace {

TEST(RValue, ReleasableKindsAreExactlyStringArrayPtrVec3) {
    for (uint32_t k = 0; k <= 15; ++k) {
        RValue v = OfKind(k);
        EXPECT_EQ(Value_IsReleasable(&v), k >= 1 && k <= 4) << k;
    }
    RValue marked = OfKind(VALUE_STRING | VALUE_MARK_NESTED_LIST);
    EXPECT_TRUE(Value_IsReleasable(&marked));
    RValue unset = OfKind(VALUE_UNSET);
    EXPECT_FALSE(Value_IsReleasable(&unset));
}

TEST(RValue, SharedStringSurvivesUntilLastHolder) {
    RValue a = Str("shared");
    RValue b, c;
    Value_Copy(&b, &a);
    Value_Copy(&c, &a);
    RefString* s = a.str;
    EXPECT_EQ(s->refCount, 3);
    Value_Release(&a);
    EXPECT_EQ(a.str, nullptr);
    EXPECT_EQ(s->refCount, 2);
    EXPECT_STREQ(s->text, "shared");
    Value_Release(&b);
    Value_Release(&c);  // frees; ASan reports any later use
}

TEST(RValue, AssignToItselfAndOfItsOwnArrayChangesNothing) {
    RValue a = Value_Undefined();
    RValue one = Value_Real(1);
    Value_SetIndexed(&a, &one, 0);
    RefArray* arr = a.arr;
    Value_Assign(&a, &a);
    EXPECT_EQ(arr->refCount, 1);
    RValue same = a;  // the same record through another address, no reference
    Value_Assign(&a, &same);
    EXPECT_EQ(a.arr, arr);
    EXPECT_EQ(arr->refCount, 1);
    EXPECT_EQ(arr->rows[0].values[0].real, 1.0);
    Value_Release(&a);
}

TEST(RValue, AssignFromInsideTheTargetsOnlyArrayKeepsTheSource) {
    // a = a[0] where a holds the only reference to its array and the element
    // is the only holder of its string or nested array.
    for (int nested = 0; nested < 2; ++nested) {
        RValue a = Value_Undefined();
        RValue element = nested ? Value_Undefined() : Str("inner");
        if (nested) {
            RValue x = Str("deep");
            Value_SetIndexed(&element, &x, 0);
            Value_Release(&x);
        }
        Value_SetIndexed(&a, &element, 0);
        Value_Release(&element);
        Value_Assign(&a, &a.arr->rows[0].values[0]);
        if (nested) {
            ASSERT_EQ(Value_Kind(&a), VALUE_ARRAY);
            EXPECT_EQ(a.arr->refCount, 1);
            EXPECT_STREQ(a.arr->rows[0].values[0].str->text, "deep");
        } else {
            ASSERT_EQ(Value_Kind(&a), VALUE_STRING);
            EXPECT_EQ(a.str->refCount, 1);
            EXPECT_STREQ(a.str->text, "inner");
        }
        Value_Release(&a);
    }
}

TEST(RValue, ReleasingTheOwnerLeavesAnOwnerlessRecord) {
    RValue a = Value_Undefined();
    RValue one = Value_Real(1);
    Value_SetIndexed(&a, &one, 0);
    RValue b;
    Value_Copy(&b, &a);
    RefArray* arr = a.arr;
    EXPECT_EQ(arr->owner, &a);
    Value_Release(&a);
    EXPECT_EQ(arr->refCount, 1);
    EXPECT_EQ(arr->owner, nullptr);
    EXPECT_EQ(b.arr, arr);
    Value_Release(&b);
}

TEST(RValue, ArrayReleaseDropsNestedValuesOnce) {
    RValue outer = Value_Undefined();
    RValue inner = Value_Undefined();
    RValue text = Str("t");
    Value_SetIndexed(&inner, &text, 0);
    Value_SetIndexed(&outer, &inner, 0);
    Value_SetIndexed(&outer, &text, 1);
    RefArray* innerArr = inner.arr;
    EXPECT_EQ(innerArr->refCount, 2);
    EXPECT_EQ(text.str->refCount, 3);
    Value_Release(&outer);
    EXPECT_EQ(innerArr->refCount, 1);  // still held by `inner`
    EXPECT_EQ(text.str->refCount, 2);
    Value_Release(&inner);
    EXPECT_EQ(text.str->refCount, 1);
    Value_Release(&text);
}

struct Tracked : OwnedObject {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};

TEST(RValue, OwnedPointerIsDeletedOnlyWithTheFlag) {
    int deaths = 0;
    Tracked kept(&deaths);
    RValue borrowed = Ptr(&kept);
    Value_Release(&borrowed);
    EXPECT_EQ(deaths, 0);
    RValue owning = Ptr(new Tracked(&deaths), VALUE_FLAG_OWNS_PTR);
    Value_Release(&owning);
    EXPECT_EQ(deaths, 1);
}

TEST(RValue, CopyCarriesKindMarksAndFlagsAndNoPayloadForMarkerKinds) {
    RValue marked = Int32(5);
    marked.kind |= VALUE_MARK_NESTED_MAP;
    marked.flags = 7;
    RValue out = Value_Real(9);
    Value_Assign(&out, &marked);
    EXPECT_EQ(out.kind, VALUE_INT32 | VALUE_MARK_NESTED_MAP);
    EXPECT_EQ(out.flags, 7u);
    EXPECT_EQ(out.i32, 5);

    RValue null = OfKind(VALUE_NULL);
    null.i64 = 1234;
    RValue storage;
    storage.i64 = 77;
    Value_Copy(&storage, &null);
    EXPECT_EQ(storage.kind, VALUE_NULL);
    EXPECT_EQ(storage.i64, 77);  // payload untouched
}

TEST(ObjectContext, StackFillsOnlyWithTheObjectModel) {
    auto* first = reinterpret_cast<ZVObjectBase*>(0x10);
    auto* second = reinterpret_cast<ZVObjectBase*>(0x20);
    ZVObject_PushContext(first);
    EXPECT_EQ(ZVObject_GetContextTop(), nullptr);
    ZVObject_PopContext();
    g_ObjectModelEnabled = true;
    {
        ZVObjectContextScope a(first);
        for (int i = 0; i < 5; ++i) ZVObject_PushContext(second);
        EXPECT_EQ(ZVObject_GetContextTop(), second);
        for (int i = 0; i < 5; ++i) ZVObject_PopContext();
        EXPECT_EQ(ZVObject_GetContextTop(), first);
    }
    EXPECT_EQ(ZVObject_GetContextTop(), nullptr);
    ZVObject_PopContext();
    EXPECT_EQ(ZVObject_ContextDepth(), 0);
    g_ObjectModelEnabled = false;
}

}  // namespace
