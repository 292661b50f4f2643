// Array objects and Array.prototype: the constructor and literals, element
// writes and growth, the generic methods on Arrays and on plain objects,
// sort in both orders with its error codes, and the callback walks.
#include <algorithm>
#include <cmath>

#include "BuiltinsFixture.h"
#include "core/String.h"
#include "js/JsError.h"
#include "js/JsLimits.h"

namespace {

void F_Subtract(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    *result = Value_Real(argc > 1 ? args[0].real - args[1].real : 0);
}

void F_Equal(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    *result = Value_Real(0);
}

// Throws as a script would inside a try: the exception stays travelling
// (nothing in a test catches it, so its report is made as well).
void F_Throw(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JS_ThrowTypeErrorText("from the callback");
    g_ScriptException.pending = true;
}

int32_t s_Calls;
void F_Double(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ++s_Calls;
    *result = Value_Real(args[0].real * 2);
}
void F_IsEven(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ++s_Calls;
    *result = JS_Bool(std::fmod(args[0].real, 2) == 0);
}
void F_Add(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ++s_Calls;
    if (Value_Kind(&args[0]) == VALUE_STRING) {
        std::string t = std::string(JS_TextOf(&args[0])) + JS_TextOf(&args[1]);
        Value_MakeString(result, t.c_str());
        return;
    }
    *result = Value_Real(args[0].real + args[1].real);
}
// Pushes onto the array it walks (its third argument).
void F_PushOnto(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ++s_Calls;
    JS_Array_Push(JS_ObjectOf(&args[2]), &args[0]);
    *result = JS_Bool(true);
}

class ArrayTest : public BuiltinsTest {
protected:
    void SetUp() override {
        BuiltinsTest::SetUp();
        s_Calls = 0;
    }
    static RValue Fn(BuiltinRoutine r) { return Obj(JS_NewNativeFunction(r, 1, false)); }
    static RValue Construct(std::vector<RValue> args) {
        RValue r = Value_Undefined();
        JS_Array_Construct(&r, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        return r;
    }
};

TEST_F(ArrayTest, ConstructorMakesHolesElementsOrRefusesTheLength) {
    RValue empty = Construct({});
    EXPECT_EQ(Length(JS_ObjectOf(&empty)), 0);
    RValue three = Construct({Num(3)});
    EXPECT_EQ(Elements(JS_ObjectOf(&three)), "_,_,_");
    RValue two = Construct({Num(1), Str("x")});
    EXPECT_EQ(Elements(JS_ObjectOf(&two)), "1,x");
    EXPECT_EQ(JS_ElementsOf(JS_ObjectOf(&two))->slots[1].flags, 6u);
    RValue text = Construct({Str("3")});
    EXPECT_EQ(Elements(JS_ObjectOf(&text)), "3");
    for (double n : {NAN, INFINITY, -INFINITY}) {
        RValue r = Construct({Num(n)});
        EXPECT_EQ(Length(JS_ObjectOf(&r)), 0);
    }
    RValue minusOne = Value_Undefined();
    minusOne.i32 = -1;
    minusOne.kind = VALUE_INT32;
    for (const RValue& bad : {Num(-1), Num(1.5), Num(4294967296.0), minusOne}) {
        RValue r = Construct({bad});
        EXPECT_EQ(JS_ObjectOf(&r), nullptr);
        EXPECT_NE(Thrown().find("RangeError: NoMessage"), std::string::npos);
    }
    // A length the runtime will not allocate is refused, not attempted.
    RValue huge = Construct({Num(4294967295.0)});
    EXPECT_EQ(JS_ObjectOf(&huge), nullptr);
    EXPECT_NE(Thrown().find("RangeError"), std::string::npos);
    EXPECT_EQ(Call(nullptr, Global("Array"), "isArray", {Obj(Array({}))}).real, 1);
    EXPECT_EQ(Call(nullptr, Global("Array"), "isArray", {Obj(g_JsPrototypes.array)}).real, 0);
    EXPECT_EQ(Get(g_JsPrototypes.array, "constructor").flags, 0u);
    const RValue slice = Get(g_JsPrototypes.array, "slice");
    EXPECT_EQ(Get(JS_ObjectOf(&slice), "length").real, 2);
}

TEST_F(ArrayTest, ElementWritesGrowByHalfAndNamesAddressElements) {
    ZVObjectBase* a = Array({Num(1), Num(2), Num(3)});
    ZVObjectBase* store = JS_ElementsOf(a);
    RValue x = Num(9);
    JS_Put(a, &x, "10", false);
    EXPECT_EQ(store->slotCapacity, 12);
    EXPECT_EQ(Length(a), 11);
    EXPECT_EQ(KindOf(a, "5"), static_cast<uint32_t>(VALUE_UNSET));
    JS_Put(a, &x, "007", false);
    EXPECT_EQ(Get(a, "7").real, 9);
    for (const char* name : {"-1", "1.5", "1e3"}) {
        JS_Put(a, &x, name, false);
        EXPECT_EQ(Length(a), 11) << name;
        EXPECT_EQ(Get(a, name).real, 9) << name;
    }
    // An index past the limit is refused and changes nothing.
    JS_Put(a, &x, "99999999999", false);
    EXPECT_NE(Thrown().find("RangeError: Unable to resize array"), std::string::npos);
    EXPECT_EQ(Length(a), 11);
    const RValue array = Obj(a);
    const RValue keys[] = {Num(2.5), Num(-1)};
    for (const RValue& key : keys) EXPECT_FALSE(JS_Array_SetByKey(&array, &key, &x));
}

TEST_F(ArrayTest, JoinPopPushReverseAndShiftFollowHolesAndLength) {
    ZVObjectBase* holes = Array({Num(1), JS_Unset(), Num(3)});
    RValue j = Method(holes, "join");
    EXPECT_EQ(Text(j), "1,3");
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    ZVObjectBase* mixed = Array({Num(1), Value_Undefined(), null, Num(2)});
    EXPECT_EQ(Text(Method(mixed, "join")), "1,,,2");
    EXPECT_EQ(Text(Method(mixed, "join", {Str("")})), "12");
    EXPECT_EQ(Text(Method(Array({Num(1), Num(2)}), "join", {Value_Undefined()})), "1undefined2");
    EXPECT_EQ(Text(Method(Array({}), "join")), "");

    ZVObjectBase* empty = Array({});
    RValue popped = Method(empty, "pop");
    EXPECT_EQ(Value_Kind(&popped), static_cast<uint32_t>(VALUE_UNDEFINED));
    ZVObjectBase* a = Array({Num(1), Num(2), Num(3)});
    EXPECT_EQ(Method(a, "push", {Num(5)}).real, 4);
    EXPECT_EQ(Elements(a), "1,2,3,5");
    EXPECT_EQ(Method(a, "pop").real, 5);
    EXPECT_EQ(Length(a), 3);
    EXPECT_EQ(Method(a, "push").real, 3);

    ZVObjectBase* like = NewObject();
    RValue two = Num(2);
    JS_Put(like, &two, "length", false);
    ZVObjectBase* arrayProto = g_JsPrototypes.array;
    EXPECT_EQ(Call(like, arrayProto, "push", {Num(5), Num(6)}).real, 4);
    EXPECT_EQ(Get(like, "3").real, 6);
    EXPECT_EQ(Get(like, "length").real, 4);

    ZVObjectBase* r = Array({Num(1), JS_Unset(), Num(3), Num(4)});
    RValue reversed = Method(r, "reverse");
    EXPECT_EQ(JS_ObjectOf(&reversed), r);
    EXPECT_EQ(Elements(r), "4,3,u,1");

    ZVObjectBase* s = Array({Num(1), JS_Unset(), Num(3)});
    EXPECT_EQ(Method(s, "shift").real, 1);
    EXPECT_EQ(Elements(s), "u,3");
    ZVObjectBase* none = Array({});
    Method(none, "shift");
    EXPECT_EQ(Length(none), 0);
    // toLocaleString calls each element's own; one that is no function adds
    // nothing but keeps its separators.
    ZVObjectBase* odd = NewObject();
    RValue five = Num(5);
    JS_Put(odd, &five, "toLocaleString", false);
    EXPECT_EQ(Text(Method(Array({Num(1), Obj(odd), Num(2)}), "toLocaleString")), "1,,2");
    EXPECT_EQ(Text(Method(Array({Num(1), JS_Unset(), Num(2)}), "toLocaleString")), "1,2");
    // A plain object claiming more elements than an Array can hold is
    // refused by the methods that would visit them all.
    ZVObjectBase* huge = NewObject();
    RValue most = Num(4294967295.0);
    JS_Put(huge, &most, "length", false);
    for (const char* name : {"join", "reverse", "shift", "slice", "splice"}) {
        Call(huge, arrayProto, name, {Num(0)});
        EXPECT_NE(Thrown().find("RangeError: Invalid array length"), std::string::npos) << name;
    }
    EXPECT_EQ(Call(huge, arrayProto, "pop").kind, static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(Get(huge, "length").real, 4294967294.0);
    // A plain object without "length": the getter's error, then nothing.
    RValue text = Call(NewObject(), arrayProto, "join");
    EXPECT_EQ(Text(text), "");
    EXPECT_NE(Thrown().find("expecting a Number"), std::string::npos);
}

TEST_F(ArrayTest, ConcatSliceAndSpliceTakeEveryArgumentShape) {
    ZVObjectBase* nested = Array({Num(2)});
    RValue c = Method(Array({Num(1), Num(2)}), "concat", {Obj(Array({Num(3), Num(4)})), Num(5)});
    EXPECT_EQ(Elements(JS_ObjectOf(&c)), "1,2,3,4,5");
    EXPECT_EQ(Value_Kind(&JS_ElementsOf(JS_ObjectOf(&c))->slots[4]), static_cast<uint32_t>(VALUE_STRING));
    RValue squeezed = Method(Array({Num(1), JS_Unset(), Num(3)}), "concat");
    EXPECT_EQ(Elements(JS_ObjectOf(&squeezed)), "1,3");
    RValue keep = Method(Array({Num(1)}), "concat", {Obj(Array({Obj(nested)}))});
    EXPECT_EQ(JS_ObjectOf(&JS_ElementsOf(JS_ObjectOf(&keep))->slots[1]), nested);

    const struct {
        std::vector<RValue> args;
        const char* expected;
    } slices[] = {
        {{Num(1), Num(3)}, "2,3"},    {{Num(-2)}, "3,4"}, {{Num(5)}, ""},
        {{Num(2), Num(1)}, ""},       {{}, "1,2,3,4"},    {{Num(-10)}, "1,2,3,4"},
        {{Num(0), Num(-1)}, "1,2,3"},
    };
    for (const auto& row : slices) {
        RValue r = Method(Array({Num(1), Num(2), Num(3), Num(4)}), "slice", row.args);
        EXPECT_EQ(Elements(JS_ObjectOf(&r)), row.expected);
    }
    RValue tail = Method(Array({Num(1), Num(2), JS_Unset()}), "slice", {Num(1)});
    EXPECT_EQ(Length(JS_ObjectOf(&tail)), 1);

    const struct {
        std::vector<double> start;
        std::vector<RValue> args;
        const char* removed;
        const char* left;
    } splices[] = {
        {{1, 2, 3, 4}, {Num(1), Num(2)}, "2,3", "1,4"},
        {{1, 2, 3}, {Num(1), Num(0), Num(7), Num(8)}, "", "1,7,8,2,3"},
        {{1, 2, 3}, {Num(-1), Num(1)}, "3", "1,2"},
        {{1, 2, 3}, {Num(0), Num(-5)}, "", "1,2,3"},
        {{1, 2, 3}, {Num(1), Num(100)}, "2,3", "1"},
        {{1, 2, 3}, {Num(1), Num(1), Num(9)}, "2", "1,9,3"},
        {{1, 2, 3}, {}, "", "1,2,3"},
    };
    for (const auto& row : splices) {
        ZVObjectBase* a = Array({});
        for (double d : row.start) {
            RValue v = Num(d);
            JS_Array_Push(a, &v);
        }
        RValue removed = Method(a, "splice", row.args);
        EXPECT_EQ(Elements(JS_ObjectOf(&removed)), row.removed);
        EXPECT_EQ(Elements(a), row.left);
        const std::string left = row.left;
        EXPECT_EQ(Length(a), std::count(left.begin(), left.end(), ',') + (left.empty() ? 0 : 1));
    }
    ZVObjectBase* like = NewObject();
    RValue two = Num(2), a0 = Str("a"), a1 = Str("b");
    JS_Put(like, &two, "length", false);
    JS_Put(like, &a0, "0", false);
    JS_Put(like, &a1, "1", false);
    RValue removed = Call(like, g_JsPrototypes.array, "splice", {Num(0), Num(1)});
    EXPECT_EQ(Elements(JS_ObjectOf(&removed)), "a");
    EXPECT_EQ(Text(Get(like, "0")), "b");
    EXPECT_EQ(KindOf(like, "1"), static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(Get(like, "length").real, 1);
}

TEST_F(ArrayTest, SortOrdersByTextOrComparatorAndReportsItsErrors) {
    ZVObjectBase* a = Array({Num(3), Num(1), Num(2)});
    Method(a, "sort");
    EXPECT_EQ(Elements(a), "1,2,3");
    ZVObjectBase* b = Array({Num(10), Num(9), Num(1)});
    Method(b, "sort");
    EXPECT_EQ(Elements(b), "1,10,9");
    ZVObjectBase* c = Array({Value_Undefined(), Str("b"), JS_Unset(), Str("B")});
    Method(c, "sort");
    EXPECT_EQ(Elements(c), "B,_,b,u");
    ZVObjectBase* d = Array({Num(1.5), Num(1.2)});
    Method(d, "sort", {Fn(F_Subtract)});
    EXPECT_EQ(Elements(d), "1.5,1.2");
    ZVObjectBase* e = Array({Num(5), Num(1), Num(4), Num(2), Num(3)});
    Method(e, "sort", {Fn(F_Subtract)});
    EXPECT_EQ(Elements(e), "1,2,3,4,5");
    // Equal elements: second, first, third, by either path.
    ZVObjectBase* equal = Array({Str("x"), Str("x"), Str("x")});
    JS_ElementsOf(equal)->slots[0].flags = 1;
    JS_ElementsOf(equal)->slots[1].flags = 2;
    JS_ElementsOf(equal)->slots[2].flags = 4;
    Method(equal, "sort");
    EXPECT_EQ(JS_ElementsOf(equal)->slots[0].flags | JS_ElementsOf(equal)->slots[1].flags << 4 |
                  JS_ElementsOf(equal)->slots[2].flags << 8,
              0x412u);
    ZVObjectBase* same = Array({Num(1), Num(2), Num(3)});
    Method(same, "sort", {Fn(F_Equal)});
    EXPECT_EQ(Elements(same), "2,1,3");
    ZVObjectBase* sameText = Array({Num(1), Str("1"), Num(1)});
    Method(sameText, "sort");
    EXPECT_EQ(Value_Kind(&JS_ElementsOf(sameText)->slots[0]), static_cast<uint32_t>(VALUE_STRING));

    for (const RValue& bad : {Value_Undefined(), Num(5)}) {
        Method(a, "sort", {bad});
        EXPECT_NE(Thrown().find("Could not call comparison function from Array.prototype.sort"),
                  std::string::npos);
    }
    ZVObjectBase* t = Array({Num(1), Num(2), Num(3)});
    Method(t, "sort", {Fn(F_Throw)});
    EXPECT_NE(Thrown().find("from the callback"), std::string::npos);
    EXPECT_EQ(Elements(t), "2,1,3");
    // An element with no text ends the sort with its TypeError.
    ZVObjectBase* bare = NewObject();
    bare->prototype = nullptr;
    Method(Array({Obj(bare), Num(1)}), "sort");
    EXPECT_NE(Thrown().find("Could not convert array entry to string in call to Array.prototype.sort."),
              std::string::npos);
    Call(NewObject(), g_JsPrototypes.array, "sort");
    EXPECT_NE(Thrown().find("TypeError"), std::string::npos);
}

TEST_F(ArrayTest, SortOfManyEqualElementsFinishesQuickly) {
    // The quicksort's order for equal keys is kept; its quadratic
    // comparisons are not made.
    ZVObjectBase* a = Array({});
    const RValue seven = Num(7);
    for (int i = 0; i < 200000; ++i) JS_Array_Push(a, &seven);
    RValue eight = Num(8);
    JS_Array_Push(a, &eight);
    Method(a, "sort");
    EXPECT_EQ(JS_ElementsOf(a)->slots[200000].real, 8);
    EXPECT_EQ(JS_ElementsOf(a)->slots[0].real, 7);
}

TEST_F(ArrayTest, CallbackWalksSkipHolesAndStopWhereTheyShould) {
    ZVObjectBase* empty = Array({});
    EXPECT_EQ(Method(empty, "every", {Fn(F_IsEven)}).real, 1);
    EXPECT_EQ(Method(empty, "some", {Fn(F_IsEven)}).real, 0);
    EXPECT_EQ(s_Calls, 0);
    ZVObjectBase* a = Array({Num(2), JS_Unset(), Num(3), Num(4)});
    EXPECT_EQ(Method(a, "every", {Fn(F_IsEven)}).real, 0);
    EXPECT_EQ(s_Calls, 2);
    EXPECT_EQ(Method(a, "some", {Fn(F_IsEven)}).real, 1);
    RValue mapped = Method(Array({Num(1), JS_Unset(), Num(3)}), "map", {Fn(F_Double)});
    EXPECT_EQ(Elements(JS_ObjectOf(&mapped)), "2,_,6");
    RValue filtered = Method(Array({Num(1), Num(2), Num(3), Num(4)}), "filter", {Fn(F_IsEven)});
    EXPECT_EQ(Elements(JS_ObjectOf(&filtered)), "2,4");
    s_Calls = 0;
    EXPECT_EQ(Method(Array({Num(1), Num(2), Num(3)}), "reduce", {Fn(F_Add)}).real, 6);
    EXPECT_EQ(s_Calls, 2);
    EXPECT_EQ(Method(Array({Num(1), Num(2), Num(3)}), "reduce", {Fn(F_Add), Num(10)}).real, 16);
    RValue nothing = Method(Array({}), "reduce", {Fn(F_Add)});
    EXPECT_EQ(Value_Kind(&nothing), static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(Method(Array({}), "reduce", {Fn(F_Add), Num(5)}).real, 5);
    RValue cba = Method(Array({Str("a"), Str("b"), Str("c")}), "reduceRight", {Fn(F_Add)});
    EXPECT_EQ(Text(cba), "cba");
    s_Calls = 0;
    ZVObjectBase* growing = Array({Num(1), Num(2)});
    Method(growing, "forEach", {Fn(F_PushOnto)});
    EXPECT_EQ(s_Calls, 2);
    EXPECT_EQ(Length(growing), 4);
    const struct {
        const char* method;
        RValue callback;
    } refused[] = {
        {"map", Value_Undefined()}, {"filter", Num(5)}, {"reduce", JS_Unset()}, {"forEach", Num(1)}};
    for (const auto& row : refused) {
        if (JS_IsUnset(&row.callback))
            Method(a, row.method);
        else
            Method(a, row.method, {row.callback});
        EXPECT_NE(Thrown().find(std::string("Could not call comparison function from Array.prototype.") +
                                row.method),
                  std::string::npos);
    }
    Method(Array({Num(1)}), "map", {Fn(F_Throw)});
    EXPECT_NE(Thrown().find("from the callback"), std::string::npos);
}

}  // namespace
