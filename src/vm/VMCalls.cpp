// Calls inside a byte-code run: scripts, script_execute, extension
// functions, built-ins and callable values; return and exit; dup.
//
// A script call does not start a new run: it writes a call record below the
// arguments the caller pushed, switches the frame to the callee's code and
// counts in callDepth. The callee's stack starts below the record. A return
// restores the caller from the record, releases the arguments and leaves
// the returned value in the slot of the last argument, so that arguments
// and record are popped and one value is pushed. The record keeps offsets
// from the top of the stack block, so a stack that grows (a call that finds
// too little room copies the block into a larger one) keeps every record
// valid.
#include <algorithm>
#include <cstring>

#include "core/Console.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/ObjectRuntime.h"
#include "core/ValueArgs.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/InterpreterInternal.h"
#include "vm/ObjectMode.h"
#include "vm/Profiler.h"
#include "vm/ScriptCall.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"

namespace {

// A stack no run may grow beyond: deeper recursion is a stack overflow.
constexpr int32_t VM_STACK_LIMIT = 16 << 20;

int32_t FromTop(const VMFrame* f, const void* p) {
    return static_cast<int32_t>(VM_BlockTop(f) - static_cast<const uint8_t*>(p));
}

// Grows the frame's stack so that `need` bytes lie free below sp; false
// after reporting a stack overflow.
bool EnsureRoom(VMFrame* f, uint8_t*& sp, int32_t need) {
    const int64_t free = sp - f->stackBlock;
    if (free >= need && free >= VM_STACK_CALL_RESERVE) return true;
    // The stack at least doubles, so that deep recursion copies it a few
    // times rather than once every few calls.
    const int64_t wanted = std::max<int64_t>({need - free, VM_STACK_CALL_RESERVE - free, f->stackSize});
    const int64_t grow = ((wanted + VM_STACK_GROWTH - 1) / VM_STACK_GROWTH) * VM_STACK_GROWTH;
    const int64_t size = f->stackSize + grow;
    if (size > VM_STACK_LIMIT) {
        Error_RuntimeVM(f, "Stack overflow detected - %s", f->scriptName ? f->scriptName : "");
        return false;
    }
    auto* block = static_cast<uint8_t*>(MEMORY_ALLOC(static_cast<uint32_t>(size), true));
    std::memcpy(block + grow, f->stackBlock, static_cast<size_t>(f->stackSize));
    const int64_t shift = block + grow - f->stackBlock;
    sp += shift;
    f->stackBase = reinterpret_cast<VMCallRecord*>(reinterpret_cast<uint8_t*>(f->stackBase) + shift);
    auto inOld = [&](const void* p) {
        return p >= f->stackBlock && p < f->stackBlock + f->stackSize;
    };
    if (inOld(g_ScriptArguments)) g_ScriptArguments = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(g_ScriptArguments) + shift);
    if (inOld(f->args)) f->args = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(f->args) + shift);
    VMStack_Give(f->stackBlock);
    f->stackBlock = block;
    f->stackSize = static_cast<int32_t>(size);
    ++g_VMCounters.stackGrowths;
    return true;
}

void ReleaseArguments(RValue* args, int32_t argc) {
    for (int32_t i = 0; i < argc; ++i) {
        Value_Release(&args[i]);
        args[i] = Value_Undefined();
    }
}

