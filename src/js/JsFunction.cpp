// Function objects and their calls: script functions run their code through
// the interpreter with a fresh locals object (kept when the code's closures
// capture it); native functions are runtime routines; built-in accessor
// functions carry a built-in variable's getter or setter. Getters and
// setters of accessor properties run here too.
#include "js/JsFunction.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/JsNumber.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/ValueArgs.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/Code.h"
#include "vm/Interpreter.h"
#include "vm/Profiler.h"
#include "vm/VariableNames.h"

namespace {

int32_t s_LengthSlot = -1;
int32_t s_CallDepth = 0;

// Runtime calls nested too deep throw instead of overflowing the native
// stack (a getter that reads its own property, a toString that converts
// itself).
struct CallDepthGuard {
    bool ok;
    CallDepthGuard() : ok(s_CallDepth < JS_CALL_DEPTH_LIMIT) {
        if (ok) ++s_CallDepth;
        else JS_ThrowRangeError("Maximum call stack size exceeded");
    }
    ~CallDepthGuard() {
        if (ok) --s_CallDepth;
    }
};

int32_t LocalSlotCount() { return g_InterpreterServices.localSlotCount ? g_InterpreterServices.localSlotCount() : 0; }

ZVObjectBase* MakeLocals(CScriptRef* f) {
    ZVObjectBase* locals = ZVObject_CreateLocals(LocalSlotCount());
    if (f->scope.kind == VALUE_OBJECT) locals->outerScope = f->scope.obj;
    return locals;
}

// Runs a script function's code; `keepMask` says which code flags keep the
// locals object alive after the call.
void RunScript(CScriptRef* f, ZVObjectBase* self, RValue* result, int32_t argc, RValue* args, int32_t keepMask) {
    CCode* code = f->code;
    ZVObjectBase* locals = MakeLocals(f);
    RValue arguments = Value_Undefined();
    if (code->codeFlags & 1) JS_CreateArgumentsObject(&arguments, f, argc, args);
    if (g_ProfilerActive) Profiler_Enter(PROFILER_CODE, code->codeIndex);
    Code_ExecuteVM(code, JS_AsInstance(self), JS_AsInstance(self), result, locals, argc, args, argc,
                   JS_ObjectOf(&arguments));
    if (g_ProfilerActive) Profiler_Leave();
    if (!(code->codeFlags & keepMask)) ZVObject_Dispose(locals);
}

void CallBuiltinAccessor(CScriptRef* f, ZVObjectBase* self, RValue* value) {
    RValue* cell = f->FindProperty("[[Call_Cpp_Builtin]]");
    if (!cell || cell->kind != VALUE_PTR || !cell->ptr) return;
    ZVObjectContextScope context(self);
    reinterpret_cast<BuiltinAccessorRoutine>(cell->ptr)(JS_AsInstance(self), 0, value);
}

CScriptRef* AccessorFunction(const RValue* accessor, int32_t slot, bool* present) {
    ZVObjectBase* a = JS_AccessorOf(accessor);
    *present = false;
    if (!a) return nullptr;
    const RValue* cell = a->Slot(slot);
    if (cell->kind == VALUE_UNSET) return nullptr;
    *present = true;
    return Value_Kind(cell) == VALUE_ACCESSOR ? static_cast<CScriptRef*>(cell->ptr) : nullptr;
}

}  // namespace

void JS_ResetFunctionCaches() { s_LengthSlot = -1; }

CScriptRef* JS_NewNativeFunction(BuiltinRoutine routine, int32_t length, bool constructible) {
    RValue holder;
    CScriptRef* f = Value_SetNewScriptRef(&holder);
    if (f->slotCount < 2) f->slotCount = 2;
    f->prototype = g_JsPrototypes.function;
    f->flags |= OBJECT_FLAG_EXTENSIBLE;
    f->className = "Function";
    JS_SetOrdinaryHooks(f);
    f->nativeRoutine = routine;
    f->hasInstanceRoutine = JS_OrdinaryHasInstance;
    f->constructRoutine = constructible ? JS_ConstructPlainObject : nullptr;
    f->AddRealProperty("length", length, 0);
    return f;
}

