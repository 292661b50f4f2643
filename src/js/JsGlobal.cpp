// The global set-up: prototypes and constructors on the global object, the
// intrinsic built-ins, and the routines installed in the value layer (the
// conversions it asks of objects) and the interpreter (the object-mode
// operators, getters and setters, and the built-in variable accessors).
#include "js/JsGlobal.h"

#include <cstring>
#include <initializer_list>

#include "core/JsNumber.h"
#include "core/ObjectContext.h"
#include "core/ObjectRuntime.h"
#include "core/String.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsIntrinsics.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/Services.h"

JsPrototypes g_JsPrototypes = {};
JsServices g_JsServices = {};

namespace {

const char* const GLOBAL_BUILTIN_NAMES[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load", "background_alpha",
    "background_blend", "background_color", "background_colour", "background_foreground", "background_height",
    "background_hspeed", "background_htiled", "background_index", "background_showcolor", "background_showcolour",
    "background_visible", "background_vspeed", "background_vtiled", "background_width", "background_x",
    "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width", "caption_health",
    "caption_lives", "caption_score", "current_day", "current_hour", "current_minute", "current_month",
    "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite", "debug_mode", "delta_time",
    "display_aa", "error_last", "error_occurred", "event_action", "event_number", "event_object", "event_type", "fps",
    "fps_real", "game_display_name", "game_id", "game_project_name", "game_save_id", "tessarine_version", "health",
    "iap_data", "instance_count", "instance_id", "keyboard_key", "keyboard_lastchar", "keyboard_lastkey",
    "keyboard_string", "lives", "mouse_button", "mouse_lastbutton", "mouse_x", "mouse_y", "os_browser", "os_device",
    "os_type", "os_version", "pointer_invalid", "pointer_null", "program_directory", "room", "room_caption",
    "room_first", "room_height", "room_last", "room_persistent", "room_speed", "room_width", "score", "secure_mode",
    "show_health", "show_lives", "show_score", "temp_directory", "transition_color", "transition_kind",
    "transition_steps", "undefined", "view_angle", "view_current", "view_enabled", "view_hborder", "view_hport",
    "view_hspeed", "view_hview", "view_object", "view_surface_id", "view_camera", "view_vborder", "view_visible",
    "view_vspeed", "view_wport", "view_wview", "view_xport", "view_xview", "view_yport", "view_yview",
};

// ---------------------------------------------------------------- value-layer hooks
bool HookIsFunctionObject(ZVObjectBase* o) { return JS_IsFunctionObject(o); }
int HookToPrimitive(RValue* out, const RValue* v, int hint) { return F_JS_ToPrimitive(out, v, hint); }
bool HookIsCallable(const RValue* v) { return Value_Kind(v) == VALUE_OBJECT && JS_IsCallable(v); }
int HookCall(ZVObjectBase* self, RValue* result, const RValue* f, int argc, RValue* args) {
    RValue ignored = Value_Undefined();
    const int32_t status = JS_Call(self, result ? result : &ignored, f, argc, args);
    Value_Release(&ignored);
    return status;
}
int32_t* HookVisitMark(ZVObjectBase* o) { return &o->visitMark; }

const ObjectRuntimeHooks RUNTIME_HOOKS = {HookIsFunctionObject, HookToPrimitive, JS_Get, HookIsCallable, HookCall,
                                          HookVisitMark};

// ---------------------------------------------------------------- interpreter operations
int OpToPrimitive(RValue* out, const RValue* v) { return F_JS_ToPrimitive(out, v, 0); }
int OpToString(RValue* out, const RValue* v) {
    RValue made = JS_Unset();
    const int status = F_JS_ToString(&made, v);
    if (status == 0) {
        Value_Release(out);
        *out = made;
    }
    return status;
}
int OpToObject(RValue* out, const RValue* v) { return F_JS_ToObject(out, v); }

void CallGetter(ZVObjectBase* owner, RValue* out, RValue* accessor) { JS_CallGetter(owner, out, accessor); }
void CallSetter(ZVObjectBase* owner, RValue* value, RValue* accessor) { JS_CallSetter(owner, value, accessor); }

ZVObjectBase* MakeInstanceAccessor(int32_t variable) {
    const BuiltinVariable* v = Builtin_GetVariable(variable);
    if (!v || JS_IsGlobalBuiltinVariable(v->name)) return nullptr;
    return JS_NewBuiltinAccessor(v->getter, v->canSet ? v->setter : nullptr);
}

void ClearRootPrototypes() { g_JsPrototypes = JsPrototypes{}; }

// ---------------------------------------------------------------- set-up helpers
ZVObjectBase* NewPrototype(const char* className, ZVObjectBase* prototype) {
    RValue holder;
    return JS_NewObjectOf(&holder, prototype, className);
}

void AddMethod(ZVObjectBase* on, const char* name, BuiltinRoutine routine, int32_t length, uint32_t flags = 6) {
    const RValue f = JS_ObjectValue(JS_NewNativeFunction(routine, length, false));
    ZVObjectContextScope context(on);
    on->AddValueProperty(name, &f, flags);
}

CScriptRef* AddConstructor(const char* name, BuiltinRoutine routine, ConstructRoutine construct, ZVObjectBase* prototype,
                           int32_t length) {
    CScriptRef* c = JS_NewNativeFunction(routine, length, construct != nullptr);
    c->constructRoutine = construct;
    if (prototype) {
        ZVObjectContextScope context(c);
        const RValue p = JS_ObjectValue(prototype);
        JS_StoreCell(c->Slot(0), &p, 0);
        ZVObjectContextScope inner(prototype);
        const RValue back = JS_ObjectValue(c);
        prototype->AddValueProperty("constructor", &back, 6);
    }
    const RValue v = JS_ObjectValue(c);
    ZVObjectContextScope context(g_GlobalObject);
    g_GlobalObject->AddValueProperty(name, &v, 6);
    return c;
}

template <BuiltinRoutine R>
void ConstructWith(RValue* result, CScriptRef*, CInstance* other, int32_t argc, RValue* args) {
    R(result, nullptr, other, argc, args);
}

void F_JS_ObjectConstructor(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (argc > 0 && Value_Kind(&args[0]) != VALUE_UNDEFINED && Value_Kind(&args[0]) != VALUE_NULL) {
        F_JS_ToObjectRoutine(result, self, other, argc, args);
        return;
    }
    JS_NewObject(result);
}

void F_JS_ArrayConstructor(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, argc > 0 ? argc : 1);
    for (int32_t i = 0; i < argc; ++i) JS_Array_Push(a, &args[i]);
    Value_Release(result);
    *result = made;
}

