// The verifier run on every byte-code buffer before its first run.
//
// Handlers keep no tags on the stack: each trusts that the slots it pops
// have the types its instruction names. Byte code from a data file or from
// the debugger is outside input, so before it runs the verifier follows
// every path from the entry with an abstract stack of slot types and
// refuses code on which any handler could be handed something else: a jump
// into the middle of an instruction or outside the code, an instruction or
// immediate running past the end, an opcode no handler is meant for, a pop
// below the frame's own part of the stack, a slot of the wrong type, paths
// that meet with different stacks, or more stack than a frame may take.
//
// An abstract stack is a node of a tree of shapes: node 0 is the empty
// stack and each node is its parent with one more slot on top. Nodes are
// shared (a parent and a type always give the same child), so two paths
// hold the same stack exactly when they hold the same node, and a state is
// one number. The tree is kept with the buffer: it says what the stack
// holds before and after every instruction, which the end of a run uses to
// release what is left.
//
// Instructions that always raise a runtime error (a malformed pop, a
// conversion of a type without a slot, an operator pair without a result)
// end their path: the error ends the run, so nothing after them runs on it.
// A with-block's record is one opaque slot (its size changes as the block
// iterates); nothing may reach into it or past it.
//
// Catch and finally code is reached only by a throw: a call of the try
// built-in names its byte offsets as constant arguments, and a throw
// resumes there with the thrown value alone on the level's stack. Each such
// offset is one more entry, with that stack. (A try whose offsets are not
// constants adds none; the runtime refuses to resume at code not verified.)
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "vm/Breakpoints.h"
#include "vm/BuiltinFunction.h"
#include "vm/InterpreterInternal.h"
#include "vm/Operators.h"

namespace {

constexpr uint8_t ENV = VM_SLOT_ENVIRONMENT;
constexpr int32_t ENV_BYTES = 40;  // the largest with-record: five words
constexpr int32_t MAX_FRAME_BYTES = 1 << 20;

int32_t SlotBytes(uint8_t t) { return t == ENV ? ENV_BYTES : VM_SLOT_SIZE[t]; }

bool KnownOpcode(uint8_t opcode) {
    for (const VMOpcodeInfo& op : VM_OPCODES)
        if (op.opcode == opcode) return true;
    return false;
}

bool HasSlot(int32_t t) { return t >= 0 && t <= VM_TYPE_STRING; }

class Verifier {
public:
    Verifier(const uint8_t* code, int32_t size, ByteCodeProblem* problem) : code_(code), size_(size), problem_(problem) {
        parent_.push_back(-1);
        type_.push_back(0);
        bytes_.push_back(0);
        if (!Builtin_FindFunction("@@try_hook@@", &tryHook_) || tryHook_ >= VM_CALL_SCRIPT_BASE) tryHook_ = -1;
    }

    bool Run(int32_t start, StackShapes* shapes, int32_t* maxBytes) {
        if (size_ < 0 || (size_ & 3) != 0) return Fail("a code length that is not a whole number of words", 0);
        if (!MarkInstructions()) return false;
        if (start != size_) {
            if (start < 0 || start > size_ || !IsStart(start)) return Fail("an entry point that is no instruction", start);
            Reach(start, 0);
            while (!work_.empty()) {
                const int32_t at = work_.back();
                work_.pop_back();
                if (!Step(at)) return false;
            }
        }
        if (shapes) {
            shapes->before.assign(static_cast<size_t>(instructions_), -1);
            shapes->after.assign(static_cast<size_t>(instructions_), -1);
            for (size_t w = 0; w < instructionAt_.size(); ++w) {
                const int32_t i = instructionAt_[w];
                if (i < 0) continue;
                shapes->before[static_cast<size_t>(i)] = state_[w];
                shapes->after[static_cast<size_t>(i)] = after_[w];
            }
            shapes->parent = parent_;
            shapes->type = type_;
        }
        if (maxBytes) *maxBytes = maxBytes_;
        return true;
    }

private:
    bool Fail(const char* what, int32_t at) {
        if (problem_) *problem_ = ByteCodeProblem{what, at};
        return false;
    }

