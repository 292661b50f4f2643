#include "debug/DebugWatches.h"

#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Memory.h"
#include "core/Stream.h"
#include "core/String.h"
#include "core/Time.h"
#include "debug/DebugLink.h"
#include "debug/DebugPackets.h"
#include "debug/DebugSnapshots.h"
#include "debug/DebugWire.h"
#include "runner/GameHeader.h"
#include "runner/Options.h"
#include "vm/Breakpoints.h"
#include "vm/BuiltinFunction.h"
#include "vm/Code.h"
#include "vm/Instance.h"
#include "vm/Interpreter.h"
#include "vm/VariableNames.h"

namespace {

constexpr uint32_t PUSH_DEBUG_STRING_WORD = 0xC0070000;

// The string constants of the expression being evaluated (null outside an
// evaluation); an outer evaluation's table is put back when an inner one,
// made while the outer serves the link, ends.
std::vector<char*>* s_StringTable = nullptr;
CInstance* s_EvaluationInstance = nullptr;
// An evaluation that runs longer than this fails: code from the debugger
// must not hold the game for ever.
constexpr uint64_t EVALUATION_MICROSECONDS = 1000000;
uint64_t s_Deadline = 0;

// The debugging loop's look at the link while an expression runs: no
// request is served from inside another; only the time is checked.
void EvaluationTick() {
    if (uint64_t(Time_GetMicroseconds()) > s_Deadline) Error_RuntimeVM(Code_CurrentFrame(), "evaluation took too long");
    g_DebuggerLink.lastServiceTime = 0;
}

const char* EvalStringText(int32_t index, bool* exists) {
    if (!s_StringTable || index < 0 || size_t(index) >= s_StringTable->size()) {
        *exists = false;
        return nullptr;
    }
    *exists = true;
    return (*s_StringTable)[size_t(index)];
}

// Rewrites the word at `offset`; a site outside the code is skipped.
void Patch(uint8_t* code, uint32_t size, uint32_t offset, uint32_t keepMask, uint32_t value) {
    if (uint64_t(offset) + 4 > size) return;
    uint32_t word;
    std::memcpy(&word, code + offset, 4);
    word = (word & keepMask) | (value & ~keepMask);
    std::memcpy(code + offset, &word, 4);
}

// A compiled expression, read and patched.
struct Expression {
    char* text = nullptr;
    uint8_t* code = nullptr;
    uint32_t size = 0;
    std::vector<char*> strings;

    ~Expression() {
        Memory_Free(text);
        Memory_Free(code);
        for (char* s : strings) Memory_Free(s);
    }

    void Read(CStream* in) {
        text = Debug_ReadString(in);
        const uint32_t n = Wire_ReadU32(in);
        // The code cannot be longer than the request that carries it.
        size = n > uint32_t(Wire_Remaining(in) > 0 ? Wire_Remaining(in) : 0) ? uint32_t(Wire_Remaining(in)) : n;
        code = static_cast<uint8_t*>(MEMORY_ALLOC(size ? size : 1, true));
        Stream_ReadBytes(in, code, int32_t(size));
        for (uint32_t g = Wire_ReadU32(in); g > 0 && Wire_Remaining(in) > 0; --g) {
            char* name = Debug_ReadString(in);
            for (uint32_t k = Wire_ReadU32(in); k > 0 && Wire_Remaining(in) > 0; --k) {
                const uint32_t scope = Wire_ReadU32(in);
                const uint32_t offset = Wire_ReadU32(in);
                const int32_t id = name ? Variable_FindIdByName(name, int32_t(scope)) : -1;
                Patch(code, size, offset + 4, 0xF0000000u, uint32_t(id));
            }
            Memory_Free(name);
        }
        for (uint32_t g = Wire_ReadU32(in); g > 0 && Wire_Remaining(in) > 0; --g) {
            char* name = Debug_ReadString(in);
            int32_t id = -1;
            Builtin_FindFunction(name, &id);
            for (uint32_t k = Wire_ReadU32(in); k > 0 && Wire_Remaining(in) > 0; --k)
                Patch(code, size, Wire_ReadU32(in) + 4, 0, uint32_t(id));
            Memory_Free(name);
        }
        for (uint32_t s = Wire_ReadU32(in); s > 0 && Wire_Remaining(in) > 0; --s) strings.push_back(Debug_ReadString(in));
        for (uint32_t p = Wire_ReadU32(in); p > 0 && Wire_Remaining(in) > 0; --p) {
            const uint32_t offset = Wire_ReadU32(in);
            if (offset >= 4) Patch(code, size, offset - 4, 0, PUSH_DEBUG_STRING_WORD);
        }
    }

    // Runs the expression with its strings as the evaluation table.
    void Evaluate(RValue* result) {
        std::vector<char*>* saved = s_StringTable;
        s_StringTable = &strings;
        auto* buffer = new VMBuffer();
        buffer->bytes = code;
        buffer->size = int32_t(size);
        code = nullptr;  // the buffer owns the block now
        Debug_EvaluateCode(text, buffer, result);
        s_StringTable = saved;
    }
};

}  // namespace

