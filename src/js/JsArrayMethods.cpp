// The generic methods of Array.prototype (join, toLocaleString, pop, push,
// reverse, shift, slice, splice) and concat. The generic ones read "length"
// and the elements of `this` by name, write through [[Put]] and delete with
// the ordinary delete, so they work on any object; index names are the
// decimal text of an unsigned 32-bit index, and index arithmetic wraps as
// 32-bit arithmetic does.
#include <cstdio>
#include <string_view>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "core/StringBuilder.h"
#include "core/ValueArgs.h"
#include "js/JsArrayMethods.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

struct IndexName {
    char text[32];
    explicit IndexName(uint32_t i) { std::snprintf(text, sizeof text, "%u", i); }
    operator const char*() const { return text; }
};

bool IsArray(const ZVObjectBase* o) {
    return o && o->className && std::string_view(o->className) == "Array";
}

uint32_t LengthOf(ZVObjectBase* o) {
    RValue length = JS_Unset();
    JS_Get(o, &length, "length");
    const uint32_t n = Value_GetArgUInt32(&length, 0);
    Value_Release(&length);
    return n;
}

// The length of a method that visits every index below it: an Array never
// holds more than JS_ARRAY_LENGTH_LIMIT elements, and a plain object that
// claims more would make the walk take hours; it is refused (RangeError).
bool WalkLength(ZVObjectBase* o, uint32_t* n) {
    *n = LengthOf(o);
    if (*n <= JS_ARRAY_LENGTH_LIMIT) return true;
    JS_ThrowRangeError("Invalid array length");
    return false;
}

void PutLength(ZVObjectBase* o, uint32_t n) {
    const RValue v = Value_Real(n);
    JS_Put(o, &v, "length", false);
}

// [[Get]] into an owned value; unset when no object of the chain has it.
RValue GetOwned(ZVObjectBase* o, const char* name) {
    RValue v = JS_Unset();
    JS_Get(o, &v, name);
    RValue owned = JS_Unset();
    Value_Copy(&owned, &v);
    return owned;
}

bool Has(ZVObjectBase* o, const char* name) {
    RValue v = Value_Undefined();
    JS_GetProperty(o, &v, name);
    return !JS_IsUnset(&v);
}

void DeleteIndex(ZVObjectBase* o, const char* name) {
    RValue ignored;
    JS_Object_Delete(o, &ignored, name, true);
}

void SetResult(RValue* result, const RValue& v) {
    Value_Release(result);
    *result = v;
}

// join and toLocaleString: the elements' texts between separators; an
// absent element takes the separator after it along.
void JoinElements(RValue* result, ZVObjectBase* o, const char* separator, bool locale) {
    uint32_t n;
    if (!WalkLength(o, &n)) return;
    StringBuilder text = {};
    bool previousAbsent = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (i > 0 && !previousAbsent) StringBuilder_AppendText(&text, separator);
        RValue element = GetOwned(o, IndexName(i));
        previousAbsent = JS_IsUnset(&element);
        const uint32_t k = Value_Kind(&element);
        if (previousAbsent || k == VALUE_UNDEFINED || k == VALUE_NULL) {
            Value_Release(&element);
            continue;
        }
        if (!locale) {
            RValue converted = JS_Unset();
            const int status = F_JS_ToString(&converted, &element);
            Value_Release(&element);
            if (status == 1) {
                StringBuilder_Free(&text);
                JS_ThrowTypeErrorText("Array.join : toString on element caused exception");
                return;
            }
            if (status == 2) {
                // The exception reaches the caller; nothing is appended.
                StringBuilder_Free(&text);
                return;
            }
            StringBuilder_AppendText(&text, JS_TextOf(&converted));
            Value_Release(&converted);
            continue;
        }
        RValue object = Value_Undefined();
        const int status = F_JS_ToObject(&object, &element);
        Value_Release(&element);
        if (status != 0 || !JS_ObjectOf(&object)) {
            StringBuilder_Free(&text);
            JS_ThrowTypeErrorText("Array.toLocaleString : toString on element caused exception");
            return;
        }
        RValue method = JS_Unset();
        JS_Get(object.obj, &method, "toLocaleString");
        CScriptRef* f = JS_IsCallable(&method) ? JS_FunctionOf(&method) : nullptr;
        if (!f) {
            Value_Release(&method);
            Value_Release(&object);
            continue;
        }
        RValue called = Value_Undefined();
        const int32_t r = JS_CallFunction(object.obj, &called, f, 0, nullptr);
        Value_Release(&method);
        Value_Release(&object);
        if (r == 2) {
            Value_Release(&called);
            StringBuilder_Free(&text);
            return;
        }
        const uint32_t ck = Value_Kind(&called);
        if (ck == VALUE_STRING) {
            StringBuilder_AppendText(&text, JS_TextOf(&called));
        } else if (JS_IsNumberKind(ck) || ck == VALUE_BOOL || ck == VALUE_OBJECT) {
            StringBuilder_AppendValue(&text, &called);
        } else {
            Value_GetArgString(&called, 0);  // reports the argument's kind
        }
        Value_Release(&called);
    }
    Value_SetString(result, StringBuilder_Text(&text));
    StringBuilder_Free(&text);
}

