// Tear-down shared by the fixtures that link a small compiled game into the
// machine: frees the objects, the code list, the builtin variables, the
// constants and variable names, the instance change arrays and the global
// object, and leaves no code table behind. The fixture deletes its
// instances and clears its room first.
#pragma once

#include <initializer_list>

#include "core/Globals.h"
#include "core/InstanceArray.h"
#include "vm/BuiltinVariable.h"
#include "vm/Code.h"
#include "vm/Constants.h"
#include "vm/Object.h"
#include "vm/ScriptObject.h"
#include "vm/VariableNames.h"

inline void TestGame_FreeTables() {
    Object_FreeTable();
    Code_FreeList();
    Builtin_FreeVariables();
    Constant_FreeAll();
    Variable_FreeNames();
    for (InstanceArray* a : {&g_ObjectChangeArray, &g_DepthChangeArray, &g_ActivationArray}) InstanceArray_Free(a);
    if (g_GlobalObject) ZVObject_Dispose(g_GlobalObject);
    g_GlobalObject = nullptr;
    ZVObject_DeleteFreeList();
    g_InstanceVariableCount = g_GlobalVariableCount = 0;
    Code_SetTable(nullptr, 0);
}
