// Decoding a buffer into the plain loop's records: the inline form of each
// instruction whose handler the table names, then the fused forms over runs
// of those.
#include "vm/FastOps.h"

#include "core/Memory.h"
#include "vm/Breakpoints.h"
#include "vm/InterpreterInternal.h"
#include "vm/Limits.h"

namespace {

constexpr int32_t TARGET_ARGUMENT = -13;

bool RealOrValue(int32_t type) { return type == VM_TYPE_REAL || type == VM_TYPE_VALUE; }

// The kind of an arithmetic or comparison record by its slot types; the
// four kinds of a family run (left, right) = VV, VD, DV, DD.
uint8_t ByTypes(uint8_t first, uint32_t w) {
    const bool leftValue = VMWord_Type2(w) == VM_TYPE_VALUE, rightValue = VMWord_Type1(w) == VM_TYPE_VALUE;
    return static_cast<uint8_t>(first + (leftValue ? 0 : 2) + (rightValue ? 0 : 1));
}

// A reference word's slot of the locals object, or -1.
int32_t LocalSlot(uint32_t ref) {
    const int32_t id = static_cast<int32_t>(ref & VM_REF_ID_MASK);
    return id >= VARIABLE_SLOT_BASE ? id - VARIABLE_SLOT_BASE : -1;
}

void Decode(VMOp* op, VMHandlerFn handler, const uint8_t* operand, int32_t size, const int32_t* words) {
    const uint32_t w = op->word;
    const bool imm = VMWord_HasImmediate(w);
    const int32_t t1 = VMWord_Type1(w);
    const int32_t code = VMWord_Handler(w);
    if (handler == Code_DoPush && imm) {
        if (t1 == VM_TYPE_REAL || t1 == VM_TYPE_INT64) {
            op->kind = VM_OPK_PUSH8;
            op->bits = VM_Load<int64_t>(operand);
        } else if (t1 == VM_TYPE_FLOAT || t1 == VM_TYPE_INT32 || t1 == VM_TYPE_BOOL) {
            op->kind = VM_OPK_PUSH8;
            op->bits = static_cast<int64_t>(VM_Load<uint32_t>(operand));
        } else if (t1 == VM_TYPE_SPECIAL) {
            op->kind = VM_OPK_PUSH8;
            op->bits = VMWord_Short(w);
        } else if (t1 == VM_TYPE_VALUE) {
            const uint32_t ref = VM_LoadWord(operand);
            const int32_t id = static_cast<int32_t>(ref & VM_REF_ID_MASK);
            const uint32_t plain = VM_REF_NO_INDEX | VM_REF_TARGET_IN_WORD;
            if ((ref & (plain | VM_REF_INSTANCE_ID)) == plain && VMWord_Short(w) == TARGET_ARGUMENT &&
                ((id >> 8) & 0xFF) == 0) {
                op->kind = VM_OPK_PUSH_ARG;
                op->a = id & 0xFF;
            }
        }
        return;
    }
    if (handler == Code_PushShort) {
        op->kind = VM_OPK_PUSH8;
        op->bits = VMWord_Short(w);
        return;
    }
    // Code the verifier never reached may set the immediate bit on a type
    // that carries no immediate: only a word that has its reference is read.
    if (handler == Code_PushLocal && VMWord_Size(w) == 8) {
        op->a = LocalSlot(VM_LoadWord(operand));
        if (op->a >= 0) op->kind = VM_OPK_PUSH_LOCAL;
        return;
    }
    if (handler == Code_PopToLocal) {
        const uint32_t ref = VM_LoadWord(operand);
        op->a = LocalSlot(ref);
        if (op->a >= 0 && (ref & VM_REF_NO_INDEX) && (ref & VM_REF_TARGET_IN_WORD)) op->kind = VM_OPK_POP_LOCAL;
        return;
    }
    if (handler == Code_ConvIntToValueFast) {
        op->kind = VM_OPK_CONV_I_V;
        return;
    }
    // Branch words keep their offset where other words keep types and mode:
    // the operators are told by their handler first.
    const bool realPair = RealOrValue(t1) && RealOrValue(VMWord_Type2(w));
    if (handler == DoAdd || handler == DoSub || handler == DoMul || handler == DoDiv) {
        if (!realPair || VMWord_Mode(w) != 0) return;
        const uint8_t first = handler == DoAdd   ? VM_OPK_ADD_VV
                              : handler == DoSub ? VM_OPK_SUB_VV
                              : handler == DoMul ? VM_OPK_MUL_VV
                                                 : VM_OPK_DIV_VV;
        op->kind = ByTypes(first, w);
        return;
    }
    if (handler == DoSet) {
        if (realPair && VMWord_Mode(w) >= VM_CMP_LT && VMWord_Mode(w) <= VM_CMP_GT) {
            op->kind = ByTypes(VM_OPK_SET_VV, w);
            op->a = VMWord_Mode(w);
        }
        return;
    }
    if (code == VM_OP_B || code == VM_OP_BT || code == VM_OP_BF) {
        if (handler != g_VMHandlers[code]) return;
        // Only jumps that land on an instruction or the end: code that the
        // verifier never reached may hold others, and they keep the handler.
        const int64_t target = int64_t(op->pc) + 4 * int64_t(VMWord_BranchOffset(w));
        if (target < 0 || target > size || (target & 3)) return;
        op->a = words[target / 4];
        op->bits = target;  // checked against the target's record once all exist
        op->kind = code == VM_OP_B ? VM_OPK_B : code == VM_OP_BT ? VM_OPK_BT : VM_OPK_BF;
    }
}

bool IsArithmeticOnValueAndReal(uint8_t kind) {
    return kind == VM_OPK_ADD_VD || kind == VM_OPK_SUB_VD || kind == VM_OPK_MUL_VD || kind == VM_OPK_DIV_VD;
}

bool IsBranch(uint8_t kind) { return kind == VM_OPK_B || kind == VM_OPK_BT || kind == VM_OPK_BF; }

bool PushesReal(const VMOp& op) { return op.kind == VM_OPK_PUSH8 && VMWord_Type1(op.word) == VM_TYPE_REAL; }

}  // namespace

