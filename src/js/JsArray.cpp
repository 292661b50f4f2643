// Array objects: an ordinary object whose elements live in a second object,
// its elements object, held in slot 1. The elements object's slot array is
// indexed by element number; its slot count is the Array's length and its
// capacity (slotCapacity) the slots allocated. "length" is an accessor that
// reads the slot count, never a stored number. A slot never written is a
// hole (unset).
#include <cmath>
#include <cstring>

#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/ValueArgs.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

bool IsClass(const ZVObjectBase* o, const char* name) { return o && o->className && !std::strcmp(o->className, name); }

// Grows the slot array to `capacity` slots; the new slots are unset.
bool Reserve(ZVObjectBase* e, int64_t capacity) {
    if (capacity <= e->slotCapacity) return true;
    if (capacity > JS_ARRAY_LENGTH_LIMIT) return false;
    e->slots = static_cast<RValue*>(MEMORY_REALLOC(e->slots, sizeof(RValue) * static_cast<size_t>(capacity)));
    for (int64_t i = e->slotCapacity; i < capacity; ++i) e->slots[i] = JS_Unset();
    e->slotCapacity = static_cast<int32_t>(capacity);
    return true;
}

}  // namespace

ZVObjectBase* JS_ElementsOf(ZVObjectBase* o) {
    if (!o || o->slotCount <= 1) return nullptr;
    const RValue* cell = o->slots ? &o->slots[1] : o->FindMapSlot(1);
    return cell && cell->kind == VALUE_OBJECT ? cell->obj : nullptr;
}