// Restores the caller from the record at stackBase; returns the record.
VMCallRecord* RestoreCaller(VMFrame* f) {
    ObjectMode_LevelEnded(f, f->callDepth);
    --f->callDepth;
    if (g_ProfilerActive) Profiler_Leave();
    VMCallRecord* r = f->stackBase;
    if (!r->buffer) return r;
    const VMCallRecord saved = *r;
    if (!f->localsGiven && f->locals) ZVObject_Dispose(f->locals);
    f->self = saved.self;
    f->other = saved.other;
    f->pc = saved.pc;
    f->buffer = saved.buffer;
    f->debugTable = saved.debugTable;
    f->sourceText = saved.sourceText;
    f->scriptName = saved.scriptName;
    f->spareWord = saved.spareWord;
    f->stackBase = saved.recordOffset < 0 ? nullptr : reinterpret_cast<VMCallRecord*>(VM_BlockTop(f) - saved.recordOffset);
    f->locals = saved.locals;
    f->localsGiven = saved.localsGiven;
    VM_UseBuffer(f, saved.buffer);
    VM_JumpTo(f, f->pc);
    f->running = f->nextIndex - 1;  // the call instruction
    ReleaseArguments(g_ScriptArguments, g_ScriptArgumentCount);
    VM_SetArguments(saved.argsOffset < 0 ? nullptr : reinterpret_cast<RValue*>(VM_BlockTop(f) - saved.argsOffset),
                    saved.argCount);
    return r;
}

// Leaves `result` in the slot of the last of argc arguments above `sp`;
// returns that slot.
uint8_t* PushResult(uint8_t* sp, int32_t argc, const RValue& result) {
    uint8_t* slot = sp + 16 * argc - 16;
    RValue* out = VM_Value(slot);
    *out = result;
    if (Value_Kind(out) == VALUE_ARRAY && out->arr && out->arr->owner) out->arr->owner = nullptr;
    return slot;
}

uint8_t* CallBuiltin(int32_t id, int32_t argc, uint8_t* sp, VMFrame* f, bool pushContext) {
    const BuiltinFunction* record = Builtin_GetRecord(id);
    if (!record || !record->routine) {
        Error_RuntimeVM(f, "call to non-existent built-in function %d", id);
        return sp;
    }
    if (g_ProfilerActive) Profiler_Enter(PROFILER_BUILTIN, id);
    BuiltinFunction* saved = g_CurrentBuiltin;
    g_CurrentBuiltin = const_cast<BuiltinFunction*>(record);
    StackTraceRecord trace;
    StackTrace_Push(&trace, record->name, -1);
    if (pushContext) ZVObject_PushContext(nullptr);
    // A built-in registered for more arguments than given reads the rest
    // as undefined, never the stack beyond them.
    RValue* args = reinterpret_cast<RValue*>(sp);
    RValue padded[16];
    RValue* heap = nullptr;
    if (record->argumentCount > argc) {
        const int32_t n = record->argumentCount;
        args = n <= 16 ? padded : (heap = static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * static_cast<uint32_t>(n), false)));
        std::memcpy(args, sp, sizeof(RValue) * static_cast<size_t>(argc));
        for (int32_t i = argc; i < n; ++i) args[i] = Value_Undefined();
    }
    RValue result = Value_Real(0);
    ++g_VmCounters.builtinCalls;
    record->routine(&result, f->self, f->other, argc, args);
    if (args != reinterpret_cast<RValue*>(sp)) std::memcpy(sp, args, sizeof(RValue) * static_cast<size_t>(argc));
    if (heap) Memory_Free(heap);
    if (pushContext) ZVObject_PopContext();
    g_CurrentBuiltin = saved;
    Code_SetCurrentFrame(f);
    if (g_ProfilerActive) Profiler_Leave();
    StackTrace_Pop(&trace);
    if (g_ScriptException.pending) {
        Value_Release(&result);
        return sp;
    }
    ReleaseArguments(reinterpret_cast<RValue*>(sp), argc);
    return PushResult(sp, argc, result);
}

uint8_t* CallExtension(int32_t id, int32_t argc, uint8_t* sp, VMFrame* f) {
    RValue result = Value_Real(0);
    if (g_InterpreterServices.extensionCall)
        g_InterpreterServices.extensionCall(id, argc, reinterpret_cast<RValue*>(sp), &result);
    Code_SetCurrentFrame(f);
    ReleaseArguments(reinterpret_cast<RValue*>(sp), argc);
    return PushResult(sp, argc, result);
}