VMOp* VM_BuildOps(const VMBuffer* buffer) {
    const int32_t count = buffer->instructionCount;
    auto* ops = static_cast<VMOp*>(MEMORY_ALLOC(sizeof(VMOp) * static_cast<uint32_t>(count + 1), true));
    int32_t i = 0;
    for (int32_t at = 0; at < buffer->size && i < count; ++i) {
        VMOp& op = ops[i];
        op = VMOp{};
        op.word = Breakpoint_OriginalWord(buffer->bytes + at);
        op.pc = at;
        op.kind = VM_OPK_HANDLER;
        Decode(&op, reinterpret_cast<VMHandlerFn>(buffer->handlerTable[i]), buffer->bytes + at + 4, buffer->size,
               buffer->wordIndexTable);
        at += VMWord_Size(op.word);
    }
    ops[count] = VMOp{};
    ops[count].kind = VM_OPK_END;
    ops[count].pc = buffer->size;
    ops[count].a = count;
    for (i = 0; i < count; ++i) {
        VMOp& op = ops[i];
        if (IsBranch(op.kind) && ops[op.a].pc != op.bits) op.kind = VM_OPK_HANDLER;
    }
    for (i = 0; i + 3 < count; ++i) {
        VMOp* run = ops + i;
        if (run[0].kind != VM_OPK_PUSH_LOCAL || !PushesReal(run[1])) continue;
        if (IsArithmeticOnValueAndReal(run[2].kind) && run[3].kind == VM_OPK_POP_LOCAL)
            run[0].kind = VM_OPK_LOCAL_OP_CONST_TO_LOCAL;
        else if (run[2].kind == VM_OPK_SET_VD && (run[3].kind == VM_OPK_BT || run[3].kind == VM_OPK_BF))
            run[0].kind = VM_OPK_LOCAL_CMP_CONST_BRANCH;
    }
    return ops;
}