ZVObjectBase* JS_NewArray(RValue* result, int32_t capacity) {
    ZVObjectBase* a = JS_NewObjectOf(result, g_JsPrototypes.array, "Array");
    a->getOwnProperty = JS_Array_GetOwnProperty;
    a->defineProperty = JS_Array_DefineOwnProperty;
    ZVObjectContextScope context(a);
    // Every Array shares one "length" accessor: its getter and setter act on
    // the this they are called with and hold nothing of their own.
    ZVObjectBase*& shared = g_JsPrototypes.arrayLength;
    if (!shared) shared = JS_NewNativeAccessor(JS_Array_GetLength, JS_Array_SetLength);
    RValue length = JS_ObjectValue(shared);
    a->AddValueProperty("length", &length, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    // Slot 0: an object whose "constructor" is the array itself.
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, nullptr);
    p->getOwnProperty = nullptr;
    p->deleteProperty = nullptr;
    p->defineProperty = nullptr;
    {
        ZVObjectContextScope inner(p);
        const RValue back = JS_ObjectValue(a);
        p->AddValueProperty("constructor", &back, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    }
    JS_StoreCell(a->Slot(0), &holder, 0);
    ZVObjectBase* e = ZVObject_Alloc(capacity > 0 ? capacity : 1, VALUE_UNSET, true);
    e->slotCount = 0;
    const RValue elements = JS_ObjectValue(e);
    JS_StoreCell(a->Slot(1), &elements, 0);
    return a;
}

bool JS_Array_GetOwnElement(const RValue* array, const RValue* key, RValue* result) {
    if (!array || array->kind != VALUE_OBJECT || !array->obj) return false;
    ZVObjectBase* o = array->obj;
    if (!IsClass(o, "Array")) {
        RValue* cell = Value_Kind(key) == VALUE_STRING ? o->FindProperty(JS_TextOf(key)) : nullptr;
        if (!cell) return false;
        Value_Release(result);
        Value_Copy(result, cell);
        return true;
    }
    ZVObjectBase* e = JS_ElementsOf(o);
    if (key->kind == VALUE_UNDEFINED || !e) {
        Value_Release(result);
        *result = Value_Undefined();
        return true;
    }
    uint32_t i;
    if (key->kind == VALUE_REAL) {
        const double d = key->real;
        i = std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<uint32_t>(static_cast<int64_t>(d)) : 0;
    } else {
        i = static_cast<uint32_t>(Value_GetArgInt32(key, 0));
    }
    Value_Release(result);
    if (i < static_cast<uint32_t>(e->slotCount)) {
        // A view, as the ordinary hook gives (no reference taken); a hole
        // stays unset, so the read goes on along the prototype chain.
        *result = e->slots[i];
    } else {
        *result = Value_Undefined();
    }
    return true;
}

void JS_Array_GetOwnProperty(ZVObjectBase* o, RValue* result, const char* name) {
    int64_t i;
    if (JS_IsIndexName(name, &i)) {
        const RValue array = JS_ObjectValue(o);
        const RValue key = Value_Real(static_cast<double>(i < (int64_t{1} << 40) ? i : -1));
        *result = Value_Undefined();
        // Past 2^32 no element exists; the low-bits wrap is for reals only.
        if (i >= (int64_t{1} << 32)) return;
        JS_Array_GetOwnElement(&array, &key, result);
        return;
    }
    JS_Object_GetOwnProperty(o, result, name);
}

bool JS_Array_SetElement(ZVObjectBase* e, uint32_t index, const RValue* value) {
    ZVObjectContextScope context(e);
    if (index >= static_cast<uint32_t>(e->slotCapacity)) {
        int64_t grown = int64_t(e->slotCapacity) * 3 / 2;
        if (grown <= index) grown = int64_t(index) + 1;
        // A far write takes only what it needs once the geometric step
        // would pass the limit.
        if (grown > JS_ARRAY_LENGTH_LIMIT) grown = int64_t(index) + 1;
        if (!Reserve(e, grown)) {
            JS_ThrowRangeError("Unable to resize array");
            return false;
        }
    }
    if (index >= static_cast<uint32_t>(e->slotCount)) e->slotCount = static_cast<int32_t>(index + 1);
    JS_StoreCell(&e->slots[index], value, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    return true;
}

bool JS_Array_SetByKey(const RValue* target, const RValue* key, const RValue* value) {
    ZVObjectBase* o = JS_ObjectOf(target);
    ZVObjectBase* e = IsClass(o, "Array") ? JS_ElementsOf(o) : nullptr;
    if (!e || Value_Kind(key) != VALUE_REAL) return false;
    const double d = key->real;
    if (!(d >= 0 && d <= 2147483647.0) || d != std::floor(d)) return false;
    return JS_Array_SetElement(e, static_cast<uint32_t>(d), value);
}

namespace {

// The element an element name addresses (atol's value, saturated).
bool ElementKey(const char* name, RValue* key) {
    int64_t i;
    if (!JS_IsIndexName(name, &i)) return false;
    *key = Value_Real(static_cast<double>(i > 2147483647 ? 2147483647 : i));
    return true;
}

}  // namespace

int32_t JS_Array_DefineOwnProperty(ZVObjectBase* o, const char* name, RValue* desc, bool throwFlag) {
    RValue key;
    if (!ElementKey(name, &key)) return JS_Object_DefineOwnProperty(o, name, desc, throwFlag);
    const RValue array = JS_ObjectValue(o);
    JS_Array_SetByKey(&array, &key, desc);
    return 1;
}

bool JS_Array_Put(ZVObjectBase* a, const RValue* value, const char* name) {
    RValue key;
    if (ElementKey(name, &key)) {
        const RValue array = JS_ObjectValue(a);
        return JS_Array_SetByKey(&array, &key, value);
    }
    RValue desc = *value;
    return JS_DefineOwnProperty(a, name, &desc, false) == 1;
}

void JS_Array_Push(ZVObjectBase* a, const RValue* value) {
    ZVObjectBase* e = JS_ElementsOf(a);
    if (!e) return;
    if (JS_Array_SetElement(e, static_cast<uint32_t>(e->slotCount), value))
        e->slots[e->slotCount - 1].flags = PROPERTY_ENUMERABLE | PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE;
}

void JS_Array_GetLength(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    auto* o = reinterpret_cast<ZVObjectBase*>(self);
    Value_Release(result);
    *result = Value_Real(0);
    ZVObjectBase* e = IsClass(o, "Array") ? JS_ElementsOf(o) : nullptr;
    if (e) result->real = static_cast<uint32_t>(e->slotCount);
}

void JS_Array_SetLength(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    auto* o = reinterpret_cast<ZVObjectBase*>(self);
    if (argc < 1 || !IsClass(o, "Array")) return;
    ZVObjectBase* e = JS_ElementsOf(o);
    if (!e || !e->slots) return;
    const uint32_t n = Value_GetArgUInt32(args, 0);
    if (n > JS_ARRAY_LENGTH_LIMIT) {
        JS_ThrowRangeError("Invalid array length");
        return;
    }
    const int32_t cap = e->slotCapacity;
    ZVObjectContextScope context(e);
    for (int64_t i = n; i < cap; ++i) {
        Value_Release(&e->slots[i]);
        e->slots[i] = JS_Unset();
    }
    if (static_cast<int64_t>(n) > cap) {
        Reserve(e, n);
        for (int64_t i = cap; i < n; ++i) e->slots[i] = Value_Undefined();
    }
    // The block keeps its size when shrinking; the capacity follows n.
    if (static_cast<int64_t>(n) < cap) e->slotCapacity = static_cast<int32_t>(n);
    e->slotCount = static_cast<int32_t>(n);
}

void F_JS_ArrayUnshift(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* e = JS_ElementsOf(reinterpret_cast<ZVObjectBase*>(self));
    Value_Release(result);
    // Not an Array (no elements object): nothing moves, the length reads 0.
    if (!e || !e->slots) {
        *result = Value_Real(0);
        return;
    }
    const int64_t old = e->slotCount, n = old + (argc > 0 ? argc : 0);
    *result = Value_Real(static_cast<double>(static_cast<uint32_t>(n)));
    if (argc <= 0) return;
    ZVObjectContextScope context(e);
    if (!Reserve(e, n)) {
        JS_ThrowRangeError("Invalid array length");
        return;
    }
    std::memmove(static_cast<void*>(e->slots + argc), e->slots, sizeof(RValue) * static_cast<size_t>(old));
    for (int32_t i = 0; i < argc; ++i) Value_Copy(&e->slots[i], &args[i]);
    e->slotCount = static_cast<int32_t>(n);
}

void F_JS_ArrayIsArray(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    *result = JS_Bool(argc > 0 && args[0].kind == VALUE_OBJECT && IsClass(args[0].obj, "Array"));
}

namespace {

// indexOf and lastIndexOf: the elements, the sought value, the start.
ZVObjectBase* SearchSetUp(RValue* result, CInstance* self, int32_t argc, RValue* args, RValue* sought) {
    Value_Release(result);
    *result = Value_Real(-1);
    ZVObjectBase* e = JS_ElementsOf(reinterpret_cast<ZVObjectBase*>(self));
    if (!e || e->slotCount == 0 || !e->slots) return nullptr;
    *sought = argc > 0 ? args[0] : Value_Undefined();
    return e;
}

}  // namespace

void F_JS_ArrayIndexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue sought;
    ZVObjectBase* e = SearchSetUp(result, self, argc, args, &sought);
    if (!e) return;
    const uint32_t n = static_cast<uint32_t>(e->slotCount);
    const uint32_t start = argc >= 2 ? static_cast<uint32_t>(Value_GetArgInt32(args, 1)) : 0;
    for (uint32_t i = start; i < n; ++i) {
        if (JS_StrictEqualsValue(&sought, &e->slots[i])) {
            result->real = i;
            return;
        }
    }
}

void F_JS_ArrayLastIndexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue sought;
    ZVObjectBase* e = SearchSetUp(result, self, argc, args, &sought);
    if (!e) return;
    int64_t start = e->slotCount - 1;
    if (argc >= 2) {
        const int64_t given = Value_GetArgInt32(args, 1);
        if (given < start) start = given;
    }
    for (int64_t i = start; i >= 0; --i) {
        if (JS_StrictEqualsValue(&sought, &e->slots[i])) {
            result->real = static_cast<double>(i);
            return;
        }
    }
}

void F_JS_ArrayToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    auto* o = reinterpret_cast<ZVObjectBase*>(self);
    RValue join = JS_Unset();
    if (o) JS_Get(o, &join, "join");
    if (JS_IsCallable(&join) && JS_FunctionOf(&join)) {
        JS_CallFunction(o, result, JS_FunctionOf(&join), 0, nullptr);
    } else {
        F_JS_ObjectToString(result, self, other, argc, args);
    }
    Value_Release(&join);
}

void F_JS_ObjectIsPrototypeOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    *result = JS_Bool(false);
    ZVObjectBase* o = argc > 0 ? JS_ObjectOf(&args[0]) : nullptr;
    if (!o) return;
    int32_t depth = 0;
    for (ZVObjectBase* x = o->prototype; x && depth < JS_PROTOTYPE_CHAIN_LIMIT; x = x->prototype, ++depth) {
        if (x == reinterpret_cast<ZVObjectBase*>(self)) {
            result->real = 1;
            return;
        }
    }
}