// The this of a callv: the function's bound object, else the self value
// when it is an object, else that value made an object; null when it has
// no object form (undefined, null).
// Self is typed as an instance but may be any script object: routines that
// take it as one test its kind first.
CInstance* CallThis(const CScriptRef* function, const RValue& selfValue) {
    if (Value_Kind(&function->boundThis) == VALUE_OBJECT) return reinterpret_cast<CInstance*>(function->boundThis.obj);
    if (Value_Kind(&selfValue) == VALUE_OBJECT) return reinterpret_cast<CInstance*>(selfValue.obj);
    RValue converted = Value_Undefined();
    if (JS_ToObject(&converted, &selfValue) != 0) return nullptr;
    auto* self = reinterpret_cast<CInstance*>(converted.obj);
    Value_Release(&converted);
    return self;
}

// The end of a callv that ran outside this frame's loop (a native routine,
// or the object runtime's call): callee and self let go, then the result
// pushed in place of the arguments, or the arguments left for the
// exception's unwinding.
uint8_t* FinishRuntimeCall(VMFrame* f, RValue callee, RValue selfValue, uint8_t* args, int32_t argc, RValue result) {
    Code_SetCurrentFrame(f);
    Value_Release(&callee);
    Value_Release(&selfValue);
    if (g_ScriptException.pending) {
        Value_Release(&result);
        return args;
    }
    ReleaseArguments(reinterpret_cast<RValue*>(args), argc);
    return PushResult(args, argc, result);
}

// callv: the callee value on top, the value to use as self below it, then
// the arguments.
uint8_t* CallValue(int32_t argc, uint8_t* sp, VMFrame* f) {
    // Callee and self are moved out; their slots are left empty.
    const RValue callee = *VM_Value(sp);
    const RValue selfValue = *VM_Value(sp + 16);
    *VM_Value(sp) = Value_Undefined();
    *VM_Value(sp + 16) = Value_Undefined();
    uint8_t* args = sp + 32;
    ZVObjectBase* object = Value_Kind(&callee) == VALUE_OBJECT ? callee.obj : nullptr;
    auto* function = object && object->objectKind == OBJECT_KIND_FUNCTION ? static_cast<CScriptRef*>(object) : nullptr;
    // A bound function goes through the object runtime's call, which puts
    // its bound arguments before the call's own.
    const bool bound = function && Value_Kind(&function->boundThis) == VALUE_OBJECT && ObjectRuntime_Hooks() &&
                       ObjectRuntime_Hooks()->call;
    if (bound) {
        RValue result = Value_Undefined();
        ObjectRuntime_Hooks()->call(reinterpret_cast<ZVObjectBase*>(CallThis(function, selfValue)), &result, &callee,
                                    argc, reinterpret_cast<RValue*>(args));
        return FinishRuntimeCall(f, callee, selfValue, args, argc, result);
    }
    if (function && function->nativeRoutine) {
        // The routine gets the call's this as self and other (none when the
        // self value has no object form), on the context stack meanwhile.
        CInstance* self = CallThis(function, selfValue);
        RValue result = Value_Undefined();
        ZVObject_PushContext(self);
        function->nativeRoutine(&result, self, self, argc, reinterpret_cast<RValue*>(args));
        ZVObject_PopContext();
        return FinishRuntimeCall(f, callee, selfValue, args, argc, result);
    }
    if (function && function->code) {
        CInstance* self = CallThis(function, selfValue);
        if (!self) {
            RValue c = callee, s = selfValue;
            Value_Release(&c);
            Value_Release(&s);
            Error_RuntimeVM(f, "could not convert rvalue of kind=%d to object", static_cast<int>(Value_Kind(&selfValue)));
            return sp;
        }
        CCode* code = function->code;
        // A callee that declares more arguments than it is given receives
        // the rest as undefined: the arguments move down to make room.
        int32_t declared = argc;
        RValue length;
        length.i64 = 0;
        length.flags = 0;
        length.kind = VALUE_UNSET;
        ObjectRuntime_Hooks()->getProperty(function, &length, "length");
        if (Value_Kind(&length) == VALUE_REAL && length.real > argc && length.real < 1024) declared = static_cast<int32_t>(length.real);
        Value_Release(&length);
        RValue c = callee, s = selfValue;
        Value_Release(&c);
        Value_Release(&s);
        if (!EnsureRoom(f, sp, 16 * (declared - argc) + VM_STACK_CALL_RESERVE)) return sp;
        args = sp + 32;
        uint8_t* first = args + 16 * argc - 16 * declared;
        std::memmove(first, args, 16 * static_cast<size_t>(argc));
        for (int32_t i = argc; i < declared; ++i) *VM_Value(first + 16 * i) = Value_Undefined();
        ZVObjectBase* locals = nullptr;
        if (!(code->codeFlags & 4)) {
            locals = ZVObject_CreateLocals(g_InterpreterServices.localSlotCount ? g_InterpreterServices.localSlotCount() : 0);
            if (Value_Kind(&function->scope) == VALUE_OBJECT) locals->outerScope = function->scope.obj;
        }
        uint8_t* out = Code_CallCodeVM(code, code->name, declared, first, f, locals, nullptr, argc + 2 - declared);
        // The locals made here are the call's own unless the code keeps them.
        if (locals && !(code->codeFlags & 2) && f->locals == locals) f->localsGiven = 0;
        f->self = self;
        return out;
    }
    RValue c = callee, s = selfValue;
    Value_Release(&c);
    Value_Release(&s);
    if (Value_Kind(&callee) == VALUE_UNSET) {
        JS_ThrowReferenceError("Invalid callv target");
    } else if (function) {
        JS_ThrowTypeError("Invalid callv target #1");
    } else if (!g_VMBadRefsIgnored) {
        JS_ThrowTypeError("Invalid callv target #2");
    }
    if (f->errorStop || g_ScriptException.pending) return sp;
    // With the error ignored the call still takes its operands and gives
    // undefined, so that the stack keeps the shape the code expects.
    ReleaseArguments(reinterpret_cast<RValue*>(args), argc);
    return PushResult(args, argc, Value_Undefined());
}

}  // namespace

