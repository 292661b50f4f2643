// A run of byte code and its two dispatch loops.
//
// The plain loop never decodes an opcode: it threads through the records
// the buffer's tables hold (vm/FastOps.h), running the common forms inline
// and the rest through the handler table; a handler that jumps sets pc and
// nextIndex together. The debugging loop, used while a
// debugger is connected or "-trace" is on, decodes every word, serves the
// debugger between instructions (its link every 20000 instructions once
// half a second has passed, step requests on every instruction) and lists
// each instruction when tracing.
//
// At the end of a run the value on top of the stack becomes the result: a
// value slot moves into it, a typed slot is converted (the verifier knows
// the top slot's type after every instruction, so a slot is never read as
// what it is not); a run ended by an error gives no result.
#include <cstring>

#include "core/Console.h"
#include "core/Error.h"
#include "core/ObjectContext.h"
#include "core/Time.h"
#include "vm/Breakpoints.h"
#include "vm/FastOps.h"
#include "vm/InterpreterInternal.h"
#include "vm/ObjectMode.h"
#include "vm/Profiler.h"
#include "vm/ScriptCall.h"
#include "vm/ScriptObject.h"

InterpreterServices g_InterpreterServices = {};
bool g_VMTrace = false;
VMCounters g_VMCounters = {};

