// Function.prototype (a callable function object giving undefined), the
// Function constructor (which compiles no text: calling or constructing it
// leaves the result as the caller set it) and Function.prototype's toString,
// apply, call and bind.
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/Code.h"

namespace {

CScriptRef* SelfFunction(CInstance* self) {
    ZVObjectBase* o = JS_This(self);
    return o && o->objectKind == OBJECT_KIND_FUNCTION ? static_cast<CScriptRef*>(o) : nullptr;
}

// The this of apply, call and bind: an object as it is, a primitive made an
// object, and the global object for undefined, null, other kinds and a
// missing argument.
ZVObjectBase* ThisArgument(int32_t argc, RValue* args) {
    if (argc < 1) return g_GlobalObject;
    if (ZVObjectBase* o = JS_ObjectOf(&args[0])) return o;
    if (!JS_IsPrimitive(&args[0])) return g_GlobalObject;
    RValue wrapped = Value_Undefined();
    if (F_JS_ToObject(&wrapped, &args[0]) != 0) return g_GlobalObject;
    ZVObjectBase* o = JS_ObjectOf(&wrapped);
    Value_Release(&wrapped);
    return o ? o : g_GlobalObject;
}

void JS_Function_Construct(RValue*, CScriptRef*, CInstance*, int32_t, RValue*) {}

void F_JS_FunctionConstructor(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

void JS_FunctionPrototype_Call(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_Release(result);
    *result = Value_Undefined();
}

void JS_ThrowTypeErrorAccessor(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JS_ThrowTypeErrorText("NoMessage");
}

}  // namespace

void JS_Function_prototype_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    CScriptRef* f = SelfFunction(self);
    ZVObjectBase* o = JS_This(self);
    if (!o || !o->className || std::string_view(o->className) != "Function") {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    char text[1024];
    if (f && f->code) {
        std::snprintf(text, sizeof text, "function %s() {}", f->code->name ? f->code->name : "");
    } else {
        std::snprintf(text, sizeof text, "function %p() {}",
                      f ? reinterpret_cast<void*>(f->nativeRoutine) : static_cast<void*>(nullptr));
    }
    Value_SetString(result, text);
}

void JS_Function_prototype_apply(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* f = SelfFunction(self);
    if (!f) {
        JS_ThrowTypeErrorText("Using Function.prototype.apply on a non-callable object");
        return;
    }
    ZVObjectBase* thisObject = ThisArgument(argc, args);
    const uint32_t k = argc > 1 ? Value_Kind(&args[1]) : VALUE_UNDEFINED;
    if (k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_UNSET) {
        JS_CallFunction(thisObject, result, f, 0, nullptr);
        return;
    }
    ZVObjectBase* list = JS_ObjectOf(&args[1]);
    if (!list) {
        JS_ThrowTypeErrorText("Second argument to Function.prototype.apply is not an object");
        return;
    }
    RValue length = JS_Unset();
    JS_Get(list, &length, "length");
    const uint32_t lk = Value_Kind(&length);
    const double d = (JS_IsNumberKind(lk) || lk == VALUE_BOOL) ? std::trunc(JS_NumberOf(&length)) : 0;
    Value_Release(&length);
    const int64_t n = d > 0 ? (d < 9e18 ? static_cast<int64_t>(d) : INT64_MAX) : 0;
    // The arguments are copied into one list: a length no call could take
    // is refused before it is allocated.
    if (n > JS_APPLY_ARGUMENT_LIMIT) {
        JS_ThrowRangeError("Maximum call stack size exceeded");
        return;
    }
    std::vector<RValue> values(static_cast<size_t>(n), JS_Unset());
    for (int64_t i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%lld", static_cast<long long>(i));
        RValue v = JS_Unset();
        JS_Get(list, &v, name);
        if (!JS_IsUnset(&v)) Value_Copy(&values[static_cast<size_t>(i)], &v);
    }
    JS_CallFunction(thisObject, result, f, static_cast<int32_t>(n), values.data());
    for (RValue& v : values) Value_Release(&v);
}

void JS_Function_prototype_call(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* f = SelfFunction(self);
    if (!f) {
        JS_ThrowTypeErrorText("Using Function.prototype.call on a non-callable object");
        return;
    }
    ZVObjectBase* thisObject = ThisArgument(argc, args);
    JS_CallFunction(thisObject, result, f, argc > 1 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
}

void JS_Function_prototype_bind(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* target = SelfFunction(self);
    if (!target) {
        JS_ThrowTypeErrorText("Using Function.prototype.bind on a non-callable object");
        return;
    }
    RValue made;
    CScriptRef* f = Value_SetNewScriptRef(&made);
    made.flags = 0;
    if (f->slotCount < 2) f->slotCount = 2;
    f->prototype = g_JsPrototypes.function;
    f->className = "Function";
    f->flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetOrdinaryHooks(f);
    f->hasInstanceRoutine = JS_OrdinaryHasInstance;
    ZVObjectContextScope context(f);
    f->CopyProperties(target);
    f->code = target->code;
    f->function = target->function;
    f->nativeRoutine = target->nativeRoutine;
    Value_Copy(&f->scope, &target->scope);
    for (const char* name : {"caller", "arguments"}) {
        const RValue a =
            JS_ObjectValue(JS_NewNativeAccessor(JS_ThrowTypeErrorAccessor, JS_ThrowTypeErrorAccessor));
        f->AddValueProperty(name, &a, 0);
    }
    const int32_t bound = argc > 1 ? argc - 1 : 0;
    if (RValue* length = f->FindProperty("length"); length && !JS_IsUnset(length)) {
        RValue copy = *length;
        const int32_t l = Value_ToInt32(&copy);
        const uint32_t flags = length->flags;
        Value_Release(length);
        *length = Value_Real(l - bound > 0 ? l - bound : 0);
        length->flags = flags;
    }
    const RValue thisValue = JS_ObjectValue(ThisArgument(argc, args));
    Value_Copy(&f->boundThis, &thisValue);
    RValue list;
    ZVObjectBase* array = JS_NewArray(&list, bound);
    for (int32_t i = 0; i < bound; ++i)
        JS_Array_SetElement(JS_ElementsOf(array), static_cast<uint32_t>(i), &args[i + 1]);
    f->AddValueProperty("[[BoundArgs]]", &list, 0);
    Value_Release(result);
    *result = made;
}

void JS_Function_Init() {
    JsPrototypes& p = g_JsPrototypes;
    RValue holder;
    CScriptRef* proto = Value_SetNewScriptRef(&holder);
    if (proto->slotCount < 2) proto->slotCount = 2;
    proto->prototype = p.function;
    proto->className = "Function";
    JS_SetOrdinaryHooks(proto);
    proto->flags |= OBJECT_FLAG_EXTENSIBLE;
    p.function = proto;
    proto->className = "[[Function]]";
    JS_AddMethod(proto, "toString", JS_Function_prototype_toString, 0);
    JS_AddMethod(proto, "apply", JS_Function_prototype_apply, 1);
    JS_AddMethod(proto, "call", JS_Function_prototype_call, 1);
    JS_AddMethod(proto, "bind", JS_Function_prototype_bind, 1);
    proto->nativeRoutine = JS_FunctionPrototype_Call;
    proto->AddRealProperty("length", 0, 0);
    CScriptRef* c = JS_NewConstructor(F_JS_FunctionConstructor, JS_Function_Construct, 0, proto,
                                      PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE, 0);
    JS_AddGlobal("Function", c, 0);
}
