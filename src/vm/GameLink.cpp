#include "vm/GameLink.h"

#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Limits.h"
#include "vm/ScriptObject.h"
#include "vm/VariableNames.h"

void GameLink_BindBeforeChunks(GameLink* link) {
    if (link->instanceSlotCount > 0) g_InstanceVariableCount = link->instanceSlotCount;
    if (link->globalSlotCount > 0 && !g_GlobalObject) g_GlobalVariableCount = link->globalSlotCount;
    // A game of byte code names its variables in the data file's variable
    // chunk, which the pre-pass has read; a module without names keeps them.
    const bool linkNames = link->variables && link->variables[0];
    if (linkNames || g_ByteCodeSource.count <= 0) Variable_ResetNames(g_GlobalVariableCount, g_InstanceVariableCount);
    VariableRecord** records = link->variables;
    for (int32_t i = 0; records && records[i]; ++i) {
        VariableRecord* record = records[i];
        if (i < g_InstanceVariableCount) Variable_Register(record->name, SCOPE_INSTANCE, i);
        if (i < g_GlobalVariableCount) Variable_Register(record->name, SCOPE_GLOBAL, i);
        if (record->id == VARIABLE_NONE) record->id = Builtin_FindVariable(record->name);
    }
    if (!g_GlobalObject)
        ZVObject_CreateGlobal(g_GlobalVariableCount > g_InstanceVariableCount ? g_GlobalVariableCount
                                                                             : g_InstanceVariableCount);
    Code_SetTable(link->codeTable, link->codeCount);
}

void GameLink_BindAfterChunks(GameLink* link) {
    for (VariableRecord** r = link->variables; r && *r; ++r) (*r)->id = Variable_FindOrAddId((*r)->name);
    for (BuiltinReference** b = link->builtins; b && *b; ++b) {
        int32_t id;
        Builtin_FindFunction((*b)->name, &id);
        (*b)->id = id;
    }
}
