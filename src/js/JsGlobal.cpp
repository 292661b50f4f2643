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
#include "js/JsBuiltins.h"
#include "js/JsCompare.h"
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
                            p.date, p.regexp, p.error, p.evalError, p.rangeError, p.referenceError, p.syntaxError, p.typeError,
                            p.uriError, static_cast<ZVObjectBase*>(p.arrayConstructor),
                            static_cast<ZVObjectBase*>(p.objectConstructor), p.arrayLength, p.builtinVariables})
        ZVObject_MarkObject(o);
    ZVObject_MarkValue(&g_JsException.pendingException);
    ZVObject_MarkValue(&g_ScriptException.value);
}

}  // namespace

void JS_Install() {
    JS_Operators_Register();
    ObjectRuntime_SetHooks(&RUNTIME_HOOKS);
    g_ObjectModeOps.toPrimitive = OpToPrimitive;
    g_ObjectModeOps.toString = OpToString;
    g_ObjectModeOps.toBoolean = JS_ToBooleanValue;
    g_ObjectModeOps.relational = JS_RelationalComparison;
    g_ObjectModeOps.equality = JS_EqualityComparison;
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
    JS_Builtins_Init();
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
    g_ScriptServices.globalObject = nullptr;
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