namespace {

VMFrame* s_Current = nullptr;

constexpr uint32_t DEBUG_POLL_INSTRUCTIONS = 20000;
constexpr uint64_t DEBUG_SERVICE_MICROSECONDS = 500000;

int32_t ShapeNode(const VMFrame* f, bool after) {
    const VMBuffer* b = f->buffer;
    if (!b || !b->shapes || f->running < 0 || f->running >= b->instructionCount) return 0;
    const int32_t node = (after ? b->shapes->after : b->shapes->before)[static_cast<size_t>(f->running)];
    return node < 0 ? 0 : node;
}

// A pending script exception: true when this frame catches it. The failed
// instruction's operands (the stack as it was before it) are let go, the
// calls above the catching level return, that level's own slots are let go
// (with-blocks left, self and other as before them), and the level goes on
// at the catch code with the exception value alone on its stack.
bool Caught(VMFrame* f, uint8_t*& sp) {
    if (g_ScriptException.catchFrame != f) return false;
    VM_ReleaseShape(f->before, f->buffer, ShapeNode(f, false), f);
    while (f->callDepth > g_ScriptException.catchDepth && f->stackBase && f->stackBase->buffer) {
        const VMCallRecord r = *f->stackBase;
        Code_PopCallFrame(f->before, f);
        VM_ReleaseShape(VM_BlockTop(f) - r.callerTopOffset, f->buffer,
                        VM_ShapeBelow(f->buffer, ShapeNode(f, false), r.consumed), f);
    }
    VM_JumpTo(f, g_ScriptException.catchTarget);
    sp = reinterpret_cast<uint8_t*>(f->stackBase) - 16;
    *VM_Value(sp) = g_ScriptException.value;
    g_ScriptException.value = Value_Undefined();
    g_ScriptException.pending = false;
    return true;
}

// The calls a run left open when an error or an uncaught exception ended
// it: each level's slots, locals and arguments are let go as returns would.
// `sp` is the stack as it was before the instruction that failed.
void UnwindCalls(VMFrame* f, uint8_t* sp) {
    VM_ReleaseShape(sp, f->buffer, ShapeNode(f, false));
    while (f->stackBase && f->stackBase->buffer) {
        const VMCallRecord r = *f->stackBase;
        if (!f->localsGiven && f->locals) ZVObject_Dispose(f->locals);
        for (int32_t i = 0; i < g_ScriptArgumentCount; ++i) {
            Value_Release(&g_ScriptArguments[i]);
            g_ScriptArguments[i] = Value_Undefined();
        }
        if (g_ProfilerActive) Profiler_Leave();
        f->locals = r.locals;
        f->localsGiven = r.localsGiven;
        f->buffer = r.buffer;
        f->stackBase = r.recordOffset < 0 ? nullptr : reinterpret_cast<VMCallRecord*>(VM_BlockTop(f) - r.recordOffset);
        VM_SetArguments(r.argsOffset < 0 ? nullptr : reinterpret_cast<RValue*>(VM_BlockTop(f) - r.argsOffset),
                        r.argCount);
        // The caller's own slots lie above what its call took.
        const int32_t* words = r.buffer->wordIndexTable;
        f->running = words ? words[r.pc / 4] - 1 : -1;
        VM_ReleaseShape(VM_BlockTop(f) - r.callerTopOffset, r.buffer,
                        VM_ShapeBelow(r.buffer, ShapeNode(f, false), r.consumed));
    }
    f->callDepth = 0;
}

// Steps 5 to 7 of both loops: the result, what else the stack holds, the
// run's arguments, the stack block and, when asked, the locals made for the
// run. A run that ended normally leaves the shape after its last
// instruction at sp; one ended by an error or an uncaught exception the
// shape before the instruction that failed at `before`.
void FinishRun(VMFrame* f, uint8_t* sp, uint8_t* before, RValue* result, bool ended, bool disposeLocals) {
    ObjectMode_LevelEnded(f, 0);
    if (!ended) {
        UnwindCalls(f, before);
    } else {
        int32_t node = ShapeNode(f, true);
        if (node > 0 && result) {
            const uint8_t type = f->buffer->shapes->type[static_cast<size_t>(node)];
            if (type <= VM_TYPE_STRING) {
                Value_Release(result);
                *result = Value_Undefined();
                Code_TypedItemToValue(result, type, sp);
                if (Value_Kind(result) == VALUE_ARRAY && result->arr && result->arr->owner == VM_Value(sp))
                    result->arr->owner = result;
                sp += VM_SLOT_SIZE[type];
                node = f->buffer->shapes->parent[static_cast<size_t>(node)];
            }
        }
        VM_ReleaseShape(sp, f->buffer, node);
    }
    for (int32_t i = 0; i < f->argCount; ++i) Value_Release(&f->args[i]);
    VMStack_Give(f->stackBlock);
    f->stackBlock = nullptr;
    if (disposeLocals && !f->localsGiven && f->locals) {
        ZVObject_Dispose(f->locals);
        f->locals = nullptr;
    }
}

// The debugging loop's look at the link and at a pending step; returns the
// word to run (the step-break word when a step stops here).
uint32_t ServeDebugger(VMFrame* f, uint32_t w) {
    DebuggerLink& link = g_DebuggerLink;
    if (++link.pollCounter > DEBUG_POLL_INSTRUCTIONS) {
        link.pollCounter = 0;
        if (link.tick && Time_GetMicroseconds() - link.lastServiceTime > DEBUG_SERVICE_MICROSECONDS) {
            link.tick();
            Code_SetCurrentFrame(f);
        }
    }
    if (link.stepMode < 0 || !f->sourceText) return w;
    const int32_t line = Code_GetSourceLine(Code_FindDebugEntry(f->debugTable, f->currentOffset), f->sourceText, nullptr);
    const bool otherText = f->sourceText != link.stepSourceText;
    if (!otherText && line == link.stepLine) return w;
    const int32_t depth = Debug_FrameDepth(f);
    bool stop = false;
    switch (link.stepMode) {
        case 0: stop = true; break;
        case 1: stop = depth <= link.stepDepth; break;
        case 2: stop = depth <= link.stepDepth && otherText; break;
        default: break;
    }
    if (!stop) return w;
    link.stepMode = -1;
    return VM_STEP_BREAK_WORD;
}

}  // namespace

VMFrame* Code_CurrentFrame() { return s_Current; }
void Code_SetCurrentFrame(VMFrame* frame) { s_Current = frame; }

