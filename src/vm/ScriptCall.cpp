#include "vm/ScriptCall.h"

#include "core/Error.h"
#include "core/Memory.h"
#include "vm/Code.h"
#include "vm/Interpreter.h"
#include "vm/Services.h"

RValue* g_ScriptArguments = nullptr;
int32_t g_ScriptArgumentCount = 0;

RValue* Script_ExecuteByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t index,
                              RValue** args) {
    result->kind = VALUE_REAL;
    result->i64 = 0;
    int32_t codeIndex = -1;
    if (!g_RunnerServices.scriptGetCode || !g_RunnerServices.scriptGetCode(index, &codeIndex)) {
        Error_Runtime("Trying to execute non-existing script.");
        return result;
    }
    if (codeIndex < 0) return result;
    const CodeTableEntry* entry = Code_GetEntry(codeIndex);
    if (entry && entry->script) {
        entry->script(self, other, result, argc, args);
        return result;
    }
    // A script of byte code runs with copies of the argument values.
    CCode* code = nullptr;
    const char* name = nullptr;
    if (!g_InterpreterServices.scriptCode || !g_InterpreterServices.scriptCode(index, &code, &name) || !code ||
        !code->byteCode)
        return result;
    RValue stackValues[16];
    RValue* values = argc <= 16 ? stackValues : static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * uint32_t(argc), false));
    for (int32_t i = 0; i < argc; ++i) values[i] = *args[i];
    Code_ExecuteVM(code, self, other, result, nullptr, argc, values, argc, nullptr);
    if (values != stackValues) Memory_Free(values);
    return result;
}
