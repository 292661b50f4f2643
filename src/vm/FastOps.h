// The plain dispatch loop's own form of a code buffer: one record per
// instruction, decoded once when the buffer's tables are built, plus an
// end record at the instruction count (its `pc` the code's size).
//
// A record's kind picks the loop's inline form of the instruction; each
// inline form handles only the operands it is sure of (reals, locals held
// in the locals object's slot array) and otherwise runs the instruction's
// handler from the handler table, so every outcome other than the plain
// real one, errors included, is the handler's own. The verifier has proved
// the stack's shape before every instruction, so the inline forms read the
// slots the word's types name without checking them.
//
// Fused forms cover a whole run of instructions (a local plus a constant
// stored into a local, a comparison of a local with a constant and the
// branch on it) and stand on the run's first record only; the records
// after it keep their own kinds, so a jump into the middle of the run
// still finds each instruction whole.
#pragma once

#include <cstdint>

enum VMOpKind : uint8_t {
    VM_OPK_HANDLER,  // call the handler of the table
    VM_OPK_END,      // the record past the last instruction
    VM_OPK_PUSH8,    // an 8-byte slot known at build time (`bits`)
    VM_OPK_PUSH_LOCAL,
    VM_OPK_PUSH_ARG,
    VM_OPK_POP_LOCAL,
    VM_OPK_CONV_I_V,
    // Arithmetic on reals, by operator and by the (left, right) slot types:
    // value or real.
    VM_OPK_ADD_VV, VM_OPK_ADD_VD, VM_OPK_ADD_DV, VM_OPK_ADD_DD,
    VM_OPK_SUB_VV, VM_OPK_SUB_VD, VM_OPK_SUB_DV, VM_OPK_SUB_DD,
    VM_OPK_MUL_VV, VM_OPK_MUL_VD, VM_OPK_MUL_DV, VM_OPK_MUL_DD,
    VM_OPK_DIV_VV, VM_OPK_DIV_VD, VM_OPK_DIV_DV, VM_OPK_DIV_DD,
    // set on reals (`a` the comparison kind), by slot types.
    VM_OPK_SET_VV, VM_OPK_SET_VD, VM_OPK_SET_DV, VM_OPK_SET_DD,
    VM_OPK_B,
    VM_OPK_BT,
    VM_OPK_BF,
    // Fused: push.l X, push.d C, add/sub/mul/div .d.v, pop.v.v local Y.
    VM_OPK_LOCAL_OP_CONST_TO_LOCAL,
    // Fused: push.l X, push.d C, set.d.v, bt/bf.
    VM_OPK_LOCAL_CMP_CONST_BRANCH,
    VM_OPK_COUNT,
};

struct VMOp {  // 24 bytes
    uint8_t kind;
    uint8_t spare[3];
    uint32_t word;  // the instruction word (a breakpoint's original)
    int32_t pc;     // byte offset of the instruction
    int32_t a;      // local slot, argument number, jump target (instruction number), comparison kind
    union {
        double real;
        int64_t bits;
    };
};
static_assert(sizeof(VMOp) == 24, "records pack three to a 72-byte stride");

struct VMBuffer;
// Decodes the records of a buffer whose handler and word tables exist;
// returns a block of instructionCount + 1 records (Memory_Free frees it).
VMOp* VM_BuildOps(const VMBuffer* buffer);