// The plain loop threads from record to record with the code position, the
// stack pointer and the running code's locals in registers; the frame is
// brought up to date only before a handler runs (pc, nextIndex, running,
// before and currentOffset, as the handlers and the error reporter expect)
// and read back after it, since a handler may jump, call, return or end the
// run. An inline form that meets operands it does not handle falls back to
// the handler, which then sees exactly what it would have seen.
void Code_DispatchLoop(VMFrame* f, RValue* result) {
    static void* const FORMS[VM_OPK_COUNT] = {
        &&handler,  &&end,      &&push8,    &&pushLocal, &&pushArg,  &&popLocal, &&convIntToValue,
        &&addVV,    &&addVD,    &&addDV,    &&addDD,     &&subVV,    &&subVD,    &&subDV,
        &&subDD,    &&mulVV,    &&mulVD,    &&mulDV,     &&mulDD,    &&divVV,    &&divVD,
        &&divDV,    &&divDD,    &&setVV,    &&setVD,     &&setDV,    &&setDD,    &&branch,
        &&branchTrue, &&branchFalse, &&localOpConstToLocal, &&localCmpConstBranch,
    };
    const int32_t savedCount = g_ScriptArgumentCount;
    s_Current = f;
    uint8_t* sp = reinterpret_cast<uint8_t*>(f->stackBase);
    bool ended = true;
    f->running = -1;
    f->before = sp;
    const VMOp* ops = f->ops;
    const VMOp* op = ops + f->wordIndexTable[f->pc / 4];
    const VMOp* last = nullptr;  // the last record run since the last handler
    // The running code's locals: a slot array, or the slot map whose home
    // entries the inline forms probe once (a cell stays where it is for the
    // object's life; the entries move only when a handler adds a slot).
    RValue* localSlots = nullptr;
    uint32_t localCount = 0;
    const SlotMap::Entry* localEntries = nullptr;
    int32_t localMask = 0;
    auto readLocals = [&] {
        ZVObjectBase* locals = f->locals;
        const bool usable = locals && locals->slotCount > 0;
        localSlots = usable ? locals->slots : nullptr;
        localCount = localSlots ? static_cast<uint32_t>(locals->slotCount) : 0;
        localEntries = usable && !localSlots ? locals->slotMap.entries : nullptr;
        localMask = localEntries ? locals->slotMap.mask : 0;
    };
    auto localCell = [&](uint32_t slot) -> RValue* {
        if (localSlots) return slot < localCount ? &localSlots[slot] : nullptr;
        if (!localEntries) return nullptr;
        const int32_t h = static_cast<int32_t>(slot + 1) & 0x7FFFFFFF;
        const SlotMap::Entry& e = localEntries[h & localMask];
        return e.hash == h ? e.value : nullptr;
    };
    readLocals();
    // Where the frame says the run goes on, after a handler or a return.
    auto resume = [&] {
        ops = f->ops;
        op = ops + f->nextIndex;
        last = nullptr;
        readLocals();
    };

#define VM_NEXT(n)              \
    do {                        \
        last = op + (n) - 1;    \
        op += (n);              \
        goto* FORMS[op->kind];  \
    } while (0)
#define VM_JUMP(target)          \
    do {                         \
        last = op;               \
        op = ops + (target);     \
        goto* FORMS[op->kind];   \
    } while (0)
// A value slot's real, or the handler.
#define VM_REAL_OF(name, slot)                                       \
    const RValue* name##Value = VM_Value(slot);                      \
    if (Value_Kind(name##Value) != VALUE_REAL) goto handler;        \
    const double name = name##Value->real

    goto* FORMS[op->kind];

handler: {
    const int32_t index = static_cast<int32_t>(op - ops);
    f->currentOffset = op->pc;
    f->pc = op[1].pc;
    f->nextIndex = index + 1;
    f->running = index;
    f->before = sp;
    sp = reinterpret_cast<VMHandlerFn>(static_cast<void**>(f->handlerTable)[index])(op->word, sp,
                                                                                     f->code + op->pc + 4, f);
    if (g_ScriptException.pending && !Caught(f, sp)) {
        ended = false;
        goto out;
    }
    resume();
    goto* FORMS[op->kind];
}

end:
    if (last) f->running = static_cast<int32_t>(last - ops);
    f->pc = f->codeSize;
    if (f->callDepth == 0) goto out;
    // A script that runs off its end returns 0.
    sp = Code_PopCallFrame(sp, f);
    sp = VM_PushValue(sp, Value_Real(0));
    resume();
    goto* FORMS[op->kind];

push8:
    sp -= 8;
    VM_Store<int64_t>(sp, op->bits);
    VM_NEXT(1);

pushLocal: {
    const RValue* cell = localCell(static_cast<uint32_t>(op->a));
    if (!cell || Value_Kind(cell) != VALUE_REAL) goto handler;
    sp -= 16;
    *VM_Value(sp) = *cell;
    VM_NEXT(1);
}

pushArg: {
    const uint32_t k = static_cast<uint32_t>(op->a);
    if (!g_ScriptArguments || k >= static_cast<uint32_t>(g_ScriptArgumentCount) ||
        Value_Kind(&g_ScriptArguments[k]) != VALUE_REAL)
        goto handler;
    sp -= 16;
    *VM_Value(sp) = g_ScriptArguments[k];
    VM_NEXT(1);
}

popLocal: {
    // A real into a local that holds nothing counted is a plain store.
    RValue* cell = localCell(static_cast<uint32_t>(op->a));
    const RValue* value = VM_Value(sp);
    if (!cell || Value_Kind(value) != VALUE_REAL || Value_IsReleasable(cell) || g_ObjectModelEnabled) goto handler;
    cell->real = value->real;
    cell->flags = value->flags;
    cell->kind = VALUE_REAL;
    sp += 16;
    VM_NEXT(1);
}

convIntToValue:
    sp = VM_ConvIntToValue(sp);
    VM_NEXT(1);

// Arithmetic: the right operand is the top slot, the left one below it; the
// result takes the left operand's place at the high end, a value unless
// both were reals.
#define VM_ARITHMETIC(name, OP)                                     \
    name##VV : {                                                     \
        VM_REAL_OF(right, sp);                                       \
        VM_REAL_OF(left, sp + 16);                                   \
        RValue* out = VM_Value(sp + 16);                             \
        out->real = left OP right;                                   \
        out->flags = 0;                                              \
        sp += 16;                                                    \
        VM_NEXT(1);                                                  \
    }                                                                \
    name##VD : {                                                     \
        const double right = VM_Load<double>(sp);                    \
        VM_REAL_OF(left, sp + 8);                                    \
        RValue* out = VM_Value(sp + 8);                              \
        out->real = left OP right;                                   \
        out->flags = 0;                                              \
        sp += 8;                                                     \
        VM_NEXT(1);                                                  \
    }                                                                \
    name##DV : {                                                     \
        VM_REAL_OF(right, sp);                                       \
        const double left = VM_Load<double>(sp + 16);                \
        RValue* out = VM_Value(sp + 8);                              \
        out->real = left OP right;                                   \
        out->flags = 0;                                              \
        out->kind = VALUE_REAL;                                      \
        sp += 8;                                                     \
        VM_NEXT(1);                                                  \
    }                                                                \
    name##DD : {                                                     \
        VM_Store<double>(sp + 8, VM_Load<double>(sp + 8) OP VM_Load<double>(sp)); \
        sp += 8;                                                     \
        VM_NEXT(1);                                                  \
    }
    VM_ARITHMETIC(add, +)
    VM_ARITHMETIC(sub, -)
    VM_ARITHMETIC(mul, *)
    VM_ARITHMETIC(div, /)
