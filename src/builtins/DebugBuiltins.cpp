// Debug built-ins: the debug overlay switch, debug_event commands and the
// script call stack as an array.
#include <cstdio>
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/Debug.h"
#include "builtins/Registrars.h"
#include "core/Array.h"
#include "core/Console.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "vm/Interpreter.h"
#include "core/String.h"
#include "vm/BuiltinFunction.h"
#include "vm/DebugTags.h"

DebugSwitches g_DebugSwitches = {0, false, false, false};

namespace {

constexpr uint32_t OVERLAY_BIT = 2;

void F_ShowDebugOverlay(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (ArgBool(args, argc, 0))
        g_DebugSwitches.displayFlags |= OVERLAY_BIT;
    else
        g_DebugSwitches.displayFlags &= ~OVERLAY_BIT;
}

bool Starts(const char* text, const char* command, size_t n) { return std::strncmp(text, command, n) == 0; }

void F_DebugEvent(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgText command(args, argc, 0);
    const char* c = command.Get();
    if (Starts(c, "DumpMemory", 6)) {
        const int total = Memory_ReportTotal();
        g_DebugConsole->Output("Total memory used = %d(0x%08lx) bytes\n", total, static_cast<unsigned long>(total));
    } else if (Starts(c, "VMTraceOn", 9)) {
        g_DebugSwitches.vmTrace = true;
        g_VMTrace = true;
    } else if (Starts(c, "VMTraceOff", 10)) {
        g_DebugSwitches.vmTrace = false;
        g_VMTrace = false;
    } else if (Starts(c, "VMBadRefsIgnore", 15)) {
        g_DebugSwitches.badRefsCrash = false;
        g_VMBadRefsIgnored = true;
    } else if (Starts(c, "VMBadRefsCrash", 14)) {
        g_DebugSwitches.badRefsCrash = true;
        g_VMBadRefsIgnored = false;
    } else if (Starts(c, "MultithreadGCOn", 15)) {
        g_DebugSwitches.multithreadGC = true;
    } else if (Starts(c, "MultithreadGCOff", 15)) {
        g_DebugSwitches.multithreadGC = false;
    }
    if (g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_USER, "%s", c ? c : "");
}

}  // namespace

void Debug_CallStackArray(RValue* result) {
    int32_t count = 0;
    for (const StackTraceRecord* r = g_StackTraceHead; r; r = r->previous) ++count;
    Value_Release(result);
    result->arr = Array_Create(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    const RValue zero = Value_Real(0);
    Array_SetElement(result, &zero, count);
    int32_t i = 0;
    for (const StackTraceRecord* r = g_StackTraceHead; r; r = r->previous, ++i) {
        const char* name = r->name ? r->name : "";
        RValue text;
        if (r->line < 0) {
            Value_MakeString(&text, name);
        } else {
            const size_t n = std::strlen(name) + 16;
            char* line = static_cast<char*>(MEMORY_ALLOC(n, false));
            std::snprintf(line, n, "%s:%d", name, r->line + 1);
            Value_MakeString(&text, line);
            Memory_Free(line);
        }
        text.flags = 0;
        Array_SetElement(result, &text, i);
        Value_Release(&text);
    }
}

namespace {

void F_DebugGetCallstack(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Debug_CallStackArray(result); }

}  // namespace

void DebugBuiltins_Register() {
    Builtin_AddFunction("show_debug_overlay", F_ShowDebugOverlay, 1, 0);
    Builtin_AddFunction("debug_event", F_DebugEvent, 1, 0);
    Builtin_AddFunction("debug_get_callstack", F_DebugGetCallstack, 0, 0);
}