    uint32_t Word(int32_t at) const { return Breakpoint_OriginalWord(code_ + at); }

    // Walks the code linearly: every instruction starts where the one
    // before it ends, and the last one ends exactly at the end.
    bool MarkInstructions() {
        const size_t words = static_cast<size_t>(size_ / 4) + 1;
        instructionAt_.assign(words, -1);
        previous_.assign(words, -1);
        state_.assign(words, -1);
        after_.assign(words, -1);
        for (int32_t at = 0, last = -1; at < size_;) {
            const int32_t n = VMWord_Size(Word(at));
            if (at + n > size_) return Fail("an instruction whose immediate runs past the end of the code", at);
            instructionAt_[at / 4] = instructions_++;
            previous_[at / 4] = last;
            last = at;
            at += n;
        }
        return true;
    }

    bool IsStart(int32_t at) const { return at >= 0 && at < size_ && (at & 3) == 0 && instructionAt_[at / 4] >= 0; }

    // ------------------------------------------------------------ the shape tree
    int32_t Child(int32_t node, uint8_t type) {
        const int64_t key = (int64_t(node) << 8) | type;
        auto it = ids_.find(key);
        if (it != ids_.end()) return it->second;
        const int32_t id = static_cast<int32_t>(parent_.size());
        ids_.emplace(key, id);
        parent_.push_back(node);
        type_.push_back(type);
        bytes_.push_back(bytes_[static_cast<size_t>(node)] + SlotBytes(type));
        return id;
    }
    uint8_t Top(int32_t node) const { return type_[static_cast<size_t>(node)]; }
    int32_t Below(int32_t node) const { return parent_[static_cast<size_t>(node)]; }

    bool Push(int32_t& node, int32_t type, int32_t at) {
        if (!HasSlot(type) && type != ENV) return true;
        node = Child(node, static_cast<uint8_t>(type));
        const int32_t bytes = bytes_[static_cast<size_t>(node)];
        if (bytes > maxBytes_) maxBytes_ = bytes;
        if (bytes > MAX_FRAME_BYTES) return Fail("more stack than a frame may take", at);
        return true;
    }
    bool Pop(int32_t& node, int32_t type, int32_t at) {
        if (!HasSlot(type)) return true;
        if (node == 0) return Fail("a pop below the frame's part of the stack", at);
        if (Top(node) != type) return Fail("a pop of a slot of another type", at);
        node = Below(node);
        return true;
    }
    bool PopEither(int32_t& node, int32_t a, int32_t b, int32_t at) {
        if (node != 0 && (Top(node) == a || Top(node) == b)) {
            node = Below(node);
            return true;
        }
        return Fail(node == 0 ? "a pop below the frame's part of the stack" : "a pop of a slot of another type", at);
    }
    // The slots (top first) that the top `bytes` bytes make, or false when
    // they end inside a slot or reach a with-record or below the frame.
    bool TakeSlots(int32_t& node, int32_t bytes, std::vector<uint8_t>* taken) const {
        while (bytes > 0) {
            if (node == 0 || Top(node) == ENV) return false;
            bytes -= SlotBytes(Top(node));
            if (taken) taken->push_back(Top(node));
            node = Below(node);
        }
        return bytes == 0;
    }
    // Puts slots back (given top first).
    bool PutSlots(int32_t& node, const std::vector<uint8_t>& slots, int32_t at) {
        for (size_t i = slots.size(); i-- > 0;)
            if (!Push(node, slots[i], at)) return false;
        return true;
    }

    // ------------------------------------------------------------ paths
    void Reach(int32_t at, int32_t node) {
        if (at >= size_) {
            if (end_ < 0) end_ = node;
            else if (end_ != node) mismatch_ = at;
            return;
        }
        int32_t& state = state_[static_cast<size_t>(at / 4)];
        if (state < 0) {
            state = node;
            work_.push_back(at);
        } else if (state != node) {
            mismatch_ = at;
        }
    }

