// Jumps and with-blocks.
//
// A with-block keeps its state on the value stack, in a record of
// pointer-sized words that pushenv lays out and popenv, the foot of the
// block's loop, consumes (top first):
//
//   one instance or none   0, saved other, saved self
//   two instances          the second, 0, saved other, saved self
//   three or more          -1, cursor, list, saved other, saved self
//
// One or two instances need no allocation. The list of the last form is
// gathered as With_Begin gathers it for compiled code ({null, first, ...,
// last but one}, self the last) and walked backwards by the cursor; popenv
// frees it when it reaches the null word, or at once in its exit form.
#include "core/Error.h"
#include "core/Memory.h"
#include "vm/Instance.h"
#include "vm/InterpreterInternal.h"
#include "vm/Limits.h"
#include "vm/With.h"

namespace {

constexpr intptr_t WORD_END = 0;
constexpr intptr_t WORD_LIST = -1;

uint8_t* PushWord(uint8_t* sp, intptr_t word) {
    sp -= 8;
    VM_Store<intptr_t>(sp, word);
    return sp;
}
intptr_t PopWord(uint8_t*& sp) {
    const intptr_t w = VM_Load<intptr_t>(sp);
    sp += 8;
    return w;
}
intptr_t Word(const void* p) { return reinterpret_cast<intptr_t>(p); }

void CountBranch() {
    if ((++g_VMCounters.branches & 4095) == 0 && g_InterpreterServices.processMessages)
        g_InterpreterServices.processMessages();
}

void Jump(uint32_t w, VMFrame* f) { VM_JumpTo(f, f->currentOffset + 4 * VMWord_BranchOffset(w)); }

bool Live(const CInstance* inst) { return inst && !inst->marked && !inst->deactivated; }

// Restores self and other from the record's two bottom words.
uint8_t* EndBlock(uint8_t* sp, VMFrame* f) {
    f->other = reinterpret_cast<CInstance*>(PopWord(sp));
    f->self = reinterpret_cast<CInstance*>(PopWord(sp));
    return sp;
}

}  // namespace

uint8_t* Code_Branch(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CountBranch();
    Jump(w, f);
    return sp;
}

uint8_t* Code_BranchTrue(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CountBranch();
    if (VM_PopInt32(sp) != 0) Jump(w, f);
    return sp;
}

uint8_t* Code_BranchFalse(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CountBranch();
    if (VM_PopInt32(sp) == 0) Jump(w, f);
    return sp;
}

uint8_t* Code_PushEnv(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CInstance* const self = f->self;
    CInstance* const other = f->other;
    if (w & VM_PUSHENV_OBJECT) {
        const RValue v = *VM_Value(sp);
        if (Value_Kind(&v) != VALUE_OBJECT || !v.obj) {
            Error_RuntimeVM(f, "FOo");
            return sp;
        }
        sp += 16;
        sp = PushWord(PushWord(PushWord(sp, Word(self)), Word(other)), WORD_END);
        f->other = self;
        f->self = static_cast<CInstance*>(v.obj);
        return sp;
    }
    const int32_t target = VM_PopInt32(sp);
    if (target == TARGET_GLOBAL || target == TARGET_LOCAL) {
        Error_RuntimeVM(f, target == TARGET_GLOBAL ? "Cannot use global in with statement"
                                                   : "Cannot use local in with statement");
        return sp;
    }
    sp = PushWord(PushWord(sp, Word(self)), Word(other));
    if (target == TARGET_SELF || target == TARGET_SELF_ALT) {
        f->other = self;
        return PushWord(sp, WORD_END);
    }
    if (target == TARGET_OTHER) {
        f->self = other;
        f->other = self;
        return PushWord(sp, WORD_END);
    }
    if (target >= INSTANCE_ID_FIRST) {
        CInstance* inst = Instance_FindById(target);
        if (Live(inst)) {
            f->self = inst;
            f->other = self;
            return PushWord(sp, WORD_END);
        }
    } else if (target == TARGET_ALL || target >= 0) {
        WithIterator it;
        CInstance* visit = self;
        CInstance* by = other;
        const int32_t count = With_Begin(&it, &visit, &by, target);
        if (count == 1 || count == 2) {
            // The one-instance list holds only its null word; of two, the
            // first is visited first, then the second from the record.
            CInstance* first = count == 2 ? it.list[1] : visit;
            Memory_Free(it.list);
            f->self = first;
            f->other = self;
            sp = PushWord(sp, WORD_END);
            return count == 2 ? PushWord(sp, Word(visit)) : sp;
        }
        if (count >= 3) {
            f->self = visit;
            f->other = self;
            return PushWord(PushWord(PushWord(sp, Word(it.list)), Word(it.cursor)), WORD_LIST);
        }
    }
    sp = PushWord(sp, WORD_END);
    Jump(w, f);
    return sp;
}

uint8_t* Code_PopEnv(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    const intptr_t top = VM_Load<intptr_t>(sp);
    if (((w >> 16) & 0xFF) == VM_POPENV_EXIT_TYPES) {
        if (top == WORD_LIST) {
            Memory_Free(reinterpret_cast<void*>(VM_Load<intptr_t>(sp + 16)));
            sp += 24;
        } else {
            while (PopWord(sp) != WORD_END) {
            }
        }
        return EndBlock(sp, f);
    }
    if (top == WORD_LIST) {
        auto** cursor = reinterpret_cast<CInstance**>(VM_Load<intptr_t>(sp + 8)) - 1;
        if (*cursor) {
            f->self = *cursor;
            VM_Store<intptr_t>(sp + 8, Word(cursor));
            Jump(w, f);
            return sp;
        }
        Memory_Free(reinterpret_cast<void*>(VM_Load<intptr_t>(sp + 16)));
        return EndBlock(sp + 24, f);
    }
    sp += 8;
    if (top == WORD_END) return EndBlock(sp, f);
    f->self = reinterpret_cast<CInstance*>(top);
    Jump(w, f);
    return sp;
}
