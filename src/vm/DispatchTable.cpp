// The handler table by opcode, and the pre-decoded tables a buffer gets on
// its first run: the handler of every instruction (with the four fast
// forms: a pop into a local, the int32-to-value conversion, and calls of
// built-ins and scripts by constant id), the instruction number of every
// word, the verifier's type of the top slot after every instruction, and
// the plain loop's decoded records.
// Code is verified before its tables exist; refused code never gets them
// and never runs.
#include "core/Memory.h"
#include "vm/Breakpoints.h"
#include "vm/FastOps.h"
#include "vm/InterpreterInternal.h"

const VMHandlerFn g_VMHandlers[VM_HANDLER_COUNT] = {
    Code_DoPush,   Code_PushLocal,  Code_PushGlobal,  Code_PushBuiltin, Code_PushShort, Code_DoPop,  Code_DoDup,
    DoConv,        DoMul,           DoDiv,            DoRem,            DoMod,          DoAdd,       DoSub,
    DoAnd,         DoOr,            DoXor,            DoNeg,            DoNot,          DoShl,       DoShr,
    DoSet,         Code_Branch,     Code_BranchTrue,  Code_BranchFalse, Code_DoCall,    Code_PushEnv, Code_PopEnv,
    Code_Return,   Code_Exit,       DoPopNull,        DoPopNull,
};

namespace {

VMHandlerFn Choose(uint32_t w, const uint8_t* operand) {
    const int32_t handler = VMWord_Handler(w);
    const bool imm = VMWord_HasImmediate(w);
    switch (handler) {
        case VM_OP_POP:
            if (VMWord_Type1(w) == VM_TYPE_VALUE && VMWord_Type2(w) == VM_TYPE_VALUE && VMWord_Short(w) == -7 && imm)
                return Code_PopToLocal;
            break;
        case VM_OP_CONV:
            if (VMWord_Mode(w) == 0 && VMWord_Type1(w) == VM_TYPE_INT32 && VMWord_Type2(w) == VM_TYPE_VALUE)
                return Code_ConvIntToValueFast;
            break;
        case VM_OP_CALL:
            if (VMWord_Type1(w) == VM_TYPE_INT32 && imm) {
                const int32_t id = VM_Load<int32_t>(operand);
                if (id >= 0 && id < VM_CALL_SCRIPT_BASE) return Code_CallBuiltinFast;
                if (id >= VM_CALL_SCRIPT_BASE && id <= VM_CALL_EXTENSION_BASE && id != VM_CALL_SCRIPT_EXECUTE)
                    return Code_CallScriptFast;
            }
            break;
        default:
            break;
    }
    return g_VMHandlers[handler];
}

}  // namespace

bool VMBuffer::BuildDispatchTable(int32_t start) {
    if (handlerTable) return true;
    if (refusal) return false;
    auto* found = new StackShapes();
    ByteCodeProblem problem{nullptr, 0};
    if (size < 0 || !ByteCode_VerifyShapes(bytes, size, start, found, &maxStackBytes, &problem)) {
        delete found;
        refusal = problem.what ? problem.what : "a negative code length";
        refusalOffset = problem.offset;
        return false;
    }
    shapes = found;
    const int32_t count = static_cast<int32_t>(found->before.size());
    auto** handlers = static_cast<void**>(MEMORY_ALLOC(sizeof(void*) * (static_cast<uint32_t>(count) + 1), true));
    auto* words = static_cast<int32_t*>(MEMORY_ALLOC(sizeof(int32_t) * (static_cast<uint32_t>(size / 4) + 1), true));
    int32_t i = 0;
    for (int32_t at = 0; at < size; ++i) {
        const uint32_t w = Breakpoint_OriginalWord(bytes + at);
        words[at / 4] = i;
        handlers[i] = reinterpret_cast<void*>(Choose(w, bytes + at + 4));
        at += VMWord_Size(w);
    }
    words[size / 4] = count;
    handlerTable = handlers;
    wordIndexTable = words;
    instructionCount = count;
    ops = VM_BuildOps(this);
    return true;
}

bool VM_UseBuffer(VMFrame* f, VMBuffer* buffer) {
    if (!buffer->handlerTable && !buffer->BuildDispatchTable(0)) return false;
    f->code = buffer->bytes;
    f->codeSize = buffer->size;
    f->handlerTable = buffer->handlerTable;
    f->wordIndexTable = buffer->wordIndexTable;
    f->ops = buffer->ops;
    return true;
}

int32_t VM_ShapeBelow(const VMBuffer* buffer, int32_t node, int32_t count) {
    for (; count > 0 && node > 0; --count) node = buffer->shapes->parent[static_cast<size_t>(node)];
    return node;
}

uint8_t* VM_ReleaseShape(uint8_t* sp, const VMBuffer* buffer, int32_t node, VMFrame* restore) {
    const StackShapes* shapes = buffer ? buffer->shapes : nullptr;
    while (shapes && node > 0) {
        const uint8_t type = shapes->type[static_cast<size_t>(node)];
        if (type == VM_SLOT_ENVIRONMENT) {
            // The record's form shows in its top word.
            const intptr_t top = VM_Load<intptr_t>(sp);
            if (top == -1) {
                Memory_Free(reinterpret_cast<void*>(VM_Load<intptr_t>(sp + 16)));
                sp += 40;
            } else {
                sp += top == 0 ? 24 : 32;
            }
            // Its two bottom words: the other and self it saved.
            if (restore) {
                restore->other = VM_Load<CInstance*>(sp - 16);
                restore->self = VM_Load<CInstance*>(sp - 8);
            }
        } else {
            VM_ReleaseSlot(type, sp);
            sp += VM_SLOT_SIZE[type];
        }
        node = shapes->parent[static_cast<size_t>(node)];
    }
    return sp;
}