    bool Jump(int32_t from, int32_t offsetWords, int32_t node) {
        const int64_t target = int64_t(from) + int64_t(offsetWords) * 4;
        if (target < 0 || target > size_ || (target != size_ && !IsStart(static_cast<int32_t>(target))))
            return Fail("a jump that lands outside the code or inside an instruction", from);
        Reach(static_cast<int32_t>(target), node);
        return true;
    }

    // The operands of a variable reference: the array index, the target
    // and, for the property targets, the object (and key) values.
    bool PopReference(int32_t& node, uint32_t word, uint32_t ref, int32_t at) {
        if (!(ref & VM_REF_NO_INDEX) && !Pop(node, VM_TYPE_INT32, at)) return false;
        if (!(ref & VM_REF_TARGET_IN_WORD)) return Pop(node, VM_TYPE_INT32, at);
        const int32_t target = VMWord_Short(word);
        if (target == -9) return Pop(node, VM_TYPE_VALUE, at);
        if (target == -10) return Pop(node, VM_TYPE_VALUE, at) && Pop(node, VM_TYPE_VALUE, at);
        return true;
    }

    bool Step(int32_t at) {
        int32_t s = state_[static_cast<size_t>(at / 4)];
        const uint32_t w = Word(at);
        const uint8_t opcode = static_cast<uint8_t>(VMWord_Opcode(w));
        if (!KnownOpcode(opcode)) return Fail("an unknown opcode", at);
        const int32_t t1 = VMWord_Type1(w), t2 = VMWord_Type2(w);
        const bool imm = VMWord_HasImmediate(w);
        const int32_t next = at + VMWord_Size(w);
        const uint32_t ref = imm && next - at >= 8 ? VM_LoadWord(code_ + at + 4) : (VM_REF_TARGET_IN_WORD | VM_REF_NO_INDEX);
        bool falls = true;  // whether the path goes on to the next instruction
        switch (VMWord_Handler(w)) {
            case VM_OP_PUSH:
                if (t1 == VM_TYPE_VALUE) {
                    if (imm && VM_IMMEDIATE_SIZE[t1] != 4) return Fail("a variable push without its reference", at);
                    if (!PopReference(s, w, ref, at) || !Push(s, VM_TYPE_VALUE, at)) return false;
                } else if (t1 == VM_TYPE_SPECIAL) {
                    if (!Push(s, VM_TYPE_INT32, at)) return false;
                } else if (t1 <= VM_TYPE_DEBUG_STRING) {
                    if (!imm) return Fail("a push without its immediate", at);
                    if (!Push(s, t1 == VM_TYPE_DEBUG_STRING ? VM_TYPE_STRING : t1, at)) return false;
                }
                break;
            case VM_OP_PUSH_LOCAL:
            case VM_OP_PUSH_GLOBAL:
            case VM_OP_PUSH_BUILTIN:
                if (!imm || VM_IMMEDIATE_SIZE[t1] != 4) return Fail("a variable push without its reference", at);
                if (!Push(s, VM_TYPE_VALUE, at)) return false;
                break;
            case VM_OP_PUSH_SHORT:
                if (!Push(s, VM_TYPE_INT32, at)) return false;
                break;
            case VM_OP_POP:
                if (!StepPop(s, w, imm, ref, at, &falls)) return false;
                break;
            case VM_OP_DUP:
                if (!StepDup(s, w, at)) return false;
                break;
            case VM_OP_CONV: {
                const int32_t mode = VMWord_Mode(w);
                if (mode & 3) {
                    if (!Pop(s, t1, at) || !Push(s, (mode & 1) ? VM_TYPE_BOOL : VM_TYPE_VALUE, at)) return false;
                } else if (!HasSlot(t1) || !HasSlot(t2)) {
                    falls = false;
                } else if (!Pop(s, t1, at) || !Push(s, t2, at)) {
                    return false;
                }
                break;
            }
            case VM_OP_MUL: case VM_OP_DIV: case VM_OP_REM: case VM_OP_MOD: case VM_OP_ADD: case VM_OP_SUB:
            case VM_OP_AND: case VM_OP_OR: case VM_OP_XOR: case VM_OP_SHL: case VM_OP_SHR: {
                const int32_t result = VM_BinaryResultType(VMWord_Handler(w), w);
                if (!Pop(s, t1, at) || !Pop(s, t2, at)) return false;
                if (result < 0) falls = false;
                else if (!Push(s, result, at)) return false;
                break;
            }
            case VM_OP_NEG:
            case VM_OP_NOT:
                // The plain forms change the slot in place: the same type out.
                if (!Pop(s, t1, at) || !Push(s, VM_UnaryResultType(VMWord_Handler(w), w), at)) return false;
                break;
            case VM_OP_SET:
                if (!Pop(s, t1, at) || !Pop(s, t2, at) || !Push(s, VM_TYPE_BOOL, at)) return false;
                break;
            case VM_OP_B:
                falls = false;
                if (!Jump(at, VMWord_BranchOffset(w), s)) return false;
                break;
            case VM_OP_BT:
            case VM_OP_BF:
                if (!PopEither(s, VM_TYPE_BOOL, VM_TYPE_INT32, at) || !Jump(at, VMWord_BranchOffset(w), s)) return false;
                break;
            case VM_OP_CALL:
                if (!StepCall(s, w, imm, at, &falls)) return false;
                break;
            case VM_OP_PUSHENV:
                if ((w & VM_PUSHENV_OBJECT) ? !Pop(s, VM_TYPE_VALUE, at) : !Pop(s, VM_TYPE_INT32, at)) return false;
                if (!Push(s, ENV, at) || !Jump(at, VMWord_BranchOffset(w), s)) return false;
                break;
            case VM_OP_POPENV:
                if (s == 0 || Top(s) != ENV) return Fail("a with-block end without its record", at);
                if (((w >> 16) & 0xFF) != VM_POPENV_EXIT_TYPES && !Jump(at, VMWord_BranchOffset(w), s)) return false;
                s = Below(s);
                break;
            case VM_OP_RET:
                // The value returned is on top when the run ends here.
                if (HasSlot(t1) && !Pop(s, t1, at)) return false;
                if (!Push(s, HasSlot(t1) ? t1 : VM_TYPE_VALUE, at)) return false;
                falls = false;
                break;
            case VM_OP_EXIT:
                falls = false;
                break;
            case VM_OP_POPZ:
                if (!Pop(s, t1, at)) return false;
                break;
            case VM_OP_BREAK:
                if (VMWord_ShortUnsigned(w) == VM_BREAK_INDEX_CHECK && (s == 0 || Top(s) != VM_TYPE_INT32))
                    return Fail("an array-index check without an index on the stack", at);
                break;
        }
        after_[static_cast<size_t>(at / 4)] = s;
        if (falls) Reach(next, s);
        if (mismatch_ >= 0) return Fail("paths that meet with different stacks", mismatch_);
        return true;
    }

