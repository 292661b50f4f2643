// Error objects, the throw routines, and the exception state.
//
// A throw stores the value as the pending exception, sets the in-flight
// flag and searches for a handler: the try statements of the running calls
// keep handler records (catch and finally offsets); a handler found moves
// its frame's program counter and hands the interpreter the frame and the
// stack position to resume at (g_ScriptException). With none anywhere the
// value's text is reported as a runtime error.
#include "js/JsError.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/ObjectContext.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/InterpreterInternal.h"
#include "vm/ObjectMode.h"

JsExceptionState g_JsException = {{{0}, 0, VALUE_UNDEFINED}, false};

bool JS_Unwinding() { return g_ScriptException.pending; }

void JS_ErrorConstruct(const char* name, ZVObjectBase* prototype, RValue* result, int32_t argc, RValue* args) {
    const char* message = argc > 0 ? Value_GetArgString(args, 0) : "";
    if (!message) message = "";
    RValue made;
    ZVObjectBase* o = JS_NewObjectOf(&made, prototype, "Error");
    ZVObjectContextScope context(o);
    o->AddStringProperty("message", message, 0);
    o->AddStringProperty("name", name, 0);
    o->AddStringProperty("callstack", "", 0);
    JS_SetConstructorSlot(o);
    Value_Release(result);
    *result = made;
}

#define JS_ERROR_ROUTINE(Routine, Name, Field)                                          \
    void Routine(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) { \
        JS_ErrorConstruct(Name, g_JsPrototypes.Field, result, argc, args);             \
    }
JS_ERROR_ROUTINE(F_JS_Error, "Error", error)
JS_ERROR_ROUTINE(F_JS_EvalError, "EvalError", evalError)
JS_ERROR_ROUTINE(F_JS_RangeError, "RangeError", rangeError)
JS_ERROR_ROUTINE(F_JS_ReferenceError, "ReferenceError", referenceError)
JS_ERROR_ROUTINE(F_JS_SyntaxError, "SyntaxError", syntaxError)
JS_ERROR_ROUTINE(F_JS_TypeError, "TypeError", typeError)
JS_ERROR_ROUTINE(F_JS_URIError, "URIError", uriError)
#undef JS_ERROR_ROUTINE

namespace {

void ThrowError(const char* name, ZVObjectBase* prototype, const char* text) {
    RValue message;
    Value_MakeString(&message, text ? text : "");
    RValue error = Value_Undefined();
    JS_ErrorConstruct(name, prototype, &error, 1, &message);
    JS_ThrowValue(&error);
    Value_Release(&error);
    Value_Release(&message);
}

}  // namespace

void JS_Error_prototype_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    if (!o || !o->className || std::strcmp(o->className, "Error") != 0) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    std::string parts[2];
    const char* names[2] = {"name", "message"};
    for (int i = 0; i < 2; ++i) {
        RValue v = JS_Unset();
        JS_Get(o, &v, names[i]);
        if (JS_IsUnset(&v)) v = Value_Undefined();
        RValue text = Value_Undefined();
        if (F_JS_ToString(&text, &v) != 0) text = Value_Undefined();
        const char* t = Value_GetArgString(&text, 0);
        parts[i] = t ? t : "";
        Value_Release(&text);
    }
    std::string text = parts[1].empty() ? parts[0] : parts[0].empty() ? parts[1] : parts[0] + ": " + parts[1];
    Value_SetString(result, text.c_str());
}

CScriptRef* JS_Error_MakeType(const char* name, BuiltinRoutine routine, ZVObjectBase** prototype,
                              ZVObjectBase* parent) {
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, parent, "[[Error]]");
    *prototype = p;
    p->AddStringProperty("name", name, 6);
    p->AddStringProperty("message", "", 6);
    JS_AddMethod(p, "toString", JS_Error_prototype_toString, 0, 6);
    CScriptRef* c = JS_NewNativeFunction(routine, 0, false);
    c->constructRoutine = [](RValue* result, CScriptRef* f, CInstance* other, int32_t argc, RValue* args) {
        f->nativeRoutine(result, nullptr, other, argc, args);
    };
    const RValue back = JS_ObjectValue(c);
    JS_AddProperty(p, "constructor", &back, 0);
    ZVObjectContextScope context(c);
    const RValue slot = JS_ObjectValue(p);
    JS_StoreCell(c->Slot(0), &slot, 6);
    return c;
}