uint8_t* Code_CallScriptVM(int32_t script, int32_t argc, uint8_t* sp, VMFrame* frame, ZVObjectBase* locals,
                           ZVObjectBase* data, int32_t taken) {
    CCode* code = nullptr;
    const char* name = nullptr;
    if (!g_InterpreterServices.scriptCode || !g_InterpreterServices.scriptCode(script, &code, &name)) {
        Error_RuntimeVM(frame, "call to non-existent script\n");
        return sp;
    }
    return Code_CallCodeVM(code, name, argc, sp, frame, locals, data, taken);
}

uint8_t* Code_CallCodeVM(CCode* code, const char* name, int32_t argc, uint8_t* sp, VMFrame* frame,
                         ZVObjectBase* locals, ZVObjectBase* data, int32_t taken) {
    if (!code || !code->byteCode) {
        ReleaseArguments(reinterpret_cast<RValue*>(sp), argc);
        return PushResult(sp, argc, Value_Real(0));
    }
    if (g_VMTrace) g_DebugConsole->Output("script call = %s\n", name ? name : "");
    VMBuffer* buffer = code->byteCode;
    if (!buffer->BuildDispatchTable(code->startOffset)) {
        Error_RuntimeVM(frame, "Byte code of %s refused: %s (at %d)", code->name ? code->name : "", buffer->refusal,
                        buffer->refusalOffset);
        return sp;
    }
    if (!EnsureRoom(frame, sp, VM_RECORD_BYTES + buffer->maxStackBytes + VM_STACK_CALL_RESERVE)) return sp;
    RValue* callerArgs = g_ScriptArguments;
    const int32_t callerCount = g_ScriptArgumentCount;
    VM_SetArguments(reinterpret_cast<RValue*>(sp), argc);

    auto* record = reinterpret_cast<VMCallRecord*>(sp - VM_RECORD_BYTES);
    record->pc = frame->pc;
    record->spareWord = frame->spareWord;
    record->argCount = callerCount;
    record->recordOffset = frame->stackBase ? FromTop(frame, frame->stackBase) : -1;
    record->self = frame->self;
    record->other = frame->other;
    record->buffer = frame->buffer;
    record->debugTable = frame->debugTable;
    record->sourceText = frame->sourceText;
    record->scriptName = frame->scriptName;
    record->callerTopOffset = FromTop(frame, sp + 16 * argc);
    record->localsGiven = frame->localsGiven;
    record->consumed = argc + taken;
    record->locals = frame->locals;
    const bool argsInBlock = callerArgs && reinterpret_cast<uint8_t*>(callerArgs) >= frame->stackBlock &&
                             reinterpret_cast<uint8_t*>(callerArgs) < VM_BlockTop(frame);
    record->argsOffset = argsInBlock ? FromTop(frame, callerArgs) : -1;

    frame->pc = code->startOffset;
    frame->buffer = buffer;
    frame->code = buffer->bytes;
    frame->codeSize = buffer->size;
    frame->debugTable = code->debugTable;
    frame->sourceText = code->sourceText;
    frame->scriptName = code->name;
    frame->spareWord = 0;
    frame->stackBase = record;
    VM_UseBuffer(frame, buffer);
    VM_JumpTo(frame, frame->pc);
    if (code->codeFlags & 4) {
        frame->locals = nullptr;
        frame->localsGiven = 1;
    } else if (locals) {
        frame->locals = locals;
        frame->localsGiven = 1;
    } else {
        frame->locals = ZVObject_CreateLocals(code->localsCount);
        frame->localsGiven = 0;
    }
    if (g_ObjectModelEnabled && frame->locals && frame->localsGiven) {
        ZVObjectContextScope scope(frame->locals);
        RValue* slot0 = frame->locals->Slot(0);
        Value_Release(slot0);
        slot0->obj = data;
        slot0->flags = 5;
        slot0->kind = VALUE_OBJECT;
        if (data) ZVObject_StoreHook(ZVObject_GetContextTop(), data);
    }
    ++frame->callDepth;
    if (g_ProfilerActive) Profiler_Enter(PROFILER_CODE, code->codeIndex);
    return reinterpret_cast<uint8_t*>(record);
}

