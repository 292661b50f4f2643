#include "vm/BuiltinVariable.h"

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/OpenHashMap.h"
#include "core/String.h"
#include "vm/Limits.h"
#include "vm/Services.h"
#include "vm/Variable.h"

void (*g_PlatformRegisterGlobalVariables)() = nullptr;

namespace {

struct VariableTable {
    BuiltinVariable records[BUILTIN_VARIABLE_MAX];
    int32_t count;
    int32_t firstGlobal;
    OpenHashMap<const char*, int32_t> names;
};
VariableTable s_Variables;

void ClearRecords() {
    for (BuiltinVariable& v : s_Variables.records) {
        if (v.name) Memory_Free(v.name);
        v = BuiltinVariable{};
    }
    s_Variables.count = 0;
    s_Variables.firstGlobal = 0;
}

}  // namespace

void Builtin_AddVariable(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
    if (s_Variables.count == BUILTIN_VARIABLE_MAX) {
        if (g_RunnerServices.showMessage)
            g_RunnerServices.showMessage("INTERNAL ERROR: Adding too many variables");
        else
            g_DebugConsole->Output("INTERNAL ERROR: Adding too many variables\n");
        return;
    }
    BuiltinVariable& v = s_Variables.records[s_Variables.count];
    if (v.name) Memory_Free(v.name);
    v.name = String_Duplicate(name);
    v.getter = getter;
    v.setter = setter;
    v.canSet = setter != nullptr;
    if (!s_Variables.names.entries) s_Variables.names.Init(128);
    s_Variables.names.InsertStr(v.name, s_Variables.count);
    ++s_Variables.count;
}

int32_t Builtin_FindVariable(const char* name) {
    if (!name || !s_Variables.names.entries) return -1;
    const int32_t at = s_Variables.names.FindStrExact(name);
    return at < 0 ? -1 : s_Variables.names.entries[at].value;
}

const char* Builtin_GetVariableName(int32_t index) {
    if (index < 0 || index >= s_Variables.count) return "<unknown built-in variable>";
    return s_Variables.records[index].name;
}

const BuiltinVariable* Builtin_GetVariable(int32_t index) {
    return index >= 0 && index < s_Variables.count ? &s_Variables.records[index] : nullptr;
}

int32_t Builtin_VariableCount() { return s_Variables.count; }
int32_t Builtin_FirstGlobalVariable() { return s_Variables.firstGlobal; }

void Builtin_InitVariables() {
    if (s_Variables.names.entries) s_Variables.names.Free();
    s_Variables.names.Init(128);
    ClearRecords();
    Builtin_RegisterInstanceVariables();
    s_Variables.firstGlobal = s_Variables.count;
    Builtin_RegisterGlobalVariables();
}

void Builtin_FreeVariables() {
    ClearRecords();
    if (s_Variables.names.entries) s_Variables.names.Free();
    Variable_FreeGlobalFlags();
}