void JS_Error_Init() {
    JsPrototypes& p = g_JsPrototypes;
    const struct {
        const char* name;
        BuiltinRoutine routine;
        ZVObjectBase** prototype;
    } TYPES[] = {
        {"Error", F_JS_Error, &p.error},
        {"EvalError", F_JS_EvalError, &p.evalError},
        {"RangeError", F_JS_RangeError, &p.rangeError},
        {"ReferenceError", F_JS_ReferenceError, &p.referenceError},
        {"SyntaxError", F_JS_SyntaxError, &p.syntaxError},
        {"TypeError", F_JS_TypeError, &p.typeError},
        {"URIError", F_JS_URIError, &p.uriError},
    };
    // Error first: the others take its prototype as their parent.
    CScriptRef* constructors[7];
    for (int i = 0; i < 7; ++i)
        constructors[i] = JS_Error_MakeType(TYPES[i].name, TYPES[i].routine, TYPES[i].prototype, i == 0 ? p.object : p.error);
    for (int i = 0; i < 7; ++i) {
        const RValue v = JS_ObjectValue(constructors[i]);
        JS_AddProperty(g_GlobalObject, TYPES[i].name, &v, 0);
    }
}

void JS_ThrowTypeErrorText(const char* text) { ThrowError("TypeError", g_JsPrototypes.typeError, text); }
void JS_ThrowSyntaxError(const char* text) { ThrowError("SyntaxError", g_JsPrototypes.syntaxError, text); }
void JS_ThrowRangeError(const char* text) { ThrowError("RangeError", g_JsPrototypes.rangeError, text); }
void JS_ThrowReferenceErrorText(const char* text) { ThrowError("ReferenceError", g_JsPrototypes.referenceError, text); }

// ---------------------------------------------------------------- handlers
namespace {

struct HandlerRecord {
    int32_t catchOffset;
    int32_t finallyOffset;
};

// The try statements entered by one call level of one interpreter frame,
// innermost last, with the code they belong to. The interpreter says when a
// level ends (a return, the run's end), so a level here is always live.
struct HandlerLevel {
    VMFrame* frame;
    int32_t depth;
    VMBuffer* buffer;
    std::vector<HandlerRecord> records;
};
std::vector<HandlerLevel> s_Levels;

HandlerLevel* CurrentLevel(VMFrame* f, bool create) {
    for (HandlerLevel& l : s_Levels)
        if (l.frame == f && l.depth == f->callDepth) return &l;
    if (!create) return nullptr;
    s_Levels.push_back(HandlerLevel{f, f->callDepth, f->buffer, {}});
    return &s_Levels.back();
}

// The innermost level of a frame with a try statement entered, or null.
HandlerLevel* InnermostTry(const VMFrame* f) {
    HandlerLevel* best = nullptr;
    for (HandlerLevel& l : s_Levels)
        if (l.frame == f && !l.records.empty() && l.depth <= f->callDepth && (!best || l.depth > best->depth)) best = &l;
    return best;
}

// A handler may only resume at code that the verifier proved to start with
// the thrown value alone on the level's stack.
bool VerifiedTarget(const VMBuffer* b, int32_t target) {
    if (!b || !b->shapes || !b->wordIndexTable || target < 0 || target >= b->size || (target & 3)) return false;
    const int32_t index = b->wordIndexTable[target / 4];
    if (index < 0 || index >= static_cast<int32_t>(b->shapes->before.size())) return false;
    const int32_t node = b->shapes->before[static_cast<size_t>(index)];
    return node > 0 && b->shapes->parent[static_cast<size_t>(node)] == 0 &&
           b->shapes->type[static_cast<size_t>(node)] == VM_TYPE_VALUE;
}

void ReportUnhandled() {
    g_ScriptException.pending = false;
    RValue text = JS_Unset();
    if (F_JS_ToString(&text, &g_JsException.pendingException) != 0 || Value_Kind(&text) != VALUE_STRING) {
        Value_Release(&text);
        return;
    }
    const char* callstack = "NO CALLSTACK";
    if (ZVObjectBase* o = JS_ObjectOf(&g_JsException.pendingException)) {
        RValue cs = JS_Unset();
        JS_GetProperty(o, &cs, "callstack");
        if (Value_Kind(&cs) == VALUE_STRING) callstack = JS_TextOf(&cs);
    }
    Error_Runtime("Unable to find a handler for exception %s\n%s\n", JS_TextOf(&text), callstack);
    Value_Release(&text);
}

}  // namespace

