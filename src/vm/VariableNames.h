// The names behind variable numbers: global names by slot, instance names by
// slot with a hash for lookup by name, the flat list of user variable names
// that the link records bind to, and the locals of scripts.
#pragma once

#include <cstdint>

struct ZVObjectBase;

// Scope codes of the lookups (as the byte code encodes them).
constexpr int32_t SCOPE_INSTANCE = -1;
constexpr int32_t SCOPE_GLOBAL = -5;
constexpr int32_t SCOPE_ANY = -6;
constexpr int32_t SCOPE_LOCAL = -7;
constexpr int32_t SCOPE_INSTANCE_ALT = -9;
constexpr int32_t SCOPE_INSTANCE_ALT2 = -11;
constexpr int32_t SCOPE_LOCAL_ALT = -12;

// The debugger's scope numbers.
constexpr int32_t DEBUG_SCOPE_GLOBAL = 0;
constexpr int32_t DEBUG_SCOPE_INSTANCE = 1;
constexpr int32_t DEBUG_SCOPE_LOCAL = 2;
constexpr int32_t DEBUG_SCOPE_ANY = 3;

int32_t Variable_FindOrAddUser(const char* name);
int32_t Variable_FindOrAddId(const char* name);
void Variable_ResetNames(int32_t globalCount, int32_t instanceCount);
int32_t Variable_Register(const char* name, int32_t scope, int32_t index);
int32_t Variable_FindGlobalSlot(const char* name);
int32_t Variable_FindInstanceSlot(const char* name);
int32_t Variable_FindSlot(const ZVObjectBase* object, const char* name);
int32_t Variable_FindOrAddSlot(ZVObjectBase* object, const char* name);
int32_t Variable_FindIdByName(const char* name, int32_t debuggerScope);
const char* Variable_GetName(const char* codeName, int32_t scope, int32_t id);
const char* Variable_GetUserName(const char* codeName, int32_t scope, int32_t id);

// The locals of one script's code (from the data file's function chunk);
// the names are copied.
void Variable_AddScriptLocals(const char* codeName, int32_t count, const char* const* names);

// The locals tables in the order they were added: the code name, the number
// of locals and their names (false for an index outside the tables).
int32_t Variable_ScriptLocalsTableCount();
bool Variable_ScriptLocalsTable(int32_t table, const char** codeName, int32_t* count, const char* const** names);

// Number of names in the global and instance name lists.
int32_t Variable_GlobalNameCount();
int32_t Variable_InstanceNameCount();

// Numbers of instance and global variable slots of the game (from the link).
extern int32_t g_InstanceVariableCount;
extern int32_t g_GlobalVariableCount;

// Frees every registry (shutdown and before a new load).
void Variable_FreeNames();