// slice and splice: a relative index made absolute within 0..len.
uint32_t Clamp(int32_t relative, uint32_t len) {
    if (relative < 0) {
        const int64_t k = int64_t(len) + relative;
        return k > 0 ? static_cast<uint32_t>(k) : 0;
    }
    return static_cast<uint32_t>(relative) < len ? static_cast<uint32_t>(relative) : len;
}

// Defines a fetched value on the new array A (releasing it afterwards).
void DefineOn(ZVObjectBase* a, uint32_t index, RValue* value) {
    value->flags |= PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
    JS_DefineOwnProperty(a, IndexName(index), value, false);
    Value_Release(value);
}

}  // namespace

void JS_Array_prototype_join(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue separator = JS_Unset();
    if (argc > 0) {
        const int status = F_JS_ToString(&separator, &args[0]);
        if (status == 1) {
            JS_ThrowTypeErrorText("Array.join : toString on seperator caused exception");
            return;
        }
        if (status == 2) return;
    }
    JoinElements(result, JS_This(self), argc > 0 ? JS_TextOf(&separator) : ",", false);
    Value_Release(&separator);
}

void JS_Array_prototype_toLocaleString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    JoinElements(result, JS_This(self), ",", true);
}

void JS_Array_prototype_pop(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    const uint32_t n = LengthOf(o);
    SetResult(result, Value_Undefined());
    if (n == 0) return;
    const IndexName last(n - 1);
    SetResult(result, GetOwned(o, last));
    DeleteIndex(o, last);
    PutLength(o, n - 1);
}

void JS_Array_prototype_push(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = JS_This(self);
    if (IsArray(o) && argc == 1) {
        ZVObjectBase* store = JS_ElementsOf(o);
        if (store) {
            JS_Array_SetElement(store, static_cast<uint32_t>(store->slotCount), &args[0]);
            SetResult(result, Value_Real(static_cast<uint32_t>(store->slotCount)));
            return;
        }
    }
    uint32_t n = LengthOf(o);
    for (int32_t i = 0; i < argc; ++i, ++n) JS_Put(o, &args[i], IndexName(n), false);
    SetResult(result, Value_Real(n));
    PutLength(o, n);
}

void JS_Array_prototype_reverse(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    uint32_t n;
    if (!WalkLength(o, &n)) return;
    for (uint32_t lower = 0; lower < n / 2; ++lower) {
        const IndexName lowerName(lower), upperName(n - 1 - lower);
        RValue upperValue = GetOwned(o, upperName);
        RValue lowerValue = GetOwned(o, lowerName);
        const bool lowerExists = Has(o, lowerName), upperExists = Has(o, upperName);
        if (lowerExists && upperExists) {
            JS_Put(o, &lowerValue, upperName, false);
            JS_Put(o, &upperValue, lowerName, false);
        } else if (lowerExists) {
            JS_Put(o, &lowerValue, upperName, false);
            DeleteIndex(o, lowerName);
        } else if (upperExists) {
            JS_Put(o, &upperValue, lowerName, false);
            DeleteIndex(o, upperName);
        }
        Value_Release(&upperValue);
        Value_Release(&lowerValue);
    }
    RValue self_ = JS_ObjectValue(o);
    Value_Release(result);
    Value_Copy(result, &self_);
}

