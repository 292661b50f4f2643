#include "vm/ScriptCall.h"

#include "core/Error.h"
#include "vm/Code.h"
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
    if (entry && entry->script) entry->script(self, other, result, argc, args);
    return result;
}
