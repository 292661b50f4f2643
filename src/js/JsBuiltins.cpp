#include "js/JsBuiltins.h"

#include "core/ObjectContext.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsValue.h"

void JS_Builtins_Init() {
    JS_Function_Init();
    JS_Global_Init();
    JS_Object_Init();
    JS_Array_Init();
    JS_String_Init();
    JS_Math_Init();
    JS_Boolean_Init();
    JS_Error_Init();
    JS_Number_Init();
    JS_Date_Init();
    JS_RegExp_Init();
    JS_JSON_Init();
}

CScriptRef* JS_AddMethod(ZVObjectBase* on, const char* name, BuiltinRoutine routine, int32_t length,
                         uint32_t flags) {
    CScriptRef* f = JS_NewNativeFunction(routine, length, false);
    const RValue v = JS_ObjectValue(f);
    ZVObjectContextScope context(on);
    on->AddValueProperty(name, &v, flags);
    return f;
}

void JS_AddProperty(ZVObjectBase* on, const char* name, const RValue* value, uint32_t flags) {
    ZVObjectContextScope context(on);
    on->AddValueProperty(name, value, flags);
}

void JS_AddGlobal(const char* name, ZVObjectBase* value, uint32_t flags) {
    if (!g_GlobalObject) return;
    const RValue v = JS_ObjectValue(value);
    ZVObjectContextScope context(g_GlobalObject);
    g_GlobalObject->AddValueProperty(name, &v, flags);
}

CScriptRef* JS_NewConstructor(BuiltinRoutine routine, ConstructRoutine construct, int32_t length,
                              ZVObjectBase* prototype, uint32_t prototypeFlags, uint32_t constructorFlags) {
    CScriptRef* c = JS_NewNativeFunction(routine, length, construct != nullptr);
    c->constructRoutine = construct;
    if (prototype) {
        ZVObjectContextScope context(c);
        const RValue p = JS_ObjectValue(prototype);
        JS_StoreCell(c->Slot(0), &p, prototypeFlags);
        ZVObjectContextScope inner(prototype);
        const RValue back = JS_ObjectValue(c);
        prototype->AddValueProperty("constructor", &back, constructorFlags);
    }
    return c;
}

void JS_Unimplemented(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JS_ThrowReferenceErrorText("unimplemented function");
}