#undef VM_ARITHMETIC

// set: the boolean replaces both operands.
setVV: {
    VM_REAL_OF(right, sp);
    VM_REAL_OF(left, sp + 16);
    sp += 24;
    VM_Store<int64_t>(sp, VM_CompareReals(op->a, left - right) ? 1 : 0);
    VM_NEXT(1);
}
setVD: {
    const double right = VM_Load<double>(sp);
    VM_REAL_OF(left, sp + 8);
    sp += 16;
    VM_Store<int64_t>(sp, VM_CompareReals(op->a, left - right) ? 1 : 0);
    VM_NEXT(1);
}
setDV: {
    VM_REAL_OF(right, sp);
    const double left = VM_Load<double>(sp + 16);
    sp += 16;
    VM_Store<int64_t>(sp, VM_CompareReals(op->a, left - right) ? 1 : 0);
    VM_NEXT(1);
}
setDD: {
    const double right = VM_Load<double>(sp);
    const double left = VM_Load<double>(sp + 8);
    sp += 8;
    VM_Store<int64_t>(sp, VM_CompareReals(op->a, left - right) ? 1 : 0);
    VM_NEXT(1);
}

// Branches count toward the host's message pump; the branch that is due to
// run it goes through the handler.
branch:
    if (((g_VMCounters.branches + 1) & 4095) == 0) goto handler;
    ++g_VMCounters.branches;
    VM_JUMP(op->a);
branchTrue: {
    if (((g_VMCounters.branches + 1) & 4095) == 0) goto handler;
    ++g_VMCounters.branches;
    const int32_t truth = VM_Load<int32_t>(sp);
    sp += 8;
    if (truth != 0) VM_JUMP(op->a);
    VM_NEXT(1);
}
branchFalse: {
    if (((g_VMCounters.branches + 1) & 4095) == 0) goto handler;
    ++g_VMCounters.branches;
    const int32_t truth = VM_Load<int32_t>(sp);
    sp += 8;
    if (truth == 0) VM_JUMP(op->a);
    VM_NEXT(1);
}