ZVObjectBase* JS_NewNativeAccessor(BuiltinRoutine getter, BuiltinRoutine setter) {
    ZVObjectBase* a = JS_NewAccessorObject();
    ZVObjectContextScope context(a);
    BuiltinRoutine routines[2] = {getter, setter};
    for (int32_t s = 0; s < 2; ++s) {
        RValue* cell = a->Slot(s);
        cell->ptr = JS_NewNativeFunction(routines[s], 0, false);
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    }
    return a;
}

CScriptRef* JS_NewBuiltinAccessorFunction(BuiltinAccessorRoutine routine, int32_t length) {
    RValue holder;
    CScriptRef* f = Value_SetNewScriptRef(&holder);
    f->AddPtrProperty("[[Call_Cpp_Builtin]]", reinterpret_cast<void*>(routine), 0);
    f->hasInstanceRoutine = JS_OrdinaryHasInstance;
    f->constructRoutine = JS_ConstructPlainObject;
    f->AddRealProperty("length", length, 0);
    return f;
}

ZVObjectBase* JS_NewBuiltinAccessor(BuiltinAccessorRoutine getter, BuiltinAccessorRoutine setter) {
    ZVObjectBase* a = JS_NewAccessorObject();
    ZVObjectContextScope context(a);
    if (getter) {
        RValue* cell = a->Slot(0);
        cell->ptr = JS_NewBuiltinAccessorFunction(getter, 0);
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    }
    if (setter) {
        RValue* cell = a->Slot(1);
        cell->ptr = JS_NewBuiltinAccessorFunction(setter, 1);
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    }
    return a;
}

void JS_Get(ZVObjectBase* o, RValue* result, const char* name) {
    JS_GetProperty(o, result, name);
    const uint32_t k = result->kind;
    if (k == VALUE_UNDEFINED || k == VALUE_UNSET) return;
    ZVObjectBase* a = JS_AccessorOf(result);
    if (!a) return;
    const uint32_t getterKind = a->Slot(0)->kind;
    if (getterKind == VALUE_UNDEFINED || getterKind == VALUE_UNSET) {
        *result = Value_Undefined();
        return;
    }
    RValue temp = Value_Undefined();
    const RValue accessor = *result;
    JS_CallGetter(o, &temp, &accessor);
    *result = temp;
}

void JS_CallGetter(ZVObjectBase* self, RValue* result, const RValue* accessor) {
    bool present;
    CScriptRef* f = AccessorFunction(accessor, 0, &present);
    if (!JS_AccessorOf(accessor)) return;
    if (!present) {
        result->kind = VALUE_UNDEFINED;
        return;
    }
    if (!f) return;
    CallDepthGuard depth;
    if (!depth.ok) return;
    if (f->code) {
        ZVObjectContextScope context(self);
        RunScript(f, self, result, 0, nullptr, 2);
    } else if (f->nativeRoutine) {
        ZVObjectContextScope context(self);
        f->nativeRoutine(result, JS_AsInstance(self), JS_AsInstance(self), 0, nullptr);
    } else {
        CallBuiltinAccessor(f, self, result);
    }
}

void JS_CallSetter(ZVObjectBase* self, RValue* value, const RValue* accessor) {
    RValue local = Value_Undefined();
    bool present;
    CScriptRef* f = AccessorFunction(accessor, 1, &present);
    if (!present || !f) return;
    CallDepthGuard depth;
    if (!depth.ok) return;
    if (f->code) {
        ZVObjectContextScope context(self);
        RunScript(f, self, &local, 1, value, 2);
    } else if (f->nativeRoutine) {
        ZVObjectContextScope context(self);
        f->nativeRoutine(&local, JS_AsInstance(self), JS_AsInstance(self), 1, value);
    } else {
        CallBuiltinAccessor(f, self, value);
    }
    Value_Release(&local);
}