    bool StepPop(int32_t& s, uint32_t w, bool imm, uint32_t ref, int32_t at, bool* falls) {
        const int32_t dest = VMWord_Type1(w), source = VMWord_Type2(w);
        if (dest == VM_TYPE_SPECIAL) {
            // The rearranging form: the top slot moves below d bytes of
            // slots, then k bytes of whole slots are dropped.
            const int32_t d = 4 * static_cast<int8_t>(w & 0xFF), k = 4 * static_cast<int8_t>((w >> 8) & 0xFF);
            if (!HasSlot(source) || s == 0 || Top(s) != source) return Fail("a rearranging pop of another type", at);
            s = Below(s);
            std::vector<uint8_t> passed;
            if (d < 0 || !TakeSlots(s, d, &passed)) return Fail("a rearranging pop that splits a slot", at);
            if (!Push(s, source, at) || !PutSlots(s, passed, at)) return false;
            if (k < 0 || !TakeSlots(s, k, nullptr)) return Fail("a rearranging pop that leaves part of a slot", at);
            return true;
        }
        if (dest != VM_TYPE_INT32 && dest != VM_TYPE_VALUE) {
            *falls = false;  // "Instruction malformed"
            return true;
        }
        if (imm && VM_IMMEDIATE_SIZE[dest] != 4) return Fail("a pop without its reference", at);
        const bool valueFirst = dest == VM_TYPE_INT32;
        const bool popsValue = HasSlot(source) && source != VM_TYPE_FLOAT;
        const bool known = popsValue || (dest == VM_TYPE_VALUE && (source == VM_TYPE_DELETE || source == VM_TYPE_UNDEFINED));
        if (!known) {
            *falls = false;  // "Pop :: Execution Engine"
            return true;
        }
        if (valueFirst && !Pop(s, source, at)) return false;
        if (!PopReference(s, w, ref, at)) return false;
        if (!valueFirst && popsValue && !Pop(s, source, at)) return false;
        if (source == VM_TYPE_DELETE) return Push(s, VM_TYPE_VALUE, at);
        return true;
    }

