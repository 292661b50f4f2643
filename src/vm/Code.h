// Code objects: the one way the runtime runs a piece of game code (an event,
// a creation code, a global initialisation block).
//
// This runtime always runs compiled code: every code object binds to the
// entry of its index in the code table that the game module hands over, and
// byte code reaches the interpreter only from the debugger, which builds its
// own buffers.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

// The two shapes of compiled game code.
using EventRoutine = void (*)(CInstance* self, CInstance* other);
using ScriptRoutine = RValue* (*)(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args);

// An entry of the compiled-code table: "tsl_Script_<Name>" entries hold a
// script routine, "tsl_Object_<Object>_<Event>_<n>" entries an event routine.
struct CodeTableEntry {
    constexpr CodeTableEntry() = default;
    constexpr CodeTableEntry(const char* n, EventRoutine routine) : name(n), event(routine) {}
    constexpr CodeTableEntry(const char* n, ScriptRoutine routine) : name(n), script(routine) {}

    const char* name = nullptr;
    EventRoutine event = nullptr;
    ScriptRoutine script = nullptr;
};

struct StackShapes;
struct VMOp;

// A byte-code buffer. Its tables are built on its first run
// (BuildDispatchTable, which verifies the code first): one handler per
// instruction plus an empty entry, the instruction number of every 4-byte
// word (the entry past the last word holds the instruction count), and the
// verifier's stack shapes (what the stack holds before and after every
// instruction, for the end of a run).
struct VMBuffer {
    VMBuffer() = default;
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    // Builds the tables when there are none; the code is verified from
    // `start` first, and refused code gets no tables (`refusal` says why).
    // False when refused.
    bool BuildDispatchTable(int32_t start = 0);

    int32_t size = 0;
    int32_t localsCount = 0;
    int32_t argumentWord = 0;
    uint8_t* bytes = nullptr;  // freed unless it lies in the loaded game data (or `borrowed`)
    void** handlerTable = nullptr;
    int32_t* wordIndexTable = nullptr;
    VMOp* ops = nullptr;  // the plain loop's records (vm/FastOps.h)
    StackShapes* shapes = nullptr;
    int32_t instructionCount = 0;
    int32_t maxStackBytes = 0;   // the most the code pushes below its start
    const char* refusal = nullptr;
    int32_t refusalOffset = 0;
    bool borrowed = false;  // the bytes belong to someone else
};

constexpr int32_t CODE_KIND_FLAG0 = 1;
constexpr int32_t CODE_KIND_FLAG1 = 2;
constexpr int32_t CODE_KIND_CONSTANT = 3;

struct CCode {
    // Binds to entry `index` of the compiled-code table; an index outside it
    // leaves the object without routine (it runs nothing).
    CCode(int32_t index, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* next = nullptr;  // code-object chain, newest first
    int32_t kind = 0;
    uint8_t flagByte = 1;
    const char* sourceText = "";
    uint32_t reserved[11] = {};
    RValue constantValue;
    VMBuffer* byteCode = nullptr;
    VMBuffer* debugTable = nullptr;
    const char* displayText = "";
    const char* name = nullptr;
    int32_t codeIndex;
    const CodeTableEntry* compiledEntry = nullptr;
    bool detached = false;
    int32_t startOffset = 0;
    int32_t localsCount = 0;
    int32_t argumentCount = 0;
    int32_t codeFlags = 0;
};

// The byte code of a data file's code entries, as the loader hands it over:
// a code object whose index has no compiled routine binds to its entry.
struct CodeEntry {
    const char* name;
    uint8_t* bytes;  // inside the loaded data file
    int32_t size;
    int32_t localsCount;
    int32_t argumentWord;  // low 13 bits the argument count, top 3 bits the code flags
    int32_t startOffset;
    const char* sourceText;  // from the debug file, or null
    uint8_t* debugWords;     // {offset, position} pairs from the debug file, or null
    int32_t debugBytes;
};
struct ByteCodeSource {
    int32_t count;  // entries of the data file's code chunk; 0 without one
    bool (*entry)(int32_t index, CodeEntry* out);
};
extern ByteCodeSource g_ByteCodeSource;

// The compiled-code table of the game module (from the link record).
void Code_SetTable(const CodeTableEntry* table, int32_t count);
const CodeTableEntry* Code_GetEntry(int32_t index);
int32_t Code_TableCount();

// The code list: room and instance creation codes by list index.
int32_t Code_Add(int32_t index, int32_t flag);
CCode* Code_GetByIndex(int32_t index);
void Code_FreeList();

// The chain of live code objects whose index is not negative.
CCode* Code_ChainHead();
int32_t Code_ChainCount();

// Runs a code object; false when an error became pending while it ran.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argc);
// Shows the pending error the way Code_ExecuteOrReport does; false.
bool Code_ReportPending();
// The same; a failure shows the pending error (not fatal) and clears it.
bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argc);
// The same; a failure leaves the string "ERROR" in the result.
bool Code_ExecuteOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argc);

// Code_ExecuteOrReport for an event's code, with a scratch result: the
// compiled event routine is called straight away, anything else takes the
// general path.
inline bool Code_RunEvent(CInstance* self, CInstance* other, CCode* code);

void Code_Free(void* block);
const char* Code_GetCallstackText();
void Code_FinaliseStub();
void Code_ShutdownStub();

extern bool g_ErrorPending;

// Runtime switches set from the command line.
struct VmSwitches {
    bool executionEnabled;  // cleared by "-oldexec": no code runs
    bool vmTrace;           // "-vmtrace": script objects record their creation
};
extern VmSwitches g_VmSwitches;

// The compiled event routine a code object runs as; null when it has none.
inline EventRoutine Code_EventRoutine(const CCode* code) {
    const CodeTableEntry* entry = code ? code->compiledEntry : nullptr;
    return entry && (code->kind == CODE_KIND_FLAG0 || code->kind == CODE_KIND_FLAG1) ? entry->event : nullptr;
}

inline bool Code_RunEvent(CInstance* self, CInstance* other, CCode* code) {
    const EventRoutine routine = Code_EventRoutine(code);
    if (routine && g_VmSwitches.executionEnabled) {
        g_ErrorPending = false;
        routine(self, other);
        return !g_ErrorPending || Code_ReportPending();
    }
    RValue scratch = Value_Real(0);
    const bool ok = Code_ExecuteOrReport(self, other, code, &scratch, 0);
    Value_Release(&scratch);
    return ok;
}

// The last runtime error message kept for callers that show a pending error
// (a string value; Script_Perform replaces it with its "In script ..." text).
extern RValue g_ErrorPendingMessage;