void Debug_EvaluateCode(const char*, VMBuffer* buffer, RValue* result) {
    if (!s_EvaluationInstance) s_EvaluationInstance = new CInstance(0, 0, 0, 0, false);
    result->i64 = 0;
    result->flags = 0;
    result->kind = VALUE_UNSET;

    const bool savedCaught = g_ErrorsCaught;
    const bool savedDialogs = g_Options.showErrorDialogs;
    const int32_t savedStep = g_DebuggerLink.stepMode;
    auto* const savedLookup = g_InterpreterServices.debugStringText;
    // The expression runs in the loop that looks at the link, which here
    // only watches the time, and nothing in it may pause the game: a pause
    // inside a request could never be resumed.
    const DebuggerLink savedLink = g_DebuggerLink;
    const uint64_t savedDeadline = s_Deadline;
    s_Deadline = uint64_t(Time_GetMicroseconds()) + EVALUATION_MICROSECONDS;
    g_DebuggerLink.connected = true;
    g_DebuggerLink.tick = EvaluationTick;
    g_DebuggerLink.pause = nullptr;
    g_DebuggerLink.lastServiceTime = 0;
    g_ErrorsCaught = true;
    g_Options.showErrorDialogs = false;
    g_DebuggerLink.stepMode = -1;
    g_InterpreterServices.debugStringText = EvalStringText;
    g_ErrorPending = false;

    VMFrame* const current = Code_CurrentFrame();
    CInstance* self = current ? current->self : s_EvaluationInstance;
    CInstance* other = current ? current->other : s_EvaluationInstance;
    ZVObjectBase* locals = current ? current->locals : nullptr;

    // A code object of its own, named "watch", that owns the patched code.
    // The code is verified like any byte code before it runs: code that
    // leaves it, or breaks the stack, fails to evaluate.
    CCode code(-1, 0);
    code.name = "watch";
    code.byteCode = buffer;
    if (buffer->size > 0) {
        Code_ExecuteVM(&code, self, other, result, locals, 0, nullptr, 0, nullptr);
    }
    Code_SetCurrentFrame(current);

    g_DebuggerLink.connected = savedLink.connected;
    g_DebuggerLink.tick = savedLink.tick;
    g_DebuggerLink.pause = savedLink.pause;
    g_DebuggerLink.lastServiceTime = savedLink.lastServiceTime;
    s_Deadline = savedDeadline;
    g_DebuggerLink.stepMode = savedStep;
    g_InterpreterServices.debugStringText = savedLookup;
    if (g_ErrorPending) Value_SetString(result, "Unable to evaluate");
    g_ErrorsCaught = savedCaught;
    g_Options.showErrorDialogs = savedDialogs;
}

void Debug_EvaluateCondition(RValue* result, CStream* in) {
    Expression e;
    e.Read(in);
    e.Evaluate(result);
}

void Debug_EvaluateConditionBytes(RValue* result, const uint8_t* condition, int32_t length) {
    CStream in{1, 0, 0, nullptr};
    Stream_Attach(&in, const_cast<uint8_t*>(condition), length);
    Debug_EvaluateCondition(result, &in);
}

void Debug_EvaluateWatches(CStream* request, CStream* reply) {
    const uint32_t n = Wire_ReadU32(request);
    Wire_U32(reply, n);
    VMFrame* const current = Code_CurrentFrame();
    for (uint32_t k = 0; k < n && k < 0x80000000u && Wire_Remaining(request) > 0; ++k) {
        const uint32_t id = Wire_ReadU32(request);
        Expression e;
        e.Read(request);
        Code_SetCurrentFrame(current);
        RValue value;
        e.Evaluate(&value);
        Wire_U32(reply, id);
        Debug_WriteValue(&value, reply);
        Value_Release(&value);
    }
    Code_SetCurrentFrame(current);
}

void Debug_SetBreakpoints(const uint8_t* request, int32_t size) {
    CStream in{1, 0, 0, nullptr};
    Stream_Attach(&in, const_cast<uint8_t*>(request), size);
    for (int i = 0; i < 4; ++i) Wire_ReadU32(&in);
    const uint32_t count = Wire_ReadU32(&in);
    g_DebugLink.breakpointsReceived = true;
    const bool conditions = g_GameHeader.Version2();
    for (uint32_t k = 0; k < count && Wire_Remaining(&in) > 0; ++k) {
        const uint64_t address = Wire_ReadU64(&in);
        const uint32_t set = Wire_ReadU32(&in);
        uint8_t* block = nullptr;
        int32_t length = 0;
        if (conditions) {
            const uint32_t n = Wire_ReadU32(&in);
            length = n > uint32_t(Wire_Remaining(&in) > 0 ? Wire_Remaining(&in) : 0) ? Wire_Remaining(&in) : int32_t(n);
            if (length > 0) {
                block = static_cast<uint8_t*>(MEMORY_ALLOC(uint32_t(length), false));
                Stream_ReadBytes(&in, block, length);
            }
        }
        auto* at = reinterpret_cast<uint8_t*>(uintptr_t(address));
        if (set) {
            // Only the address of an instruction of live byte code is taken.
            Debug_AddBreakpoint(at, length, block);
        } else {
            Debug_RemoveBreakpoint(at);
            Memory_Free(block);
        }
    }
}