// Fused runs: anything but the plain real case runs the first instruction
// on its own.
localOpConstToLocal: {
    const RValue* from = localCell(static_cast<uint32_t>(op->a));
    RValue* cell = localCell(static_cast<uint32_t>(op[3].a));
    if (!from || !cell || Value_Kind(from) != VALUE_REAL || Value_IsReleasable(cell) || g_ObjectModelEnabled)
        goto pushLocal;
    const double x = from->real, c = op[1].real;
    double r;
    switch (op[2].kind) {
        case VM_OPK_ADD_VD: r = x + c; break;
        case VM_OPK_SUB_VD: r = x - c; break;
        case VM_OPK_MUL_VD: r = x * c; break;
        default: r = x / c; break;
    }
    cell->real = r;
    cell->flags = 0;
    cell->kind = VALUE_REAL;
    VM_NEXT(4);
}
localCmpConstBranch: {
    const RValue* from = localCell(static_cast<uint32_t>(op->a));
    if (!from || Value_Kind(from) != VALUE_REAL || ((g_VMCounters.branches + 1) & 4095) == 0) goto pushLocal;
    ++g_VMCounters.branches;
    const bool truth = VM_CompareReals(op[2].a, from->real - op[1].real);
    if (truth == (op[3].kind == VM_OPK_BT)) {
        last = op + 3;
        op = ops + op[3].a;
        goto* FORMS[op->kind];
    }
    VM_NEXT(4);
}
#undef VM_NEXT
#undef VM_JUMP
#undef VM_REAL_OF

out:
    g_ScriptArgumentCount = savedCount;
    FinishRun(f, sp, f->before, result, ended && !f->errorStop, !f->localsGiven);
}

void Code_DispatchLoopDebug(VMFrame* f, RValue* result, bool disposeLocals) {
    const int32_t savedCount = g_ScriptArgumentCount;
    s_Current = f;
    uint8_t* sp = reinterpret_cast<uint8_t*>(f->stackBase);
    bool ended = true;
    f->running = -1;
    f->before = sp;
    for (;;) {
        while (f->pc < f->codeSize) {
            f->currentOffset = f->pc;
            uint32_t w = VM_LoadWord(f->code + f->pc);
            const uint8_t* operand = f->code + f->pc + 4;
            f->pc += 4;
            if (Debug_IsConnected()) {
                w = ServeDebugger(f, w);
                // The link may end the run (a runtime error while it was
                // served): the instruction it interrupted does not run.
                if (f->errorStop) break;
            }
            s_Current = f;
            if (VMWord_HasImmediate(w)) f->pc += VM_IMMEDIATE_SIZE[VMWord_Type1(w)];
            if (g_VMTrace) Code_ListInstruction(f->code, f->currentOffset, f->codeSize, g_DebugConsole);
            f->running = f->wordIndexTable ? f->wordIndexTable[f->currentOffset / 4] : 0;
            ++g_VMCounters.instructions;
            f->before = sp;
            sp = g_VMHandlers[VMWord_Handler(w)](w, sp, operand, f);
            s_Current = f;
            if (g_ScriptException.pending && !Caught(f, sp)) {
                ended = false;
                break;
            }
        }
        if (!ended || f->callDepth == 0) break;
        sp = Code_PopCallFrame(sp, f);
        sp = VM_PushValue(sp, Value_Real(0));
    }
    g_ScriptArgumentCount = savedCount;
    FinishRun(f, sp, f->before, result, ended && !f->errorStop, disposeLocals);
}