void F_JS_ArrayPush(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* a = JS_This(self);
    for (int32_t i = 0; i < argc; ++i) JS_Array_Push(a, &args[i]);
    ZVObjectBase* e = JS_ElementsOf(a);
    Value_Release(result);
    *result = Value_Real(e ? e->slotCount : 0);
}

void F_JS_BooleanValueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    RValue v = JS_Unset();
    if (o) JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    Value_Release(result);
    *result = Value_Kind(&v) == VALUE_BOOL ? v : JS_Bool(false);
}

void F_JS_BooleanToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    RValue b = Value_Undefined();
    F_JS_BooleanValueOf(&b, self, other, argc, args);
    Value_SetString(result, b.real != 0 ? "true" : "false");
}

void F_JS_PrimitiveValueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    RValue v = JS_Unset();
    if (o) JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    Value_Release(result);
    if (JS_IsUnset(&v)) *result = Value_Undefined();
    else Value_Copy(result, &v);
}

void AddErrorKind(ZVObjectBase** prototype, const char* name, BuiltinRoutine routine, ConstructRoutine construct) {
    *prototype = NewPrototype("[[Error]]", name[0] == 'E' && !std::strcmp(name, "Error") ? g_JsPrototypes.object
                                                                                       : g_JsPrototypes.error);
    ZVObjectBase* p = *prototype;
    p->AddStringProperty("name", name, 6);
    p->AddStringProperty("message", "", 6);
    AddMethod(p, "toString", F_JS_ErrorToString, 0);
    AddConstructor(name, routine, construct, p, 1);
}

struct Intrinsic {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;
};

const Intrinsic INTRINSICS[] = {
    {"@@NewObject@@", F_JS_NewObject, -1},
    {"@@NewProperty@@", F_JS_NewProperty, 2},
    {"@@delete@@", F_JS_Delete, 1},
    {"@@ForInIterator@@", F_JS_ForInIterator, 1},
    {"@@ForInIteratorGetNext@@", F_JS_ForInIteratorGetNext, 1},
    {"@@ForInIteratorDelete@@", F_JS_ForInIteratorDelete, 1},
    {"@@typeof@@", F_JS_TypeOf, 1},
    {"@@script_ref@@", F_JS_ScriptRef, 1},
    {"@@new@@", F_JS_New, -1},
    {"@@instanceof@@", F_JS_InstanceOf, 2},
    {"@@try_hook@@", F_JS_TryHook, 2},
    {"@@try_unhook@@", F_JS_TryUnhook, 0},
    {"@@throw@@", F_JS_Throw, 1},
    {"@@finish_catch@@", F_JS_FinishCatch, 0},
    {"@@finish_finally@@", F_JS_FinishFinally, 0},
    {"@@This@@", F_JS_This, 0},
    {"@@Null@@", F_JS_Null, 0},
    {"@@Other@@", F_JS_Other, 0},
    {"@@GlobalScope@@", F_JS_GlobalScope, 0},
    {"@@NewTSLArray@@", F_JS_NewTSLArray, 0},
    {"$PRINT", F_JS_Print, 1},
    {"$FAIL", F_JS_Fail, 1},
    {"$ERROR", F_JS_Fail, 1},
    {"ERROR", F_JS_Fail, 1},
    {"testFailed", F_JS_Fail, 1},
};

}  // namespace