    bool StepDup(int32_t& s, uint32_t w, int32_t at) {
        const int32_t t = VMWord_Type1(w);
        if (!(w & 0x8000) && ((w >> 8) & 0x7F)) {
            if (t != VM_TYPE_VALUE) return true;  // an error that moves nothing
            const int32_t a = 16 * ((w >> 4) & 0xF), b = 16 * (w & 0xF);
            std::vector<uint8_t> moved, passed;
            if (!TakeSlots(s, a, &moved) || !TakeSlots(s, b, &passed)) return Fail("a swap that splits a slot", at);
            return PutSlots(s, moved, at) && PutSlots(s, passed, at);
        }
        if (!HasSlot(t)) return true;
        const int32_t size = VM_SLOT_SIZE[t];
        if (w & 0x8000) {
            int32_t below = s;
            if (!TakeSlots(below, size * static_cast<int32_t>(w & 0x7FFF), nullptr) || below == 0 || Top(below) != t)
                return Fail("a copy of a slot that is not there", at);
            return Push(s, t, at);
        }
        const int32_t count = static_cast<int32_t>(w & 0xFF) + 1;
        int32_t check = s;
        for (int32_t i = 0; i < count; ++i) {
            if (check == 0) return Fail("a copy of slots that are not there", at);
            if (Top(check) != t) return Fail("a copy of slots of another type", at);
            check = Below(check);
        }
        for (int32_t i = 0; i < count; ++i)
            if (!Push(s, t, at)) return false;
        return true;
    }

    bool StepCall(int32_t& s, uint32_t w, bool imm, int32_t at, bool* falls) {
        const int32_t t = VMWord_Type1(w);
        const int32_t argc = static_cast<int32_t>(VMWord_ShortUnsigned(w));
        if (t == VM_TYPE_INT32) {
            if (!imm) return Fail("a call without its function id", at);
        } else if (t == VM_TYPE_VALUE) {
            if (!Pop(s, VM_TYPE_VALUE, at) || !Pop(s, VM_TYPE_VALUE, at)) return false;  // callee, self
        } else {
            *falls = false;  // "DoCall :: Execution Engine type error"
            return true;
        }
        for (int32_t i = 0; i < argc; ++i)
            if (!Pop(s, VM_TYPE_VALUE, at)) return false;
        if (t == VM_TYPE_INT32 && argc == 2 && tryHook_ >= 0 && VM_Load<int32_t>(code_ + at + 4) == tryHook_ &&
            !ReachHandlers(at))
            return false;
        return Push(s, VM_TYPE_VALUE, at);
    }

