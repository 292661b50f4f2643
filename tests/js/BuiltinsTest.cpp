// The installed library: the global object's contents and the namespace
// object, the global functions, Object with its reflection functions,
// Function.prototype, the operator built-ins and the comparison operators.
#include <cmath>
#include <cstring>

#include "BuiltinsFixture.h"
#include "core/JsNumber.h"
#include "js/JsBuiltins.h"
#include "js/JsCompare.h"
#include "vm/BuiltinFunction.h"

namespace {

void F_TestAnswer(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    *result = Value_Real(42);
}

// Records its this and arguments (as numbers) for the call tests.
ZVObjectBase* s_SeenThis;
std::vector<double> s_SeenArgs;
void F_TestRecord(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    s_SeenThis = reinterpret_cast<ZVObjectBase*>(self);
    s_SeenArgs.clear();
    for (int32_t i = 0; i < argc; ++i)
        s_SeenArgs.push_back(Value_Kind(&args[i]) == VALUE_REAL ? args[i].real : -1);
    *result = Value_Real(argc);
}

class GlobalObjectTest : public BuiltinsTest {};

TEST_F(GlobalObjectTest, HoldsItsValuesFunctionsAndConstructorsWithTheirBits) {
    const struct {
        const char* name;
        uint32_t flags;
    } table[] = {
        {"undefined", 0}, {"NaN", 0},  {"Infinity", 0}, {"isNaN", 6},     {"parseFloat", 6},
        {"encodeURI", 6}, {"ts", 1},   {"global", 1},   {"Function", 0},  {"Object", 0},
        {"Array", 0},     {"JSON", 0}, {"Error", 0},    {"TypeError", 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const RValue v = Get(g_GlobalObject, row.name);
        ASSERT_FALSE(JS_IsUnset(&v));
        EXPECT_EQ(v.flags, row.flags);
    }
    EXPECT_EQ(KindOf(g_GlobalObject, "undefined"), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_TRUE(std::isnan(Get(g_GlobalObject, "NaN").real));
    EXPECT_EQ(Get(g_GlobalObject, "Infinity").real, INFINITY);
    EXPECT_EQ(Global("global"), g_GlobalObject);
    EXPECT_EQ(g_GlobalObject->prototype, g_JsPrototypes.object);
    EXPECT_EQ(Global("Function")->prototype, g_JsPrototypes.function);
    EXPECT_EQ(g_JsPrototypes.function->prototype, g_JsPrototypes.object);
    EXPECT_EQ(g_JsPrototypes.object->prototype, nullptr);
    // decodeURI and its kin are named, not implemented.
    Call(g_GlobalObject, g_GlobalObject, "decodeURI", {Str("%20")});
    EXPECT_NE(Thrown().find("ReferenceError: unimplemented function"), std::string::npos);
}

TEST_F(GlobalObjectTest, TheNamespaceHoldsBuiltinsWithTheirCountsAndIsTheScopeLink) {
    ZVObjectBase* ts = Global("ts");
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(g_GlobalObject->outerScope, ts);
    // The operator built-ins are registered in every mode and reachable here.
    const RValue print = Get(ts, "$PRINT");
    ASSERT_NE(JS_FunctionOf(&print), nullptr);
    EXPECT_EQ(print.flags, PROPERTY_ENUMERABLE);
    EXPECT_EQ(Get(JS_ObjectOf(&print), "length").real, 1);
    const RValue newObject = Get(ts, "@@NewObject@@");
    ASSERT_NE(JS_FunctionOf(&newObject), nullptr);
    EXPECT_EQ(JS_FunctionOf(&newObject)->constructRoutine, nullptr);
    int32_t id = -1;
    ASSERT_TRUE(Builtin_FindFunction("$PRINT", &id));
    int32_t next = -1;
    ASSERT_TRUE(Builtin_FindFunction("$FAIL", &next));
    EXPECT_EQ(next, id + 1);
}

TEST_F(GlobalObjectTest, ParseIntAndParseFloatReadTheirForms) {
    const RValue undefined = Value_Undefined();
    const struct {
        const char* text;
        RValue radix;
        double expected;  // NaN: NaN
    } ints[] = {
        {"  -0x1F", undefined, -31},
        {"0x1F", Num(16), 31},
        {"0x1F", Num(10), 0},
        {"12", Num(1), NAN},
        {"12", Num(37), NAN},
        {"z", Num(36), 35},
        {"Z", Num(36), 35},
        {"", undefined, NAN},
        {"-", undefined, NAN},
        {"-0", undefined, 0},
        {"\v12", undefined, NAN},
        {"\xC2\xA0"
         "7",
         undefined, 7},
        {"4294967296", undefined, 4294967296.0},
        {"12abc", undefined, 12},
        {"1e3", undefined, 1},
        {"12", Num(0), 12},
    };
    for (const auto& row : ints) {
        SCOPED_TRACE(row.text);
        const RValue r = Call(g_GlobalObject, g_GlobalObject, "parseInt", {Str(row.text), row.radix});
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(std::isnan(r.real));
        } else {
            EXPECT_EQ(r.real, row.expected);
            if (row.expected == 0) EXPECT_FALSE(std::signbit(r.real));
        }
    }
    const struct {
        const char* text;
        double expected;
    } floats[] = {{"3.5e2x", 350}, {"1d2", 100}, {".5", 0.5}, {"Infinity", NAN}, {"1e999", NAN},
                  {"\v2.5", 2.5},  {"abc", NAN}, {"0x10", 0}, {"-1.5e-1", -0.15}};
    for (const auto& row : floats) {
        SCOPED_TRACE(row.text);
        const RValue r = Call(g_GlobalObject, g_GlobalObject, "parseFloat", {Str(row.text)});
        if (std::isnan(row.expected))
            EXPECT_TRUE(std::isnan(r.real));
        else
            EXPECT_DOUBLE_EQ(r.real, row.expected);
    }
    EXPECT_TRUE(std::isnan(Call(g_GlobalObject, g_GlobalObject, "parseInt").real));
    EXPECT_EQ(Call(g_GlobalObject, g_GlobalObject, "isNaN").real, 1);
    EXPECT_EQ(Call(g_GlobalObject, g_GlobalObject, "isNaN", {Str("12")}).real, 0);
    EXPECT_EQ(Call(g_GlobalObject, g_GlobalObject, "isFinite", {Str("Infinity")}).real, 0);
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    EXPECT_EQ(Call(g_GlobalObject, g_GlobalObject, "isFinite", {null}).real, 1);
}

class ObjectBuiltinsTest : public BuiltinsTest {};

TEST_F(ObjectBuiltinsTest, ObjectCalledOrConstructedWrapsOrPassesOrMakes) {
    ZVObjectBase* object = Global("Object");
    ZVObjectBase* o = NewObject();
    RValue same = Call(nullptr, g_GlobalObject, "Object", {Obj(o)});
    EXPECT_EQ(JS_ObjectOf(&same), o);
    RValue made = Call(nullptr, g_GlobalObject, "Object", {Value_Undefined()});
    ASSERT_NE(JS_ObjectOf(&made), nullptr);
    EXPECT_STREQ(JS_ObjectOf(&made)->className, "Object");
    RValue number = Call(nullptr, g_GlobalObject, "Object", {Num(5)});
    ASSERT_NE(JS_ObjectOf(&number), nullptr);
    EXPECT_EQ(JS_ObjectOf(&number)->prototype, g_JsPrototypes.number);
    auto* c = static_cast<CScriptRef*>(object);
    ASSERT_NE(c->constructRoutine, nullptr);
    RValue constructed = Value_Undefined();
    RValue arg = JS_Bool(true);
    c->constructRoutine(&constructed, c, nullptr, 1, &arg);
    EXPECT_EQ(JS_ObjectOf(&constructed)->prototype, g_JsPrototypes.boolean);
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    RValue plain = Value_Undefined();
    c->constructRoutine(&plain, c, nullptr, 1, &null);
    EXPECT_EQ(JS_ObjectOf(&plain)->prototype, g_JsPrototypes.object);
    EXPECT_EQ(Get(object, "length").real, 1);
    RValue text = Call(g_JsPrototypes.object, g_JsPrototypes.object, "toString");
    EXPECT_EQ(Text(text), "[object [[Object]]]");
}

TEST_F(ObjectBuiltinsTest, OwnPropertyTestsCountUndefinedAsPresentButNotEnumerable) {
    ZVObjectBase* o = NewObject();
    RValue undefined = Value_Undefined(), five = Num(5);
    JS_Put(o, &undefined, "a", false);
    JS_Put(o, &five, "b", false);
    EXPECT_EQ(Method(o, "hasOwnProperty", {Str("a")}).real, 1);
    EXPECT_EQ(Method(o, "hasOwnProperty", {Str("c")}).real, 0);
    const RValue pa = Method(o, "propertyIsEnumerable", {Str("a")});
    EXPECT_EQ(Value_Kind(&pa), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(pa.real, 0);
    EXPECT_EQ(Method(o, "propertyIsEnumerable", {Str("b")}).real, 1);
    // Inherited names are not own.
    EXPECT_EQ(Method(o, "hasOwnProperty", {Str("toString")}).real, 0);
    RValue text = Method(o, "toLocaleString");
    EXPECT_EQ(Text(text), "[object Object]");
}

TEST_F(ObjectBuiltinsTest, PutKeepsBitsCallsSettersAndRefusesReadOnly) {
    ZVObjectBase* proto = NewObject();
    ZVObjectBase* o = NewObject();
    o->prototype = proto;
    RValue one = Num(1), two = Num(2);
    JS_Put(proto, &one, "p", false);
    JS_Put(o, &two, "p", false);
    EXPECT_EQ(Get(proto, "p").real, 1);
    EXPECT_EQ(Get(o, "p").flags, 7u);
    {
        ZVObjectContextScope context(o);
        o->AddRealProperty("fixed", 3, PROPERTY_CONFIGURABLE);
        o->AddRealProperty("hidden", 3, PROPERTY_WRITABLE);
    }
    JS_Put(o, &one, "fixed", false);
    EXPECT_EQ(Get(o, "fixed").real, 3);
    EXPECT_EQ(Thrown(), "");
    JS_Put(o, &one, "fixed", true);
    EXPECT_NE(Thrown().find("TypeError: NoMessage"), std::string::npos);
    JS_Put(o, &one, "hidden", false);
    EXPECT_EQ(Get(o, "hidden").real, 1);
    EXPECT_EQ(Get(o, "hidden").flags, PROPERTY_WRITABLE);
}

TEST_F(ObjectBuiltinsTest, ReflectionListsDescribesDefinesAndFreezes) {
    ZVObjectBase* object = Global("Object");
    ZVObjectBase* o = NewObject();
    RValue one = Num(1), two = Num(2);
    JS_Put(o, &one, "a", false);
    JS_Put(o, &two, "b", false);
    {
        ZVObjectContextScope context(o);
        o->AddRealProperty("hidden", 3, PROPERTY_WRITABLE);
        o->AddRealProperty("[[Inner]]", 3, 7);
    }
    RValue keys = Call(nullptr, object, "keys", {Obj(o)});
    EXPECT_EQ(Sorted(Elements(JS_ObjectOf(&keys))), "a,b");
    RValue names = Call(nullptr, object, "getOwnPropertyNames", {Obj(o)});
    // Names come in the order of the object's slot map.
    EXPECT_EQ(Sorted(Elements(JS_ObjectOf(&names))), "a,b,hidden");

    RValue d = Call(nullptr, object, "getOwnPropertyDescriptor", {Obj(o), Str("a")});
    ZVObjectBase* desc = JS_ObjectOf(&d);
    ASSERT_NE(desc, nullptr);
    RValue order = Call(nullptr, object, "keys", {d});
    EXPECT_EQ(Sorted(Elements(JS_ObjectOf(&order))), "configurable,enumerable,value,writable");
    EXPECT_EQ(Get(desc, "value").real, 1);
    EXPECT_EQ(Get(desc, "writable").real, 1);
    RValue missing = Call(nullptr, object, "getOwnPropertyDescriptor", {Obj(o), Str("zz")});
    EXPECT_EQ(Value_Kind(&missing), static_cast<uint32_t>(VALUE_UNDEFINED));

    // A descriptor naming only a value makes a fixed property.
    ZVObjectBase* only = NewObject();
    JS_Put(only, &one, "value", false);
    Call(nullptr, object, "defineProperty", {Obj(o), Str("x"), Obj(only)});
    EXPECT_EQ(Get(o, "x").flags, 0u);
    EXPECT_EQ(Thrown(), "");
    ZVObjectBase* again = NewObject();
    JS_Put(again, &two, "value", false);
    Call(nullptr, object, "defineProperty", {Obj(o), Str("x"), Obj(again)});
    EXPECT_NE(Thrown().find("TypeError: NoMessage"), std::string::npos);

    // defineProperties checks every descriptor before defining any.
    ZVObjectBase* target = NewObject();
    ZVObjectBase* props = NewObject();
    RValue onlyValue = Obj(only), five = Num(5);
    JS_Put(props, &onlyValue, "a", false);
    JS_Put(props, &five, "b", false);
    Call(nullptr, object, "defineProperties", {Obj(target), Obj(props)});
    EXPECT_NE(Thrown().find("TypeError"), std::string::npos);
    EXPECT_EQ(KindOf(target, "a"), static_cast<uint32_t>(VALUE_UNSET));

    RValue sealed = Call(nullptr, object, "seal", {Obj(o)});
    EXPECT_EQ(JS_ObjectOf(&sealed), o);
    EXPECT_EQ(Call(nullptr, object, "isSealed", {Obj(o)}).real, 1);
    EXPECT_EQ(Call(nullptr, object, "isFrozen", {Obj(o)}).real, 0);
    Call(nullptr, object, "freeze", {Obj(o)});
    EXPECT_EQ(Call(nullptr, object, "isFrozen", {Obj(o)}).real, 1);
    EXPECT_EQ(Call(nullptr, object, "isExtensible", {Obj(o)}).real, 0);

    // Only non-enumerable properties: frozen once not extensible.
    ZVObjectBase* quiet = NewObject();
    {
        ZVObjectContextScope context(quiet);
        quiet->AddRealProperty("q", 1, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    }
    Call(nullptr, object, "preventExtensions", {Obj(quiet)});
    EXPECT_EQ(Call(nullptr, object, "isFrozen", {Obj(quiet)}).real, 1);
}

TEST_F(ObjectBuiltinsTest, CreateAndGetPrototypeOfAndTheirRefusals) {
    ZVObjectBase* object = Global("Object");
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    RValue bare = Call(nullptr, object, "create", {null});
    EXPECT_EQ(JS_ObjectOf(&bare)->prototype, nullptr);
    RValue p = Call(nullptr, object, "getPrototypeOf", {bare});
    EXPECT_EQ(Value_Kind(&p), static_cast<uint32_t>(VALUE_NULL));
    ZVObjectBase* proto = NewObject();
    ZVObjectBase* props = NewObject();
    ZVObjectBase* desc = NewObject();
    RValue seven = Num(7), yes = JS_Bool(true), descValue = Obj(desc);
    JS_Put(desc, &seven, "value", false);
    JS_Put(desc, &yes, "enumerable", false);
    JS_Put(props, &descValue, "x", false);
    RValue made = Call(nullptr, object, "create", {Obj(proto), Obj(props)});
    ASSERT_NE(JS_ObjectOf(&made), nullptr);
    EXPECT_EQ(JS_ObjectOf(&made)->prototype, proto);
    EXPECT_EQ(Get(JS_ObjectOf(&made), "x").real, 7);
    EXPECT_EQ(KindOf(proto, "x"), static_cast<uint32_t>(VALUE_UNSET));
    const std::vector<std::vector<RValue>> refused = {
        {Num(5)}, {null, Num(5)}, {Obj(proto), Value_Undefined()}};
    for (const auto& args : refused) {
        Call(nullptr, object, "create", args);
        EXPECT_NE(Thrown().find("TypeError: NoMessage"), std::string::npos);
    }
    for (const char* name : {"getPrototypeOf", "keys", "freeze"}) {
        SCOPED_TRACE(name);
        Call(nullptr, object, name, {Num(5)});
        EXPECT_NE(Thrown().find("TypeError: NoMessage"), std::string::npos);
    }
}

class FunctionBuiltinsTest : public BuiltinsTest {
protected:
    ZVObjectBase* Native(BuiltinRoutine r, int32_t length) { return JS_NewNativeFunction(r, length, false); }
};

TEST_F(FunctionBuiltinsTest, ApplyCallAndBindChooseThisAndArguments) {
    ZVObjectBase* f = Native(F_TestRecord, 3);
    ZVObjectBase* o = NewObject();
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    Method(f, "apply", {null, Obj(Array({Num(1), Num(2)}))});
    EXPECT_EQ(s_SeenThis, g_GlobalObject);
    EXPECT_EQ(s_SeenArgs, (std::vector<double>{1, 2}));
    ZVObjectBase* like = NewObject();
    RValue length = Num(2.7), a = Num(10), b = Num(20);
    JS_Put(like, &length, "length", false);
    JS_Put(like, &a, "0", false);
    JS_Put(like, &b, "1", false);
    Method(f, "apply", {Obj(o), Obj(like)});
    EXPECT_EQ(s_SeenThis, o);
    EXPECT_EQ(s_SeenArgs, (std::vector<double>{10, 20}));
    Method(f, "apply", {Obj(o), Num(5)});
    EXPECT_NE(Thrown().find("Second argument to Function.prototype.apply is not an object"),
              std::string::npos);
    Method(f, "call", {Num(5), Num(1)});
    EXPECT_EQ(s_SeenThis->prototype, g_JsPrototypes.number);
    EXPECT_EQ(s_SeenArgs, (std::vector<double>{1}));
    Method(f, "call");
    EXPECT_EQ(s_SeenThis, g_GlobalObject);
    EXPECT_TRUE(s_SeenArgs.empty());

    RValue bound = Method(f, "bind", {Obj(o), Num(1), Num(2)});
    ZVObjectBase* bf = JS_ObjectOf(&bound);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(Get(bf, "length").real, 1);
    const RValue list = Get(bf, "[[BoundArgs]]");
    EXPECT_EQ(Elements(JS_ObjectOf(&list)), "1,2");
    RValue three = Num(3);
    RValue r = Value_Undefined();
    JS_CallFunction(nullptr, &r, static_cast<CScriptRef*>(bf), 1, &three);
    EXPECT_EQ(s_SeenThis, o);
    EXPECT_EQ(s_SeenArgs, (std::vector<double>{1, 2, 3}));
    RValue many = Method(f, "bind", {Obj(o), Num(1), Num(2), Num(3), Num(4), Num(5)});
    EXPECT_EQ(Get(JS_ObjectOf(&many), "length").real, 0);
    EXPECT_EQ(static_cast<CScriptRef*>(bf)->constructRoutine, nullptr);
    RValue caller = JS_Unset();
    JS_Get(bf, &caller, "caller");
    EXPECT_NE(Thrown().find("TypeError: NoMessage"), std::string::npos);
    for (const char* name : {"apply", "call", "bind"}) {
        Call(o, g_JsPrototypes.function, name);
        EXPECT_NE(
            Thrown().find(std::string("Using Function.prototype.") + name + " on a non-callable object"),
            std::string::npos);
    }
}

TEST_F(FunctionBuiltinsTest, PrototypeCallsToUndefinedAndToStringNamesTheRoutine) {
    RValue r = Num(1);
    g_JsPrototypes.function->nativeRoutine(&r, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Value_Kind(&r), static_cast<uint32_t>(VALUE_UNDEFINED));
    ZVObjectBase* f = Native(F_TestAnswer, 0);
    RValue text = Method(f, "toString");
    EXPECT_EQ(Text(text).rfind("function 0x", 0), 0u);
    EXPECT_EQ(Text(text).substr(Text(text).size() - 5), "() {}");
    Call(g_JsPrototypes.function, g_JsPrototypes.function, "toString");
    EXPECT_NE(Thrown().find("TypeError: NoMessage"), std::string::npos);
    ZVObjectBase* function = Global("Function");
    auto* c = static_cast<CScriptRef*>(function);
    RValue made = Value_Undefined();
    RValue body = Str("return 1");
    c->constructRoutine(&made, c, nullptr, 1, &body);
    EXPECT_EQ(Value_Kind(&made), static_cast<uint32_t>(VALUE_UNDEFINED));
}

class OperatorTest : public BuiltinsTest {
protected:
    RValue Op(const char* name, std::vector<RValue> args) {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindFunction(name, &id));
        const char* n;
        BuiltinRoutine r = nullptr;
        int32_t count;
        uint8_t flag;
        Builtin_GetFunction(id, &n, &r, &count, &flag);
        EXPECT_EQ(flag, 1);
        RValue result = Value_Undefined();
        r(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        return result;
    }
};

TEST_F(OperatorTest, InstanceOfAndNewReportTheirOperandsFaults) {
    ZVObjectBase* f = JS_NewNativeFunction(F_TestAnswer, 0, true);
    JS_SetConstructorSlot(f);
    RValue made = Value_Undefined();
    static_cast<CScriptRef*>(f)->constructRoutine(&made, static_cast<CScriptRef*>(f), nullptr, 0, nullptr);
    ZVObjectBase* instance = JS_ObjectOf(&made);
    instance->prototype = JS_ObjectOf(f->Slot(0));
    EXPECT_EQ(Op("@@instanceof@@", {Obj(f), Obj(instance)}).real, 1);
    EXPECT_EQ(Op("@@instanceof@@", {Obj(f), Num(5)}).real, 0);
    const struct {
        std::vector<RValue> args;
        const char* message;
    } faults[] = {
        {{Obj(f), JS_Unset()}, "ReferenceError: lhs of instanceof does not exist"},
        {{JS_Unset(), Num(1)}, "ReferenceError: rhs of instanceof does not exist"},
        {{Num(5), Obj(instance)}, "Trying to look for instances of something which isn't an object"},
        {{Obj(NewObject()), Obj(instance)},
         "Trying to find instances of something which isn't a function (2)"},
    };
    for (const auto& row : faults) {
        Op("@@instanceof@@", row.args);
        EXPECT_NE(Thrown().find(row.message), std::string::npos) << row.message;
    }
    const RValue five = Num(5);
    JS_StoreCell(f->Slot(0), &five, 0);
    Op("@@instanceof@@", {Obj(f), Obj(instance)});
    EXPECT_NE(Thrown().find("Left-hand side of instanceof is not an object"), std::string::npos);

    Op("@@new@@", {Num(5)});
    EXPECT_NE(Thrown().find("Trying to construct something which isn't an object"), std::string::npos);
    Op("@@new@@", {JS_Unset()});
    EXPECT_NE(Thrown().find("ReferenceError: Trying to find a constructor which does not exist"),
              std::string::npos);
    Op("@@new@@", {Obj(JS_NewNativeFunction(F_TestAnswer, 0, false))});
    EXPECT_NE(Thrown().find("Trying to construct something that does not have a constructor"),
              std::string::npos);
    Op("@@new@@", {Obj(NewObject())});
    EXPECT_NE(Thrown().find("Trying to construct something that isn't a function"), std::string::npos);

    RValue literal = Op("@@NewArray@@", {Num(1), Num(2)});
    ZVObjectBase* a = JS_ObjectOf(&literal);
    EXPECT_EQ(Elements(a), "1,2");
    EXPECT_EQ(JS_ElementsOf(a)->slotCapacity, 8);
    EXPECT_EQ(JS_ElementsOf(a)->slots[0].flags, 7u);
}

class CompareTest : public BuiltinsTest {};

TEST_F(CompareTest, RelationalComparisonOrdersTextsByCodePointAndNumbersWithNaNUndefined) {
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    const struct {
        RValue x, y;
        int expected;  // 1 true, 0 false, -1 undefined
    } table[] = {
        {Str("a"), Str("b"), 1},
        {Str("ab"), Str("abc"), 1},
        {Str(""), Str("a"), 1},
        {Str("abc"), Str("ab"), 0},
        {Str("a"), Str(""), 0},
        {Str(""), Str(""), 0},
        {Str("10"), Str("9"), 1},
        {Str("10"), Num(9), 0},
        {Str("z"), Str("\xC3\xA9"), 1},
        {Str("\xEF\xBF\xBF"), Str("\xF0\x9F\x98\x80"), 1},
        {Num(1), Num(NAN), -1},
        {Num(NAN), Num(1), -1},
        {Num(0.0), Num(-0.0), 0},
        {Num(-INFINITY), Num(-1e308), 1},
        {null, Num(1), 1},
        {Value_Undefined(), Num(1), -1},
        {JS_Bool(true), Num(2), 1},
    };
    for (const auto& row : table) {
        RValue out = Value_Undefined();
        ASSERT_EQ(JS_RelationalComparison(&out, &row.x, &row.y, true), 0);
        const int got = Value_Kind(&out) == VALUE_UNDEFINED ? -1 : out.real == 1 ? 1 : 0;
        EXPECT_EQ(got, row.expected) << Text(row.x) << " < " << Text(row.y) << " (" << row.x.real << ", "
                                     << row.y.real << ")";
        if (got != -1) EXPECT_EQ(Value_Kind(&out), static_cast<uint32_t>(VALUE_REAL));
    }
    ZVObjectBase* bare = NewObject();
    bare->prototype = nullptr;
    RValue out = Value_Undefined();
    const RValue x = Obj(bare), one = Num(1);
    EXPECT_EQ(JS_RelationalComparison(&out, &x, &one, true), 1);
    EXPECT_NE(Thrown().find("Comparison failed to convert left argument to primitive value."),
              std::string::npos);
    EXPECT_EQ(JS_RelationalComparison(&out, &one, &x, true), 1);
    EXPECT_NE(Thrown().find("Comparison failed to convert left argument to primitive value."),
              std::string::npos);
}

TEST_F(CompareTest, EqualityConvertsAcrossKindsByItsTable) {
    RValue null = Value_Undefined();
    null.kind = VALUE_NULL;
    ZVObjectBase* o = NewObject();
    ZVObjectBase* p = NewObject();
    const struct {
        RValue x, y;
        bool expected;
    } table[] = {
        {null, Value_Undefined(), true}, {Value_Undefined(), null, true},
        {null, Num(0), false},           {Value_Undefined(), Num(0), false},
        {null, JS_Bool(false), false},   {Num(1), Str("1"), true},
        {Str("0x10"), Num(16), true},    {Str(""), Num(0), true},
        {Str(" \t"), Num(0), true},      {JS_Bool(true), Num(1), true},
        {Str("1"), JS_Bool(true), true}, {Num(2), JS_Bool(true), false},
        {Num(NAN), Num(NAN), false},     {Str("a"), Str("a"), true},
        {Obj(o), Obj(p), false},         {Obj(o), Obj(o), true},
        {Num(0.0), Num(-0.0), true},
    };
    for (const auto& row : table) {
        RValue out = Value_Undefined();
        ASSERT_EQ(JS_EqualityComparison(&out, &row.x, &row.y), 0);
        EXPECT_EQ(out.real != 0, row.expected)
            << Text(row.x) << " == " << Text(row.y) << " (" << row.x.real << ")";
    }
    // An object with no primitive on the left is tried twice before the
    // TypeError, on the right once.
    ZVObjectBase* bare = NewObject();
    bare->prototype = nullptr;
    const RValue x = Obj(bare), one = Num(1);
    RValue out = Value_Undefined();
    EXPECT_EQ(JS_EqualityComparison(&out, &x, &one), 1);
    EXPECT_NE(Thrown().find("Failed to convert left-hand-side of == to a primitive."), std::string::npos);
    EXPECT_EQ(JS_EqualityComparison(&out, &one, &x), 1);
    EXPECT_NE(Thrown().find("Failed to convert right-hand-side of == to a primitive."), std::string::npos);
}

}  // namespace