uint8_t* Code_PopCallFrame(uint8_t* sp, VMFrame* frame) {
    const int32_t argc = g_ScriptArgumentCount;
    VMCallRecord* r = RestoreCaller(frame);
    if (!r->buffer) return reinterpret_cast<uint8_t*>(r) + VM_RECORD_BYTES;
    return reinterpret_cast<uint8_t*>(r) + VM_RECORD_BYTES + 16 * argc;
}

uint8_t* Code_Return(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    const int32_t type = VMWord_Type1(w);
    if (f->callDepth == 0) {
        VM_JumpTo(f, f->codeSize);
        // A return of no slot leaves undefined, so that the top is a value.
        if (type > VM_TYPE_STRING) return VM_PushValue(sp, Value_Undefined());
        return sp;
    }
    RValue item = Value_Undefined();
    Code_TypedItemToValue(&item, type, sp);
    const int32_t argc = g_ScriptArgumentCount;
    VMCallRecord* r = RestoreCaller(f);
    if (!r->buffer) return reinterpret_cast<uint8_t*>(r) + VM_RECORD_BYTES;
    return PushResult(reinterpret_cast<uint8_t*>(r) + VM_RECORD_BYTES, argc, item);
}

uint8_t* Code_Exit(uint32_t, uint8_t* sp, const uint8_t*, VMFrame* f) {
    if (f->callDepth == 0) {
        VM_JumpTo(f, f->codeSize);
        return sp;
    }
    sp = Code_PopCallFrame(sp, f);
    return VM_PushValue(sp, Value_Real(0));
}