void JS_Array_prototype_shift(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    SetResult(result, Value_Undefined());
    uint32_t n;
    if (!WalkLength(o, &n)) return;
    if (n == 0) {
        PutLength(o, 0);
        return;
    }
    SetResult(result, GetOwned(o, "0"));
    for (uint32_t k = 1; k < n; ++k) {
        const IndexName from(k), to(k - 1);
        if (!Has(o, from)) {
            DeleteIndex(o, to);
            continue;
        }
        RValue v = GetOwned(o, from);
        JS_Put(o, &v, to, false);
        Value_Release(&v);
    }
    DeleteIndex(o, IndexName(n - 1));
    PutLength(o, n - 1);
}

void JS_Array_prototype_concat(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, 0);
    SetResult(result, made);
    ZVObjectBase* store = JS_ElementsOf(a);
    uint32_t n = 0;
    for (int32_t i = -1; i < argc; ++i) {
        const RValue item = i < 0 ? JS_ObjectValue(JS_This(self)) : args[i];
        ZVObjectBase* o = JS_ObjectOf(&item);
        if (IsArray(o)) {
            ZVObjectBase* e = JS_ElementsOf(o);
            for (int32_t k = 0; e && k < e->slotCount; ++k) {
                if (JS_IsUnset(&e->slots[k])) continue;
                if (!JS_Array_SetElement(store, n++, &e->slots[k])) return;
            }
            continue;
        }
        RValue text = Value_Undefined();
        const int status = F_JS_ToString(&text, &item);
        if (status == 1) {
            JS_ThrowTypeErrorText("Array.concat : toString on element caused exception");
            return;
        }
        if (status == 2) text = Value_Undefined();
        const bool written = JS_Array_SetElement(store, n++, &text);
        Value_Release(&text);
        if (!written || status == 2) return;
    }
}

void JS_Array_prototype_slice(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, 0);
    SetResult(result, made);
    ZVObjectBase* o = JS_This(self);
    uint32_t len;
    if (!WalkLength(o, &len)) return;
    uint32_t k = Clamp(argc > 0 ? Value_GetArgInt32(args, 0) : 0, len);
    const uint32_t end = argc < 2 ? len : Clamp(Value_GetArgInt32(args, 1), len);
    for (uint32_t n = 0; k < end; ++k, ++n) {
        const IndexName from(k);
        if (!Has(o, from)) continue;
        RValue v = GetOwned(o, from);
        DefineOn(a, n, &v);
    }
}

void JS_Array_prototype_splice(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, 0);
    SetResult(result, made);
    ZVObjectBase* o = JS_This(self);
    uint32_t len;
    if (!WalkLength(o, &len)) return;
    // A start or count not passed reads as 0 (no argument past argc is read).
    const uint32_t start = Clamp(argc > 0 ? Value_GetArgInt32(args, 0) : 0, len);
    const int32_t requested = argc > 1 ? Value_GetArgInt32(args, 1) : 0;
    const uint32_t room = len - start;
    const uint32_t deleteCount =
        requested <= 0 ? 0 : (static_cast<uint32_t>(requested) < room ? requested : room);
    for (uint32_t i = 0; i < deleteCount; ++i) {
        const IndexName from(start + i);
        if (!Has(o, from)) continue;
        RValue v = GetOwned(o, from);
        DefineOn(a, i, &v);
    }
    const uint32_t itemCount = argc > 2 ? static_cast<uint32_t>(argc - 2) : 0;
    auto move = [o](uint32_t fromIndex, uint32_t toIndex) {
        const IndexName from(fromIndex), to(toIndex);
        if (Has(o, from)) {
            RValue v = GetOwned(o, from);
            JS_Put(o, &v, to, false);
            Value_Release(&v);
        } else {
            DeleteIndex(o, to);
        }
    };
    if (itemCount < deleteCount) {
        for (uint32_t k = start; k < len - deleteCount; ++k) move(k + deleteCount, k + itemCount);
        for (uint32_t k = len; k > len - deleteCount + itemCount; --k) DeleteIndex(o, IndexName(k - 1));
    } else if (itemCount > deleteCount) {
        for (uint32_t k = len - deleteCount; k > start; --k) move(k + deleteCount - 1, k + itemCount - 1);
    }
    for (uint32_t i = 0; i < itemCount; ++i) JS_Put(o, &args[i + 2], IndexName(start + i), false);
    PutLength(o, len - deleteCount + itemCount);
}