namespace {

// A function's call once its this is chosen and its arguments are complete.
int32_t Invoke(ZVObjectBase* self, RValue* result, CScriptRef* f, int32_t argc, RValue* args) {
    CallDepthGuard depth;
    if (!depth.ok) return 2;
    if (f->code) {
        if (s_LengthSlot < 0) s_LengthSlot = Variable_FindSlot(f, "length");
        const RValue* lengthCell = s_LengthSlot >= 0 ? f->FindMapSlot(s_LengthSlot) : nullptr;
        const double declared = lengthCell && lengthCell->kind == VALUE_REAL ? lengthCell->real : 0;
        RValue* padded = nullptr;
        int32_t n = argc;
        if (declared > argc && std::trunc(declared) > argc && declared < 65536) {
            n = static_cast<int32_t>(declared);
            padded = static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * static_cast<size_t>(n), true));
            if (argc > 0) std::memcpy(padded, args, sizeof(RValue) * static_cast<size_t>(argc));
            for (int32_t i = argc; i < n; ++i) padded[i] = Value_Undefined();
        }
        RunScript(f, self, result, n, padded ? padded : args, 3);
        if (padded) Memory_Free(padded);
    } else if (f->nativeRoutine) {
        ZVObjectContextScope context(self);
        f->nativeRoutine(result, JS_AsInstance(self), JS_AsInstance(self), argc, args);
    }
    return JS_Unwinding() ? 2 : 0;
}

}  // namespace

int32_t JS_CallFunction(ZVObjectBase* self, RValue* result, CScriptRef* f, int32_t argc, RValue* args) {
    if (f->boundThis.kind == VALUE_OBJECT) {
        self = f->boundThis.obj;
        // A bound function's own arguments follow those bound to it, whoever
        // calls it (a native caller as much as the interpreter).
        const RValue* list = f->FindProperty("[[BoundArgs]]");
        ZVObjectBase* bound = list ? JS_ElementsOf(JS_ObjectOf(list)) : nullptr;
        if (bound && bound->slotCount > 0) {
            const int32_t k = bound->slotCount;
            std::vector<RValue> joined(static_cast<size_t>(k + argc));
            for (int32_t i = 0; i < k; ++i) joined[static_cast<size_t>(i)] = JS_IsUnset(&bound->slots[i]) ? Value_Undefined() : bound->slots[i];
            for (int32_t i = 0; i < argc; ++i) joined[static_cast<size_t>(k + i)] = args[i];
            // The joined list is a view: the values stay owned by their holders.
            return Invoke(self, result, f, k + argc, joined.data());
        }
    }
    return Invoke(self, result, f, argc, args);
}

int32_t JS_Call(ZVObjectBase* self, RValue* result, const RValue* value, int32_t argc, RValue* args) {
    CScriptRef* f = JS_FunctionOf(value);
    if (!f) return 1;
    return JS_CallFunction(self, result, f, argc, args);
}

void JS_ConstructPlainObject(RValue* result, CScriptRef*, CInstance*, int32_t, RValue*) { JS_NewObject(result); }

void JS_ConstructScriptFunction(RValue* result, CScriptRef* f, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = JS_NewObject(result);
    if (!f || f->objectKind != OBJECT_KIND_FUNCTION) return;
    ZVObjectBase* p = JS_ObjectOf(f->Slot(0));
    o->prototype = p;
    if (!f->code) return;
    RValue temp = JS_Unset();
    JS_CallFunction(o, &temp, f, argc, args);
    Value_Release(&temp);
}