void Code_ExecuteVM(CCode* code, CInstance* self, CInstance* other, RValue* result, ZVObjectBase* locals, int32_t n,
                    RValue* args, int32_t, ZVObjectBase* data) {
    VMBuffer* buffer = code ? code->byteCode : nullptr;
    if (!buffer) return;
    ++g_VMCounters.runs;
    if (g_VMTrace) g_DebugConsole->Output("script = %s\n", code->name ? code->name : "");
    if (!buffer->BuildDispatchTable(code->startOffset)) {
        Error_RuntimeVM(nullptr, "Byte code of %s refused: %s (at %d)", code->name ? code->name : "", buffer->refusal,
                        buffer->refusalOffset);
        return;
    }
    if (n < 0 || !args) n = 0;
    // The stack holds the arguments, the sentinel record and the most the
    // code pushes; a run that needs more than a pool block gets its own.
    const int64_t need = 16 * (int64_t(n) + 1) + VM_RECORD_BYTES + buffer->maxStackBytes + VM_STACK_CALL_RESERVE;
    VMFrame f{};
    if (need <= VM_STACK_BYTES) {
        f.stackSize = VM_STACK_BYTES;
        f.stackBlock = VMStack_Take();
    } else {
        if (need > (64 << 20)) {
            Error_RuntimeVM(nullptr, "Stack overflow detected - %s", code->name ? code->name : "");
            return;
        }
        f.stackSize = static_cast<int32_t>(((need + VM_STACK_GROWTH - 1) / VM_STACK_GROWTH) * VM_STACK_GROWTH);
        f.stackBlock = static_cast<uint8_t*>(MEMORY_ALLOC(static_cast<uint32_t>(f.stackSize), true));
    }
    f.self = self;
    f.other = other;
    f.buffer = buffer;
    f.scriptName = code->name;
    f.debugTable = code->debugTable;
    f.sourceText = code->sourceText;
    f.pc = code->startOffset;
    VM_UseBuffer(&f, buffer);

    // The run holds its own copies of the arguments, released at its end.
    auto* argCopy = reinterpret_cast<RValue*>(VM_BlockTop(&f) - 16 * n - 16);
    for (int32_t i = 0; i < n; ++i) {
        Value_Copy(&argCopy[i], &args[i]);
        if (Value_Kind(&argCopy[i]) == VALUE_ARRAY && argCopy[i].arr && argCopy[i].arr->owner == &argCopy[i])
            argCopy[i].arr->owner = nullptr;
    }
    RValue* const savedArgs = g_ScriptArguments;
    const int32_t savedCount = g_ScriptArgumentCount;
    VM_SetArguments(argCopy, n);
    f.args = argCopy;
    f.argCount = n;
    auto* sentinel = reinterpret_cast<VMCallRecord*>(reinterpret_cast<uint8_t*>(argCopy) - VM_RECORD_BYTES);
    std::memset(sentinel, 0, sizeof *sentinel);
    sentinel->recordOffset = -1;
    f.stackBase = sentinel;

    f.outer = s_Current;
    if (s_Current) s_Current->inner = &f;
    s_Current = &f;
    if (locals) {
        f.locals = locals;
        f.localsGiven = 1;
    } else {
        f.locals = ZVObject_CreateLocals(g_InterpreterServices.localSlotCount ? g_InterpreterServices.localSlotCount() : 0);
        f.localsGiven = 0;
    }
    if (g_ObjectModelEnabled && f.locals) {
        ZVObjectContextScope scope(f.locals);
        RValue* slot0 = f.locals->Slot(0);
        Value_Release(slot0);
        slot0->obj = data;
        slot0->flags = 5;
        slot0->kind = VALUE_OBJECT;
        if (data) ZVObject_StoreHook(ZVObject_GetContextTop(), data);
    }

    auto unlink = [&] {
        if (f.outer) f.outer->inner = nullptr;
        s_Current = f.outer;
        VM_SetArguments(savedArgs, savedCount);
        if (!f.localsGiven && f.locals) ZVObject_Dispose(f.locals);
    };
    try {
        if (Debug_IsConnected() || g_VMTrace) Code_DispatchLoopDebug(&f, result, false);
        else Code_DispatchLoop(&f, result);
    } catch (...) {
        // The runner ends a game by unwinding (an exit request): the run lets
        // go of what it holds on the way, as an error would.
        if (f.stackBlock) FinishRun(&f, f.before, f.before, nullptr, false, true);
        unlink();
        throw;
    }
    unlink();
}

uint8_t* DoPopNull(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    if (VMWord_Opcode(w) == 0xFF) return Code_DoBreak(w, sp, op, f, true);
    const int32_t type = VMWord_Type1(w);
    if (type == VM_TYPE_VALUE) {
        RValue* v = VM_Value(sp);
        if (Value_Kind(v) == VALUE_UNSET) {
            JS_ThrowReferenceError("DoPopNull : Could not find variable");
            if (f->errorStop) return sp;
        }
        VM_ReleaseSlot(VM_TYPE_VALUE, sp);
        return sp + 16;
    }
    if (type == VM_TYPE_STRING) VM_ReleaseSlot(type, sp);
    return sp + Code_TypedItemSize(type);
}
