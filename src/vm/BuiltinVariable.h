// The built-in variable table: variables whose value lives in runtime state
// and is produced by a getter (and, where writable, taken by a setter).
// Instance variables come first, then the global ones; names are looked up
// only when code is bound, never per access.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

// Getters and setters receive the instance (self, or the one a target
// reached) and the array index (ARRAY_INDEX_NONE: none). Instance variables
// are only ever given an instance; the global ones ignore it.
using BuiltinVariableGetter = bool (*)(CInstance* inst, int32_t arrayIndex, RValue* out);
using BuiltinVariableSetter = bool (*)(CInstance* inst, int32_t arrayIndex, RValue* value);

struct BuiltinVariable {
    char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;
    bool canSet;
};

void Builtin_AddVariable(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
int32_t Builtin_FindVariable(const char* name);
const char* Builtin_GetVariableName(int32_t index);
const BuiltinVariable* Builtin_GetVariable(int32_t index);
int32_t Builtin_VariableCount();
// Indices below it are instance variables, from it on global ones.
int32_t Builtin_FirstGlobalVariable();
// Builds the table: instance variables, then the global ones.
void Builtin_InitVariables();
void Builtin_FreeVariables();

// The registrars of the two groups.
void Builtin_RegisterInstanceVariables();
void Builtin_RegisterGlobalVariables();
// The platform's registrar of os_type, os_device, os_version, os_browser,
// browser_width and browser_height, run at the end of the global group.
extern void (*g_PlatformRegisterGlobalVariables)();