bool JS_IsGlobalBuiltinVariable(const char* name) {
    for (const char* entry : GLOBAL_BUILTIN_NAMES)
        if (!std::strcmp(entry, name)) return true;
    return false;
}

namespace {

// The prototypes are held here as well as by the constructors (and Number
// and String have no constructor yet), and the exception in flight by the
// exception state only.
void MarkRoots() {
    const JsPrototypes& p = g_JsPrototypes;
    for (ZVObjectBase* o : {p.object, static_cast<ZVObjectBase*>(p.function), p.array, p.boolean, p.number, p.string,
                            p.date, p.error, p.evalError, p.rangeError, p.referenceError, p.syntaxError, p.typeError,
                            p.uriError, static_cast<ZVObjectBase*>(p.arrayConstructor), p.builtinVariables})
        ZVObject_MarkObject(o);
    ZVObject_MarkValue(&g_JsException.pendingException);
    ZVObject_MarkValue(&g_ScriptException.value);
}

}  // namespace

void JS_Install() {
    // Once per built-in table (a table cleared and filled again gets them
    // again).
    int32_t id = -1;
    if (!Builtin_FindFunction(INTRINSICS[0].name, &id))
        for (const Intrinsic& i : INTRINSICS) Builtin_AddFunction(i.name, i.routine, i.argumentCount, 1);
    ObjectRuntime_SetHooks(&RUNTIME_HOOKS);
    g_ObjectModeOps.toPrimitive = OpToPrimitive;
    g_ObjectModeOps.toString = OpToString;
    g_ObjectModeOps.toBoolean = JS_ToBooleanValue;
    g_ObjectModeOps.strictEquals = JS_StrictEqualsValue;
    g_ObjectModeOps.toObject = OpToObject;
    g_ObjectModeOps.throwTypeError = JS_ThrowTypeErrorText;
    g_ObjectModeOps.throwReferenceError = JS_ThrowReferenceErrorText;
    g_ScriptException.levelEnded = JS_HandlerLevelEnded;
    g_ScriptServices.callGetter = CallGetter;
    g_ScriptServices.callSetter = CallSetter;
    g_ScriptServices.makeNativeAccessor = MakeInstanceAccessor;
    g_ScriptServices.clearRootPrototypes = ClearRootPrototypes;
    g_ScriptServices.markRoots = MarkRoots;
}