    // The constant that the two instructions before `at` make a value of (a
    // push of a number, then its conversion to a value); false when they
    // are anything else. `at` moves to the push.
    bool ConstantArgument(int32_t& at, int64_t* value) const {
        const int32_t conv = previous_[static_cast<size_t>(at / 4)];
        if (conv < 0) return false;
        const int32_t push = previous_[static_cast<size_t>(conv / 4)];
        if (push < 0) return false;
        const uint32_t c = Word(conv), p = Word(push);
        if (VMWord_Handler(c) != VM_OP_CONV || VMWord_Mode(c) != 0 || VMWord_Type2(c) != VM_TYPE_VALUE) return false;
        int32_t type = -1;
        double d = 0;
        if (VMWord_Handler(p) == VM_OP_PUSH_SHORT || (VMWord_Opcode(p) == 0xC0 && VMWord_Type1(p) == VM_TYPE_SPECIAL)) {
            type = VM_TYPE_INT32;
            d = VMWord_Short(p);
        } else if (VMWord_Opcode(p) == 0xC0 && VMWord_HasImmediate(p)) {
            type = VMWord_Type1(p);
            if (type == VM_TYPE_INT32) d = VM_Load<int32_t>(code_ + push + 4);
            else if (type == VM_TYPE_REAL) d = VM_Load<double>(code_ + push + 4);
            else if (type == VM_TYPE_INT64) d = static_cast<double>(VM_Load<int64_t>(code_ + push + 4));
            else return false;
        }
        if (type < 0 || VMWord_Type1(c) != type || !std::isfinite(d) || std::fabs(d) > 2147483647.0) return false;
        *value = static_cast<int64_t>(std::trunc(d));
        at = push;
        return true;
    }

    // A try built-in called at `at`: its catch offset (argument 0, pushed
    // last) and finally offset become entries with the thrown value alone
    // on the stack.
    bool ReachHandlers(int32_t at) {
        int64_t offsets[2];
        int32_t from = at;
        if (!ConstantArgument(from, &offsets[0]) || !ConstantArgument(from, &offsets[1])) return true;
        for (const int64_t offset : offsets) {
            if (offset == -1) continue;
            if (offset < 0 || offset >= size_ || !IsStart(static_cast<int32_t>(offset)))
                return Fail("an exception handler that is no instruction", at);
            int32_t entry = 0;
            if (!Push(entry, VM_TYPE_VALUE, at)) return false;
            Reach(static_cast<int32_t>(offset), entry);
        }
        return true;
    }

    const uint8_t* code_;
    int32_t size_;
    ByteCodeProblem* problem_;
    std::vector<int32_t> instructionAt_;  // instruction number by word, -1 inside immediates
    std::vector<int32_t> previous_;       // by word: the offset of the instruction before, -1 none
    int32_t tryHook_ = -1;                // the try built-in's call id, -1 when not registered
    int32_t instructions_ = 0;
    std::vector<int32_t> state_, after_;  // the shape before and after the instruction at a word
    std::vector<int32_t> parent_;
    std::vector<uint8_t> type_;
    std::vector<int32_t> bytes_;
    std::unordered_map<int64_t, int32_t> ids_;
    std::vector<int32_t> work_;
    int32_t end_ = -1;
    int32_t mismatch_ = -1;
    int32_t maxBytes_ = 0;
};

}  // namespace

bool ByteCode_VerifyShapes(const uint8_t* code, int32_t size, int32_t start, StackShapes* shapes, int32_t* maxBytes,
                           ByteCodeProblem* problem) {
    return Verifier(code, size, problem).Run(start, shapes, maxBytes);
}

bool ByteCode_Verify(const uint8_t* code, int32_t size, int32_t start, ByteCodeProblem* problem) {
    return Verifier(code, size, problem).Run(start, nullptr, nullptr);
}
