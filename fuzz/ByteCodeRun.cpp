// Feeds random bytes to the interpreter as the byte code of a code object:
// the verifier must refuse whatever leaves the code or breaks the stack, and
// whatever it accepts must run without a fault. Runtime errors are caught
// (they end the run, as in a debugger's watch), and a run is stopped after
// its first 20000 instructions, so that loops end.
#include <cstdint>
#include <cstring>

#include "core/Console.h"
#include "core/Error.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "vm/Breakpoints.h"
#include "vm/BuiltinVariable.h"
#include "vm/Code.h"
#include "vm/GameGlobals.h"
#include "vm/GameLink.h"
#include "vm/Interpreter.h"
#include "vm/Object.h"

namespace {

const char* StringText(int32_t index, bool* exists) {
    static const char* const strings[] = {"", "a", "12", "x y"};
    *exists = index >= 0 && index < 4;
    return *exists ? strings[index] : nullptr;
}

int32_t LocalSlots() { return 8; }

// The debugging loop calls this every 20000 instructions: the run ends.
void Budget() { Error_RuntimeVM(Code_CurrentFrame(), "instruction budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_OutputConsole = &quiet;
    g_TraceConsole = &quiet;
    GameGlobals_Reset();
    Builtin_InitVariables();
    static GameLink link{};
    link.globalSlotCount = 16;
    link.instanceSlotCount = 16;
    link.stackTraceHead = &g_StackTraceHead;
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    GameLink_BindAfterChunks(&link);
    g_InterpreterServices.stringText = StringText;
    g_InterpreterServices.localSlotCount = LocalSlots;
    g_ErrorsCaught = true;
    g_DebuggerLink.connected = true;  // the loop that serves the link, and so the budget
    g_DebuggerLink.tick = Budget;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    auto* bytes = static_cast<uint8_t*>(MEMORY_ALLOC(uint32_t(size ? size : 1), false));
    if (size) std::memcpy(bytes, data, size);
    CCode code(-1, 0);
    code.name = "fuzz";
    code.byteCode = new VMBuffer();
    code.byteCode->bytes = bytes;
    code.byteCode->size = int32_t(size);
    RValue result;
    result.i64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNSET;
    g_DebuggerLink.lastServiceTime = 0;
    Code_ExecuteVM(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
    Value_Release(&result);
    g_ErrorPending = false;
    return 0;
}