uint8_t* Code_DoCall(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    int32_t argc = static_cast<int32_t>(VMWord_ShortUnsigned(w));
    const int32_t type = VMWord_Type1(w);
    if (type == VM_TYPE_VALUE) return CallValue(argc, sp, f);
    if (type != VM_TYPE_INT32) {
        Error_RuntimeVM(f, "DoCall :: Execution Engine type error");
        return sp;
    }
    const int32_t id = VM_Load<int32_t>(op);
    if (id >= VM_CALL_SCRIPT_BASE && id <= VM_CALL_EXTENSION_BASE) {
        int32_t script = id - VM_CALL_SCRIPT_BASE;
        if (id == VM_CALL_SCRIPT_EXECUTE) {
            if (argc < 1) {
                Error_RuntimeVM(f, "call to non-existent script\n");
                return sp;
            }
            script = Value_GetArgInt32(VM_Value(sp), 0);
            VM_ReleaseSlot(VM_TYPE_VALUE, sp);
            uint8_t* out = Code_CallScriptVM(script, argc - 1, sp + 16, f, nullptr, nullptr, 1);
            return f->errorStop ? sp : out;
        }
        return Code_CallScriptVM(script, argc, sp, f, nullptr, nullptr);
    }
    if (id > VM_CALL_EXTENSION_BASE) return CallExtension(id - VM_CALL_EXTENSION_BASE, argc, sp, f);
    return CallBuiltin(id, argc, sp, f, false);
}

uint8_t* Code_CallBuiltinFast(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    return CallBuiltin(VM_Load<int32_t>(op), static_cast<int32_t>(VMWord_ShortUnsigned(w)), sp, f, true);
}

uint8_t* Code_CallScriptFast(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    return Code_CallScriptVM(VM_Load<int32_t>(op) - VM_CALL_SCRIPT_BASE, static_cast<int32_t>(VMWord_ShortUnsigned(w)),
                             sp, f, nullptr, nullptr);
}

// dup's forms: bit 15 copies the one item at depth bits 0-14; else a
// non-zero bits 8-14 swaps; else the top bits 0-7 + 1 items are copied.
uint8_t* Code_DoDup(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame*) {
    const int32_t type = VMWord_Type1(w);
    if (!(w & 0x8000) && ((w >> 8) & 0x7F)) {
        if (type != VM_TYPE_VALUE) {
            Error_Runtime("Argument type %d currently unhandled by DoDup swap mode", type);
            return sp;
        }
        const size_t a = 16 * ((w >> 4) & 0xF), b = 16 * (w & 0xF);
        uint8_t saved[16 * 15];
        std::memcpy(saved, sp, a);
        std::memmove(sp, sp + a, b);
        std::memcpy(sp + b, saved, a);
        return sp;
    }
    if (type > VM_TYPE_STRING) return sp;
    const int32_t size = Code_TypedItemSize(type);
    const int32_t count = (w & 0x8000) ? 1 : static_cast<int32_t>(w & 0xFF) + 1;
    uint8_t* from = (w & 0x8000) ? sp + size * static_cast<int32_t>(w & 0x7FFF) : sp;
    sp -= size * count;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* src = from + size * i;
        uint8_t* dst = sp + size * i;
        if (type == VM_TYPE_VALUE) {
            Value_Copy(VM_Value(dst), VM_Value(src));
            RValue* v = VM_Value(dst);
            if (Value_Kind(v) == VALUE_ARRAY && v->arr && v->arr->owner == v) v->arr->owner = nullptr;
        } else if (type == VM_TYPE_STRING) {
            RefString* s = VM_Load<RefString*>(src);
            VM_Store<RefString*>(dst, s ? VM_NewString(s->text) : nullptr);
        } else {
            std::memcpy(dst, src, 8);
        }
    }
    return sp;
}
