// What the interpreter's handlers share: the handler form, the typed slots
// of the value stack, the call record, and the handler table.
//
// The stack grows downward from the top of its block; `sp` points at the
// top slot. Slot sizes (Code_TypedItemSize): values 16 bytes, every other
// type 8 (an int32, float or bool in the low bytes, a string slot a
// RefString pointer that the slot owns). Since every slot is a multiple of
// 8 bytes and the block's top is 16-aligned, every slot is aligned for what
// it holds.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/RValue.h"
#include "core/ValueOps.h"
#include "core/VMFrame.h"
#include "vm/ByteCode.h"
#include "vm/Code.h"
#include "vm/Interpreter.h"

class CInstance;
struct ZVObjectBase;

using VMHandlerFn = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

inline constexpr int32_t VM_SLOT_SIZE[16] = {8, 8, 8, 8, 8, 16, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Loads and stores of slot contents and immediates.
template <typename T>
inline T VM_Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void VM_Store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}
inline RValue* VM_Value(uint8_t* p) { return reinterpret_cast<RValue*>(p); }

inline uint8_t* VM_PushValue(uint8_t* sp, const RValue& v) {
    sp -= 16;
    *VM_Value(sp) = v;
    return sp;
}
// Pushes a copy of a value: strings and arrays gain a reference. The stack
// never owns an array: a copy made here leaves the array's owner as it was.
uint8_t* VM_PushCopy(uint8_t* sp, const RValue* v);
inline uint8_t* VM_PushInt32(uint8_t* sp, int32_t i) {
    sp -= 8;
    VM_Store<int64_t>(sp, i);
    return sp;
}
inline uint8_t* VM_PushReal(uint8_t* sp, double d) {
    sp -= 8;
    VM_Store<double>(sp, d);
    return sp;
}
inline uint8_t* VM_PushString(uint8_t* sp, RefString* s) {
    sp -= 8;
    VM_Store<RefString*>(sp, s);
    return sp;
}
// conv.i.v: the int32 slot on top becomes a real value.
inline uint8_t* VM_ConvIntToValue(uint8_t* sp) {
    const int32_t i = VM_Load<int32_t>(sp);
    sp -= 8;
    RValue* v = VM_Value(sp);
    v->real = i;
    v->flags = 0;
    v->kind = VALUE_REAL;
    return sp;
}
inline int32_t VM_PopInt32(uint8_t*& sp) {
    const int32_t i = VM_Load<int32_t>(sp);
    sp += 8;
    return i;
}

// A value slot's value as a real, for the plain real fast paths.
inline bool VM_IsReal(const RValue* v) { return (v->kind & VALUE_KIND_MASK) == VALUE_REAL; }

// The outcome of a plain comparison (set's kinds 1 to 6) of two numbers
// whose difference left - right is d: equal within the math epsilon, and
// false for every kind when d is NaN.
inline bool VM_CompareReals(int32_t kind, double d) {
    const double e = g_MathEpsilon;
    if (std::isnan(d)) return false;
    switch (kind) {
        case VM_CMP_LT: return d < -e;
        case VM_CMP_LE: return d <= e;
        case VM_CMP_EQ: return -e <= d && d <= e;
        case VM_CMP_NE: return d < -e || d > e;
        case VM_CMP_GE: return d >= -e;
        case VM_CMP_GT: return d > e;
        default: return false;
    }
}

// Releases what a typed slot owns (a string reference, a value's payload)
// and leaves the slot empty (null, undefined), so that releasing it again
// does nothing: a handler that stops with an error leaves its operands for
// the end of the run to release.
void VM_ReleaseSlot(int32_t type, uint8_t* slot);
// A new RefString over a copy of the text (reference count 1); null text
// gives a record without text.
RefString* VM_NewString(const char* text);
RefString* VM_NewStringSized(const char* text, int32_t length);
void VM_ReleaseString(RefString* s);