void JS_InitGlobalObject() {
    if (!g_GlobalObject) return;
    JS_Install();
    ZVObjectContextScope context(g_GlobalObject);
    JsPrototypes& p = g_JsPrototypes;
    p.object = NewPrototype("[[Object]]", nullptr);
    AddMethod(p.object, "toString", F_JS_ObjectToString, 0);
    AddMethod(p.object, "valueOf", F_JS_ObjectValueOf, 0);
    AddMethod(p.object, "isPrototypeOf", F_JS_ObjectIsPrototypeOf, 0);
    {
        RValue holder;
        p.function = Value_SetNewScriptRef(&holder);
        p.function->prototype = p.object;
        p.function->className = "[[Function]]";
        JS_SetOrdinaryHooks(p.function);
        p.function->nativeRoutine = F_JS_FunctionPrototype;
        p.function->hasInstanceRoutine = JS_OrdinaryHasInstance;
        AddMethod(p.function, "bind", F_JS_FunctionBind, 1);
        AddMethod(p.function, "call", F_JS_FunctionCall, 1);
        AddMethod(p.function, "apply", F_JS_FunctionApply, 2);
    }
    AddConstructor("Object", F_JS_ObjectConstructor, ConstructWith<F_JS_ObjectConstructor>, p.object, 1);
    AddConstructor("Function", F_JS_Function, ConstructWith<F_JS_Function>, p.function, 1);
    p.boolean = NewPrototype("Boolean", p.object);
    p.boolean->AddBoolProperty("[[PrimitiveValue]]", false, 0);
    AddMethod(p.boolean, "toString", F_JS_BooleanToString, 0);
    AddMethod(p.boolean, "valueOf", F_JS_BooleanValueOf, 0);
    AddConstructor("Boolean", F_JS_Boolean, ConstructWith<F_JS_BooleanConstruct>, p.boolean, 1);
    p.number = NewPrototype("Number", p.object);
    p.number->AddRealProperty("[[PrimitiveValue]]", 0, 0);
    AddMethod(p.number, "toString", F_JS_NumberToString, 1);
    AddMethod(p.number, "valueOf", F_JS_PrimitiveValueOf, 0);
    p.string = NewPrototype("String", p.object);
    AddMethod(p.string, "toString", F_JS_PrimitiveValueOf, 0);
    AddMethod(p.string, "valueOf", F_JS_PrimitiveValueOf, 0);
    p.array = NewPrototype("[[Array]]", p.object);
    AddMethod(p.array, "indexOf", F_JS_ArrayIndexOf, 1);
    AddMethod(p.array, "lastIndexOf", F_JS_ArrayLastIndexOf, 1);
    AddMethod(p.array, "unshift", F_JS_ArrayUnshift, 1);
    AddMethod(p.array, "push", F_JS_ArrayPush, 1);
    AddMethod(p.array, "toString", F_JS_ArrayToString, 0);
    p.arrayConstructor = AddConstructor("Array", F_JS_ArrayConstructor, ConstructWith<F_JS_ArrayConstructor>, p.array, 1);
    AddMethod(p.arrayConstructor, "isArray", F_JS_ArrayIsArray, 0, 0);
    AddErrorKind(&p.error, "Error", F_JS_Error, ConstructWith<F_JS_Error>);
    AddErrorKind(&p.evalError, "EvalError", F_JS_EvalError, ConstructWith<F_JS_EvalError>);
    AddErrorKind(&p.rangeError, "RangeError", F_JS_RangeError, ConstructWith<F_JS_RangeError>);
    AddErrorKind(&p.referenceError, "ReferenceError", F_JS_ReferenceError, ConstructWith<F_JS_ReferenceError>);
    AddErrorKind(&p.syntaxError, "SyntaxError", F_JS_SyntaxError, ConstructWith<F_JS_SyntaxError>);
    AddErrorKind(&p.typeError, "TypeError", F_JS_TypeError, ConstructWith<F_JS_TypeError>);
    AddErrorKind(&p.uriError, "URIError", F_JS_URIError, ConstructWith<F_JS_URIError>);
    {
        RValue holder;
        ZVObjectBase* math = JS_NewObject(&holder);
        AddMethod(math, "random", F_JS_MathRandom, 0, 0);
        g_GlobalObject->AddValueProperty("Math", &holder, 6);
    }
    // Built-in variables of the global scope, as accessors on "ts".
    {
        RValue holder;
        p.builtinVariables = JS_NewObject(&holder);
        for (int32_t i = 0; i < Builtin_VariableCount(); ++i) {
            const BuiltinVariable* v = Builtin_GetVariable(i);
            if (!v || !JS_IsGlobalBuiltinVariable(v->name)) continue;
            const RValue a = JS_ObjectValue(JS_NewBuiltinAccessor(v->getter, v->canSet ? v->setter : nullptr));
            ZVObjectContextScope inner(p.builtinVariables);
            p.builtinVariables->AddValueProperty(v->name, &a, 1);
        }
        g_GlobalObject->AddValueProperty("ts", &holder, 1);
    }
    JS_InitDate();
    g_ScriptServices.globalObject = nullptr;
}

void JS_ShutdownGlobalObject() {
    JS_ResetFunctionCaches();
    JS_ResetExceptionState();
    g_JsPrototypes = JsPrototypes{};
    // The value layer and the interpreter answer as without the runtime
    // again (a game loaded next may not ask for it).
    ObjectRuntime_SetHooks(nullptr);
    g_ObjectModeOps = ObjectModeOps{};
    g_ScriptException.levelEnded = nullptr;
    g_ScriptServices.callGetter = nullptr;
    g_ScriptServices.callSetter = nullptr;
    g_ScriptServices.makeNativeAccessor = nullptr;
    g_ScriptServices.clearRootPrototypes = nullptr;
    g_ScriptServices.markRoots = nullptr;
}

void JS_CreateResourceObject(const JsResourceKind* kinds, int32_t kindCount) {
    if (!g_GlobalObject) return;
    RValue holder;
    ZVObjectBase* o = JS_NewObject(&holder);
    ZVObjectContextScope context(o);
    for (int32_t k = 0; k < kindCount; ++k) {
        const JsResourceKind& kind = kinds[k];
        for (int32_t i = 0; i < kind.count(); ++i) {
            if (!kind.exists(i)) continue;
            const char* name = kind.name(i);
            if (!name || !*name) continue;
            const RValue index = Value_Real(i);
            o->AddValueProperty(name, &index, PROPERTY_ENUMERABLE);
        }
    }
    ZVObjectContextScope global(g_GlobalObject);
    g_GlobalObject->AddValueProperty("resource", &holder, PROPERTY_ENUMERABLE);
}
