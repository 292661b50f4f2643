// The byte-code instruction format, shared by the interpreter, the loader's
// verifier and the assembler and disassembler of tools/ (header only, so
// that the tools need no runtime library).
//
// Byte code is an array of little-endian 32-bit words. Each instruction is
// one word, followed by an immediate of 4 or 8 bytes when bit 30 is set:
//
//   bits 24-31  opcode byte: bits 24-28 select the handler, bit 30 says that
//               an immediate of the first type's size follows
//   bits 20-23  second type (the left operand of a binary operator, the
//               target type of conv, the source type of pop)
//   bits 16-19  first type (the right operand, the source of conv, the
//               type of a pushed immediate, the destination of pop)
//   bit  15     shr: unsigned shift
//   bits 8-11   operator mode (0 plain, others the object-mode forms); set:
//               the comparison kind
//   bits 0-15   short operand: push.i's value, the instance operand of push
//               and pop, call's argument count, break's sub-code
//   bits 0-22   branch offset in words, signed, from the instruction itself
#pragma once

#include <cstdint>
#include <cstring>

// Data types of operands, immediates and stack slots.
enum VMType : int32_t {
    VM_TYPE_REAL = 0,    // ".d"
    VM_TYPE_FLOAT = 1,   // ".f"
    VM_TYPE_INT32 = 2,   // ".i"
    VM_TYPE_INT64 = 3,   // ".l"
    VM_TYPE_BOOL = 4,    // ".b"
    VM_TYPE_VALUE = 5,   // ".v"
    VM_TYPE_STRING = 6,  // ".s"
    VM_TYPE_DEBUG_STRING = 7,  // ".ds": a string of the debugger's own table
    VM_TYPE_DELETE = 8,        // ".~"
    VM_TYPE_UNDEFINED = 9,     // ".u"
    VM_TYPE_SPECIAL = 15,      // ".e": push's short form, pop's rearranging form
};

// Handler numbers: the opcode byte's low five bits.
enum VMHandler : int32_t {
    VM_OP_PUSH = 0,
    VM_OP_PUSH_LOCAL = 1,
    VM_OP_PUSH_GLOBAL = 2,
    VM_OP_PUSH_BUILTIN = 3,
    VM_OP_PUSH_SHORT = 4,
    VM_OP_POP = 5,
    VM_OP_DUP = 6,
    VM_OP_CONV = 7,
    VM_OP_MUL = 8,
    VM_OP_DIV = 9,
    VM_OP_REM = 10,
    VM_OP_MOD = 11,
    VM_OP_ADD = 12,
    VM_OP_SUB = 13,
    VM_OP_AND = 14,
    VM_OP_OR = 15,
    VM_OP_XOR = 16,
    VM_OP_NEG = 17,
    VM_OP_NOT = 18,
    VM_OP_SHL = 19,
    VM_OP_SHR = 20,
    VM_OP_SET = 21,
    VM_OP_B = 22,
    VM_OP_BT = 23,
    VM_OP_BF = 24,
    VM_OP_CALL = 25,
    VM_OP_PUSHENV = 26,
    VM_OP_POPENV = 27,
    VM_OP_RET = 28,
    VM_OP_EXIT = 29,
    VM_OP_POPZ = 30,
    VM_OP_BREAK = 31,
    VM_HANDLER_COUNT = 32,
};

// The opcode bytes in use and their mnemonics. Two bytes share "call": the
// form with a function id (0xD9) and the callv form (0x99).
struct VMOpcodeInfo {
    uint8_t opcode;
    const char* name;
    int8_t typeCount;  // type suffixes the text form writes: 0, 1 or 2
};
inline constexpr VMOpcodeInfo VM_OPCODES[] = {
    {0xC0, "push", 1},   {0x80, "pushv", 1},  {0xC1, "push.l", 1}, {0xC2, "push.g", 1}, {0xC3, "push.b", 1},
    {0x84, "push.i", 1}, {0x45, "pop", 2},    {0x05, "popv", 2},   {0x86, "dup", 1},    {0x07, "conv", 2},
    {0x08, "mul", 2},    {0x09, "div", 2},    {0x0A, "rem", 2},    {0x0B, "mod", 2},    {0x0C, "add", 2},
    {0x0D, "sub", 2},    {0x0E, "and", 2},    {0x0F, "or", 2},     {0x10, "xor", 2},    {0x11, "neg", 1},
    {0x12, "not", 1},    {0x13, "shl", 2},    {0x14, "shr", 2},    {0x15, "set", 2},    {0xB6, "b", 0},
    {0xB7, "bt", 0},     {0xB8, "bf", 0},     {0x99, "call", 1},   {0xD9, "call", 1},   {0xBA, "pushenv", 0},
    {0xBB, "popenv", 0}, {0x9C, "ret", 1},    {0x9D, "exit", 1},   {0x9E, "popz", 1},   {0xFF, "break", 1},
};

inline constexpr const char* VM_TYPE_SUFFIXES[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                                     ".~", ".u", "",   "",   "",   "",   "",   ".e"};