// The call record a script call writes below its arguments. Offsets, not
// addresses, for the caller's record and arguments keep it valid when the
// stack block moves.
struct VMCallRecord {  // 96 bytes
    int32_t pc;
    int32_t spareWord;
    int32_t argCount;    // the current argument count before the call
    int32_t recordOffset;  // of the caller's record from the block's top; -1 none
    CInstance* self;
    CInstance* other;
    VMBuffer* buffer;  // null marks the sentinel of a run
    VMBuffer* debugTable;
    const char* sourceText;
    const char* scriptName;
    int64_t callerTopOffset;  // of the caller's own slots' top (above the call's operands)
    int32_t localsGiven;
    int32_t consumed;  // stack slots the call instruction took (arguments, callee)
    ZVObjectBase* locals;
    int64_t argsOffset;  // of the caller's arguments from the block's top
};
static_assert(sizeof(VMCallRecord) == 96, "the call record keeps 8-byte slots aligned");
constexpr int32_t VM_RECORD_BYTES = static_cast<int32_t>(sizeof(VMCallRecord));

inline VMCallRecord* VM_Record(VMFrame* f) { return f->stackBase; }
inline uint8_t* VM_BlockTop(const VMFrame* f) { return f->stackBlock + f->stackSize; }

// The current script arguments (the `argument` variables read them).
void VM_SetArguments(RValue* args, int32_t count);

// The handler table by opcode & 0x1F, and the handlers.
extern const VMHandlerFn g_VMHandlers[VM_HANDLER_COUNT];

uint8_t* Code_DoPush(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PushLocal(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PushGlobal(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PushBuiltin(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PushShort(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_DoPop(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PopToLocal(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_ConvIntToValueFast(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_DoDup(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoConv(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoMul(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoDiv(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoRem(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoMod(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoAdd(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoSub(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoAnd(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoOr(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoXor(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoNeg(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoNot(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoShl(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoShr(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoSet(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_Branch(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_BranchTrue(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_BranchFalse(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_DoCall(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_CallBuiltinFast(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_CallScriptFast(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PushEnv(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_PopEnv(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_Return(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* Code_Exit(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);
uint8_t* DoPopNull(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f);

// The script call: pushes the call record below the argc arguments at sp and
// switches the frame to the script's code; returns the callee's stack
// pointer.
// `taken` counts stack slots the call instruction took beyond the argc
// arguments (script_execute's index, callv's callee and self).
uint8_t* Code_CallScriptVM(int32_t script, int32_t argc, uint8_t* sp, VMFrame* frame, ZVObjectBase* locals,
                           ZVObjectBase* data, int32_t taken = 0);
// The same for a code object (a script function's code).
uint8_t* Code_CallCodeVM(CCode* code, const char* name, int32_t argc, uint8_t* sp, VMFrame* frame,
                         ZVObjectBase* locals, ZVObjectBase* data, int32_t taken = 0);
// The part of a return that restores the caller; returns the stack pointer
// with the record and the arguments popped.
uint8_t* Code_PopCallFrame(uint8_t* sp, VMFrame* frame);

// Sets pc and nextIndex to a byte offset of the running code.
inline void VM_JumpTo(VMFrame* f, int32_t pc) {
    f->pc = pc;
    f->nextIndex = f->wordIndexTable ? f->wordIndexTable[pc / 4] : 0;
}
// Makes a buffer's tables (and verifies its code) when it has none; copies
// them into the frame. False when the code was refused.
bool VM_UseBuffer(VMFrame* f, VMBuffer* buffer);

// Releases what the slots of a stack shape own, the top one at sp first
// (a with-record's list is freed); returns the address past them. With
// `restore`, the frame gets back the self and other that the outermost
// with-record released had saved.
uint8_t* VM_ReleaseShape(uint8_t* sp, const VMBuffer* buffer, int32_t node, VMFrame* restore = nullptr);
// The shape node `count` slots below a node.
int32_t VM_ShapeBelow(const VMBuffer* buffer, int32_t node, int32_t count);
