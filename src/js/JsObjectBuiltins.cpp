// Object.prototype, the root of every prototype chain, and the Object
// constructor: Object(value) and new Object(value), and the prototype's
// toString, toLocaleString, valueOf, hasOwnProperty, isPrototypeOf and
// propertyIsEnumerable. The constructor's reflection functions are in
// JsObjectReflection.cpp.
#include "core/ObjectContext.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsObjectReflection.h"
#include "js/JsValue.h"

namespace {

void F_JS_ObjectCall(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (argc > 0 && Value_Kind(&args[0]) != VALUE_UNDEFINED && Value_Kind(&args[0]) != VALUE_NULL) {
        F_JS_ToObjectRoutine(result, self, other, argc, args);
        return;
    }
    Value_Release(result);
    JS_NewObject(result);
}

void JS_Object_Construct(RValue* result, CScriptRef*, CInstance*, int32_t argc, RValue* args) {
    const uint32_t k = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNDEFINED;
    if (JS_IsNumberKind(k) || k == VALUE_STRING || k == VALUE_BOOL) {
        RValue wrapped = Value_Undefined();
        if (F_JS_ToObject(&wrapped, &args[0]) == 0) {
            Value_Release(result);
            *result = wrapped;
            return;
        }
    } else if (k == VALUE_OBJECT && args[0].obj) {
        Value_Release(result);
        Value_Copy(result, &args[0]);
        return;
    }
    Value_Release(result);
    JS_NewObject(result);
}

// The own property named by argument 0 through the hooks; false when the
// routine must return (the name's conversion threw or failed).
bool OwnPropertyOfArgument(CInstance* self, int32_t argc, RValue* args, RValue* own) {
    const RValue undefined = Value_Undefined();
    RValue name = JS_Unset();
    const int status = F_JS_ToString(&name, argc > 0 ? &args[0] : &undefined);
    if (status == 2) return false;
    if (status == 1) {
        JS_ThrowTypeErrorText("NoMessage");
        return false;
    }
    *own = Value_Undefined();
    JS_GetOwnProperty(JS_This(self), own, JS_TextOf(&name));
    Value_Release(&name);
    return true;
}

void JS_Object_prototype_hasOwnProperty(RValue* result, CInstance* self, CInstance*, int32_t argc,
                                        RValue* args) {
    RValue own;
    if (!OwnPropertyOfArgument(self, argc, args, &own)) return;
    Value_Release(result);
    *result = JS_Bool(!JS_IsUnset(&own));
}

void JS_Object_prototype_propertyIsEnumerable(RValue* result, CInstance* self, CInstance*, int32_t argc,
                                              RValue* args) {
    RValue own;
    if (!OwnPropertyOfArgument(self, argc, args, &own)) return;
    Value_Release(result);
    *result = Value_Real(!JS_IsAbsent(&own) && (own.flags & PROPERTY_ENUMERABLE) ? 1 : 0);
}

void JS_Object_prototype_toLocaleString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    RValue method = JS_Unset();
    if (o) JS_GetProperty(o, &method, "toString");
    if (!JS_IsCallable(&method) || !JS_FunctionOf(&method)) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    JS_CallFunction(o, result, JS_FunctionOf(&method), 0, nullptr);
}

}  // namespace

void JS_Object_Init() {
    JsPrototypes& p = g_JsPrototypes;
    RValue holder;
    ZVObjectBase* proto = Value_SetNewObject(&holder);
    if (proto->slotCount < 2) proto->slotCount = 2;
    CScriptRef* c = JS_NewNativeFunction(F_JS_ObjectCall, 0, false);
    p.objectConstructor = c;
    proto->flags |= OBJECT_FLAG_EXTENSIBLE;
    {
        ZVObjectContextScope context(proto);
        const RValue back = JS_ObjectValue(c);
        proto->AddValueProperty("constructor", &back, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    }
    proto->prototype = nullptr;
    proto->className = "[[Object]]";
    JS_AddMethod(proto, "toString", F_JS_ObjectToString, 0);
    JS_AddMethod(proto, "toLocaleString", JS_Object_prototype_toLocaleString, 0);
    JS_AddMethod(proto, "valueOf", F_JS_ObjectValueOf, 0);
    JS_AddMethod(proto, "hasOwnProperty", JS_Object_prototype_hasOwnProperty, 0);
    JS_AddMethod(proto, "isPrototypeOf", F_JS_ObjectIsPrototypeOf, 0);
    JS_AddMethod(proto, "propertyIsEnumerable", JS_Object_prototype_propertyIsEnumerable, 0);
    JS_SetOrdinaryHooks(proto);

    p.object = proto;
    if (p.function) p.function->prototype = proto;
    if (g_GlobalObject) g_GlobalObject->prototype = proto;
    if (p.builtinVariables) p.builtinVariables->prototype = proto;

    {
        ZVObjectContextScope context(c);
        c->AddRealProperty("length", 1, 0);
    }
    JS_Object_AddReflection(c);
    c->constructRoutine = JS_Object_Construct;
    {
        ZVObjectContextScope context(c);
        const RValue v = JS_ObjectValue(proto);
        JS_StoreCell(c->Slot(0), &v, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    }
    JS_AddGlobal("Object", c, 0);
}
