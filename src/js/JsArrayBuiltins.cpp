// Array.prototype, the Array constructor (called or constructed alike),
// Array.isArray and the array literal of compiled code ("@@NewArray@@").
#include <cmath>

#include "core/ObjectContext.h"
#include "core/ValueArgs.h"
#include "js/JsArrayMethods.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

// Copies the arguments into a new array's store with the given bits.
void FillFrom(ZVObjectBase* store, int32_t argc, const RValue* args, uint32_t flags) {
    ZVObjectContextScope context(store);
    for (int32_t i = 0; i < argc; ++i) {
        if (JS_IsUnset(&args[i])) continue;
        JS_StoreCell(&store->slots[i], &args[i], flags);
    }
    store->slotCount = argc;
}

}  // namespace

void JS_Array_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 1 || !(JS_IsNumberKind(Value_Kind(&args[0])))) {
        RValue made;
        ZVObjectBase* a = JS_NewArray(&made, argc);
        FillFrom(JS_ElementsOf(a), argc, args, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
        Value_Release(result);
        *result = made;
        return;
    }
    double n;
    if (Value_Kind(&args[0]) == VALUE_REAL) {
        n = Value_GetArgReal(args, 0);
        if (n < 0 || n > 4294967295.0 || n != std::floor(n)) {
            JS_ThrowRangeError("NoMessage");
            return;
        }
    } else {
        const int64_t i = Value_GetArgInt64(args, 0);
        if (i < 0 || i > 4294967295LL) {
            JS_ThrowRangeError("NoMessage");
            return;
        }
        n = static_cast<double>(i);
    }
    // A length whose store the runtime will not allocate is refused as a
    // length the language cannot hold is.
    if (n > static_cast<double>(JS_ARRAY_LENGTH_LIMIT)) {
        JS_ThrowRangeError("Invalid array length");
        return;
    }
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, static_cast<int32_t>(n));
    JS_ElementsOf(a)->slotCount = static_cast<int32_t>(n);
    Value_Release(result);
    *result = made;
}

void JS_Array_NewLiteral(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, argc > 8 ? argc : 8);
    FillFrom(JS_ElementsOf(a), argc, args, PROPERTY_ENUMERABLE | PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    Value_Release(result);
    *result = made;
}

void JS_Array_Init() {
    JsPrototypes& p = g_JsPrototypes;
    RValue holder;
    p.array = JS_NewObject(&holder);
    p.array->className = "[[Array]]";
    const struct {
        const char* name;
        BuiltinRoutine routine;
        int32_t length;
    } methods[] = {
        {"toString", F_JS_ArrayToString, 0},
        {"toLocaleString", JS_Array_prototype_toLocaleString, 0},
        {"concat", JS_Array_prototype_concat, 1},
        {"join", JS_Array_prototype_join, 0},
        {"pop", JS_Array_prototype_pop, 0},
        {"push", JS_Array_prototype_push, 1},
        {"reverse", JS_Array_prototype_reverse, 0},
        {"shift", JS_Array_prototype_shift, 0},
        {"slice", JS_Array_prototype_slice, 2},
        {"sort", JS_Array_prototype_sort, 1},
        {"splice", JS_Array_prototype_splice, 2},
        {"unshift", F_JS_ArrayUnshift, 1},
        {"indexOf", F_JS_ArrayIndexOf, 1},
        {"lastIndexOf", F_JS_ArrayLastIndexOf, 1},
        {"every", JS_Array_prototype_every, 1},
        {"some", JS_Array_prototype_some, 1},
        {"forEach", JS_Array_prototype_forEach, 1},
        {"map", JS_Array_prototype_map, 1},
        {"filter", JS_Array_prototype_filter, 1},
        {"reduce", JS_Array_prototype_reduce, 1},
        {"reduceRight", JS_Array_prototype_reduceRight, 1},
    };
    for (const auto& m : methods) JS_AddMethod(p.array, m.name, m.routine, m.length);
    CScriptRef* c =
        JS_NewConstructor(JS_Array_Construct, JS_ConstructWith<JS_Array_Construct>, 0, p.array, 0, 0);
    JS_AddMethod(c, "isArray", F_JS_ArrayIsArray, 0, 0);
    p.arrayConstructor = c;
    JS_AddGlobal("Array", c, 0);
}