void F_JS_TryHook(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    VMFrame* f = Code_CurrentFrame();
    if (!f || argc < 2) return;
    CurrentLevel(f, true)->records.push_back(HandlerRecord{Value_GetArgInt32(args, 0), Value_GetArgInt32(args, 1)});
}

void F_JS_TryUnhook(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    VMFrame* f = Code_CurrentFrame();
    if (!f) return;
    HandlerLevel* l = CurrentLevel(f, false);
    if (l && !l->records.empty()) l->records.pop_back();
}

void JS_HandlerLevelEnded(VMFrame* frame, int32_t depth) {
    std::erase_if(s_Levels, [&](const HandlerLevel& l) { return l.frame == frame && l.depth >= depth; });
    // A frame that ends before it could take the exception it was chosen
    // for (an error ended it) leaves nothing travelling.
    if (depth == 0 && g_ScriptException.pending && g_ScriptException.catchFrame == frame) {
        g_ScriptException.pending = false;
        g_ScriptException.catchFrame = nullptr;
        Value_Release(&g_ScriptException.value);
        g_ScriptException.value = Value_Undefined();
    }
}

void JS_ThrowValue(const RValue* value) {
    Value_Release(&g_JsException.pendingException);
    Value_Copy(&g_JsException.pendingException, value);
    g_JsException.exceptionInFlight = true;
    JS_FindExceptionHandler();
}

void F_JS_Throw(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue undefined = Value_Undefined();
    JS_ThrowValue(argc > 0 ? &args[0] : &undefined);
}

void JS_FindExceptionHandler() {
    for (VMFrame* f = Code_CurrentFrame(); f; f = f->outer) {
        const HandlerLevel* l = InnermostTry(f);
        if (!l) continue;
        const HandlerRecord& h = l->records.back();
        const int32_t target = h.catchOffset != -1 ? h.catchOffset : h.finallyOffset;
        if (target == -1) continue;
        if (!VerifiedTarget(l->buffer, target)) {
            Error_RuntimeVM(f, "Exception handler at %d was not verified", target);
            return;
        }
        Value_Release(&g_ScriptException.value);
        Value_Copy(&g_ScriptException.value, &g_JsException.pendingException);
        g_ScriptException.catchFrame = f;
        g_ScriptException.catchDepth = l->depth;
        g_ScriptException.catchTarget = target;
        g_ScriptException.pending = true;
        return;
    }
    ReportUnhandled();
}

void F_JS_FinishCatch(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_JsException.exceptionInFlight = false;
    g_ScriptException.catchFrame = nullptr;
}

void F_JS_FinishFinally(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    if (!g_JsException.exceptionInFlight) return;
    JS_FindExceptionHandler();
    Value_Release(result);
    Value_Copy(result, &g_JsException.pendingException);
}

void JS_ResetExceptionState() {
    s_Levels.clear();
    Value_Release(&g_JsException.pendingException);
    g_JsException.pendingException = Value_Undefined();
    g_JsException.exceptionInFlight = false;
    g_ScriptException.pending = false;
    g_ScriptException.catchFrame = nullptr;
    Value_Release(&g_ScriptException.value);
    g_ScriptException.value = Value_Undefined();
}
