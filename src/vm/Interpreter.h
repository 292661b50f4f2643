// The byte-code interpreter: a run of a code object that holds byte code,
// the two dispatch loops, and what the loader, the debugger link and the
// object runtime reach of it.
//
// A run (Code_ExecuteVM) takes a 32 KB value stack from a pool and builds a
// VMFrame; a script call inside the run does not start a new run but pushes
// a call record below its arguments and switches the same frame to the
// callee's code, counting in `callDepth`; a return pops the record. Runs
// nest when a built-in (or the runtime through a built-in) runs code again:
// frames chain through `outer`, and Code_CurrentFrame is the innermost.
//
// Every typed stack slot takes a multiple of 8 bytes (values 16, every other
// type 8), so that every value on the stack, and every argument array a
// built-in or the `argument` variables read, is aligned. Byte code is
// verified before its first run (ByteCode_Verify): jumps land on
// instructions, the stack never underflows its frame, and every pop takes a
// slot of the type the instruction names, so no handler ever reads a slot as
// something it is not.
//
// Hooks for the object runtime (issue of the ECMAScript object model): the
// pending script exception (ObjectMode.h) is checked by both loops after
// every instruction; a thrower that found a catching frame sets that
// frame's `pc`/`nextIndex` to the catch code and records the stack position
// there; Code_PopCallFrame unwinds call records. Script function objects are
// run through Code_ExecuteVM with their locals object and data.
#pragma once

#include <cstdint>
#include <vector>

#include "core/RValue.h"
#include "core/VMFrame.h"

class CInstance;
struct CCode;
struct VMBuffer;
struct ZVObjectBase;
class tagIConsole;

// ---------------------------------------------------------------- runs
// Runs a byte-code object to its end. `args` are n contiguous values copied
// onto the run's stack; `ignored` is the caller's argument count that
// Code_Execute passes and the byte code does not see. With a result, the
// value left on top of the stack at the end is moved into it (it is not
// released first: callers pass fresh storage or a value they own).
void Code_ExecuteVM(CCode* code, CInstance* self, CInstance* other, RValue* result, ZVObjectBase* locals,
                    int32_t n, RValue* args, int32_t ignored, ZVObjectBase* data);
// The plain loop over the pre-decoded tables, and the loop that decodes
// every word and serves the debugger between instructions.
void Code_DispatchLoop(VMFrame* frame, RValue* result);
void Code_DispatchLoopDebug(VMFrame* frame, RValue* result, bool disposeLocals);
// The frame of the innermost run, or null.
VMFrame* Code_CurrentFrame();
void Code_SetCurrentFrame(VMFrame* frame);

// The value-stack blocks: taken from and given back to the pool of 32 KB
// blocks (a block from elsewhere, a grown stack, is freed).
uint8_t* VMStack_Take();
void VMStack_Give(uint8_t* block);
constexpr int32_t VM_STACK_BYTES = 32768;
constexpr int32_t VM_EVAL_STACK_BYTES = 16384;
// Bytes a script call keeps free; a call that finds less grows the stack.
constexpr int32_t VM_STACK_CALL_RESERVE = 1024;
constexpr int32_t VM_STACK_GROWTH = 16384;

// The size of a typed stack slot (0 for types above 6), and a slot as a
// value: numbers become reals, bool a bool, a string slot a string value
// holding the slot's record (no reference taken), type 9 undefined. Returns
// the address past the slot.
int32_t Code_TypedItemSize(int32_t type);
uint8_t* Code_TypedItemToValue(RValue* out, int32_t type, uint8_t* item);

// ---------------------------------------------------------------- verification
// What the verifier found: null when the code is sound, else the problem and
// the byte offset it was found at.
struct ByteCodeProblem {
    const char* what;
    int32_t offset;
};
// Checks the code from `start`: every instruction and its immediate lie
// inside the code, every opcode is known, every jump lands on an instruction
// or at the end, the stack never underflows and never holds more than a
// frame may take, every pop takes a slot of its instruction's type, and
// every join of paths agrees on the stack. A word an armed breakpoint
// replaced is read as the instruction it saved.
bool ByteCode_Verify(const uint8_t* code, int32_t size, int32_t start, ByteCodeProblem* problem);

// The stack shapes the verifier found, kept by a buffer for the end of its
// runs: a table of nodes {parent, slot type} in which node 0 is the empty
// stack and equal stacks are one node, and for every instruction the node
// of the stack before and after it (-1 where no path from the entry goes).
constexpr uint8_t VM_SLOT_ENVIRONMENT = 0xFE;  // a with-block's record
struct StackShapes {
    std::vector<int32_t> before, after;  // by instruction number
    std::vector<int32_t> parent;         // by node
    std::vector<uint8_t> type;           // by node; node 0 has none
};
bool ByteCode_VerifyShapes(const uint8_t* code, int32_t size, int32_t start, StackShapes* shapes, int32_t* maxBytes,
                           ByteCodeProblem* problem);

// ---------------------------------------------------------------- listings
// One instruction as text ("[%08x] %08x : " offset and word, the immediate's
// bytes, mnemonic, type suffixes and operand), written to the console;
// returns the offset of the next instruction.
int32_t Code_ListInstruction(const uint8_t* code, int32_t position, int32_t size, tagIConsole* console);
void Code_ListScript(const VMBuffer* buffer, tagIConsole* console);

// ---------------------------------------------------------------- source lines
// An entry of a code object's debug table: {byte-code offset, source position}.
struct DebugTableEntry {
    int32_t offset;
    int32_t position;
};
const DebugTableEntry* Code_FindDebugEntry(const VMBuffer* table, int32_t offset);
// The line number of the entry's source position (-1 without an entry or
// before the text); with `name`, a "#line" directive's file name in a new
// memory-manager text that the caller frees.
int32_t Code_GetSourceLine(const DebugTableEntry* entry, const char* sourceText, char** name);
// The text of that line in a static buffer, or "<unknown source line>".
const char* Code_GetSourceLineText(const DebugTableEntry* entry, const char* sourceText);

// ---------------------------------------------------------------- what the interpreter asks of others
// Filled by the runner at start-up; a null routine answers as without its
// owner (no string, no script, no extension function).
struct InterpreterServices {
    // Entry i of the game data's string table; null when i names none.
    const char* (*stringText)(int32_t index, bool* exists);
    // The byte code a script index runs; false when no script has that index.
    bool (*scriptCode)(int32_t script, CCode** code, const char** name);
    // The number of local-variable slots of the game (its locals objects).
    int32_t (*localSlotCount)();
    void (*processMessages)();  // Run_ProcessMessages
    bool (*extensionCall)(int32_t id, int32_t argc, RValue* args, RValue* result);
    // The debugger's string table of the expression being evaluated.
    const char* (*debugStringText)(int32_t index, bool* exists);
};
extern InterpreterServices g_InterpreterServices;

// Set by debug_event("VMBadRefsIgnore") (cleared by "VMBadRefsCrash"): a
// property of something that is no object, or a call of something not
// callable, gives undefined instead of raising.
extern bool g_VMBadRefsIgnored;
// The trace of "-trace": "script = %s", "script call = %s" and every
// instruction as it runs, on the debug console.
extern bool g_VMTrace;
// Counters the benchmarks and the debug overlay read.
struct VMCounters {
    uint64_t runs;
    uint64_t instructions;  // by the debugging loop and the trace only
    uint64_t branches;      // jumps executed, taken or not
    uint64_t stackGrowths;
};
extern VMCounters g_VMCounters;