// Immediate sizes as the dispatch loops and the table builder step over them.
inline constexpr int32_t VM_IMMEDIATE_SIZE[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

// Comparison kinds of set (the mode field).
enum VMCompare : int32_t {
    VM_CMP_LT = 1,
    VM_CMP_LE = 2,
    VM_CMP_EQ = 3,
    VM_CMP_NE = 4,
    VM_CMP_GE = 5,
    VM_CMP_GT = 6,
    VM_CMP_JS_LT = 7,
    VM_CMP_JS_GT = 8,
    VM_CMP_JS_LE = 9,
    VM_CMP_JS_GE = 10,
    VM_CMP_IN = 11,
    VM_CMP_JS_EQ = 12,
    VM_CMP_JS_NE = 13,
    VM_CMP_STRICT_EQ = 14,
    VM_CMP_STRICT_NE = 15,
};

// Bits of a variable reference word (the immediate of push.v and pop).
constexpr uint32_t VM_REF_ID_MASK = 0x0FFFFFFFu;
constexpr uint32_t VM_REF_CLEAR_CONFIGURABLE = 1u << 28;
constexpr uint32_t VM_REF_TARGET_IN_WORD = 1u << 29;  // else popped
constexpr uint32_t VM_REF_INSTANCE_ID = 1u << 30;     // target + 100000
constexpr uint32_t VM_REF_NO_INDEX = 1u << 31;        // else an index is popped

// Sub-codes of break.
constexpr uint32_t VM_BREAK_BREAKPOINT = 0;
constexpr uint32_t VM_BREAK_INDEX_CHECK = 0xFFFF;
// The break word a breakpoint writes over an instruction, and the word a
// stopping step runs instead of the instruction it stops at.
constexpr uint32_t VM_BREAK_WORD = 0xFFFF0000u;
constexpr uint32_t VM_STEP_BREAK_WORD = 0xFF0F0000u;
// The word of the push that the debugger's string fix-ups write.
constexpr uint32_t VM_PUSH_DEBUG_STRING_WORD = 0xC0070000u;

// The exit form of popenv carries this type byte.
constexpr uint32_t VM_POPENV_EXIT_TYPES = 0xF0;
// pushenv's object-value form.
constexpr uint32_t VM_PUSHENV_OBJECT = 1u << 23;

// Script ids at or above this, but not 499999, call scripts; ids above the
// extension base call extension functions; the rest built-ins.
constexpr int32_t VM_CALL_SCRIPT_BASE = 100000;
constexpr int32_t VM_CALL_SCRIPT_EXECUTE = 499999;
constexpr int32_t VM_CALL_EXTENSION_BASE = 500000;

// The operand layout of one instruction word.
inline uint32_t VMWord_Opcode(uint32_t w) { return w >> 24; }
inline int32_t VMWord_Handler(uint32_t w) { return static_cast<int32_t>((w >> 24) & 0x1F); }
inline bool VMWord_HasImmediate(uint32_t w) { return (w & 0x40000000u) != 0; }
inline int32_t VMWord_Type1(uint32_t w) { return static_cast<int32_t>((w >> 16) & 0xF); }
inline int32_t VMWord_Type2(uint32_t w) { return static_cast<int32_t>((w >> 20) & 0xF); }
inline int32_t VMWord_Mode(uint32_t w) { return static_cast<int32_t>((w >> 8) & 0xF); }
inline int32_t VMWord_Short(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }
inline uint32_t VMWord_ShortUnsigned(uint32_t w) { return w & 0xFFFF; }
inline int32_t VMWord_BranchOffset(uint32_t w) {
    const uint32_t v = w & 0x7FFFFF;
    return static_cast<int32_t>((v ^ 0x400000u) - 0x400000u);
}
// Bytes one instruction takes: the word and its immediate.
inline int32_t VMWord_Size(uint32_t w) { return 4 + (VMWord_HasImmediate(w) ? VM_IMMEDIATE_SIZE[VMWord_Type1(w)] : 0); }

inline uint32_t VM_LoadWord(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The mnemonic of an opcode byte; "unknown" for a byte no instruction uses.
inline const char* Code_OpcodeName(uint8_t opcode) {
    for (const VMOpcodeInfo& op : VM_OPCODES)
        if (op.opcode == opcode) return op.name;
    return "unknown";
}
inline const char* Code_TypeSuffix(int32_t type) { return type >= 0 && type < 16 ? VM_TYPE_SUFFIXES[type] : ""; }
// The immediate size the loader and the listing count (type 7 counts 0).
inline int32_t Code_DataTypeSize(int32_t type) {
    if (type == VM_TYPE_REAL || type == VM_TYPE_INT64) return 8;
    if (type == VM_TYPE_FLOAT || type == VM_TYPE_INT32 || type == VM_TYPE_BOOL || type == VM_TYPE_VALUE ||
        type == VM_TYPE_STRING)
        return 4;
    return 0;
}