void F_JS_ScriptRef(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1 || !g_InterpreterServices.scriptCode) return;
    CCode* code = nullptr;
    const char* name = nullptr;
    if (!g_InterpreterServices.scriptCode(Value_GetArgInt32(args, 0) - 100000, &code, &name)) return;
    Value_Release(result);
    CScriptRef* f = Value_SetNewScriptRef(result);
    result->flags = 0;
    if (f->slotCount < 2) f->slotCount = 2;
    f->prototype = g_JsPrototypes.function;
    f->className = "Function";
    JS_SetOrdinaryHooks(f);
    f->flags |= OBJECT_FLAG_EXTENSIBLE;
    f->hasInstanceRoutine = JS_OrdinaryHasInstance;
    // The creating call's locals become the closure's scope; the frame
    // keeps them past its end (its locals become given, not its own).
    VMFrame* frame = Code_CurrentFrame();
    f->scope.obj = frame ? frame->locals : nullptr;
    f->scope.kind = VALUE_OBJECT;
    if (frame && frame->locals) frame->localsGiven = 1;
    f->code = code;
    f->function = code;
    ZVObjectContextScope context(f);
    f->AddRealProperty("length", code ? code->argumentCount : 0, 0);
    f->constructRoutine = JS_ConstructScriptFunction;
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, "FunctionPrototype");
    {
        ZVObjectContextScope inner(p);
        const RValue back = JS_ObjectValue(f);
        p->AddValueProperty("constructor", &back, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    }
    JS_StoreCell(f->Slot(0), &holder, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
}

void F_JS_New(RValue* result, CInstance*, CInstance* other, int32_t argc, RValue* args) {
    ZVObjectBase* o = argc > 0 ? JS_ObjectOf(&args[0]) : nullptr;
    if (!o) {
        if (argc < 1 || args[0].kind == VALUE_UNSET)
            JS_ThrowReferenceErrorText("Trying to find a constructor which does not exist");
        else
            JS_ThrowTypeErrorText("Trying to construct something which isn't an object");
        return;
    }
    if (o->objectKind != OBJECT_KIND_FUNCTION) {
        JS_ThrowTypeErrorText("Trying to construct something that isn't a function");
        return;
    }
    auto* f = static_cast<CScriptRef*>(o);
    if (!f->constructRoutine) {
        JS_ThrowTypeErrorText("Trying to construct something that does not have a constructor");
        return;
    }
    CallDepthGuard depth;
    if (!depth.ok) return;
    ZVObjectContextScope context(f);
    RValue made = Value_Undefined();
    f->constructRoutine(&made, f, other, argc - 1, args + 1);
    Value_Release(result);
    *result = made;
}

void F_JS_InstanceOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // args[0] is the right operand (the constructor), args[1] the value.
    const RValue unset = JS_Unset();
    const RValue* constructor = argc > 0 ? &args[0] : &unset;
    const RValue* value = argc > 1 ? &args[1] : &unset;
    if (JS_IsUnset(value)) {
        JS_ThrowReferenceErrorText("lhs of instanceof does not exist");
        return;
    }
    if (JS_IsUnset(constructor)) {
        JS_ThrowReferenceErrorText("rhs of instanceof does not exist");
        return;
    }
    Value_Release(result);
    *result = JS_Bool(false);
    if (Value_Kind(constructor) != VALUE_OBJECT) {
        JS_ThrowTypeErrorText("Trying to look for instances of something which isn't an object");
        return;
    }
    ZVObjectBase* o = constructor->obj;
    if (!o) return;
    if (o->objectKind != OBJECT_KIND_FUNCTION) {
        JS_ThrowTypeErrorText("Trying to find instances of something which isn't a function (2)");
        return;
    }
    auto* f = static_cast<CScriptRef*>(o);
    if (!f->hasInstanceRoutine) {
        JS_ThrowTypeErrorText("Trying to find instances of something which isn't a function (1)");
        return;
    }
    const int32_t r = f->hasInstanceRoutine(f, value);
    if (r == 2) {
        JS_ThrowTypeErrorText("Left-hand side of instanceof is not an object");
        return;
    }
    result->real = r == 1 ? 1 : 0;
}

int32_t JS_SortCompare(const RValue* compare, const RValue* a, const RValue* b) {
    RValue pair[2] = {*a, *b};
    RValue temp = Value_Undefined();
    CScriptRef* f = JS_FunctionOf(compare);
    const int32_t r = f ? JS_CallFunction(nullptr, &temp, f, 2, pair) : 1;
    if (r == 1) return -5;
    if (r == 2) {
        Value_Release(&temp);
        return -4;
    }
    // A real, or a bool as 1 or 0; NaN, another kind and a value whose
    // truncation does not fit 32 bits count as less.
    const uint32_t k = Value_Kind(&temp);
    const double d = k == VALUE_REAL || k == VALUE_BOOL ? temp.real : JS_IsNumberKind(k) ? JS_NumberOf(&temp) : JS_NaN();
    Value_Release(&temp);
    const double t = std::trunc(d);
    if (!(t > -2147483649.0 && t < 2147483648.0)) return -1;
    const int32_t i = static_cast<int32_t>(t);
    return i < 0 ? -1 : i > 0 ? 1 : 0;
}
