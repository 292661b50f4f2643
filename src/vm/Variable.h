// Variable access by variable id, on targets, on the global object and along
// the scope chain.
//
// A variable id below 10000 is a built-in variable (an index into the
// built-in table), 100000 and above a slot variable (id - 100000 is the
// slot), -1 no variable. An array index travels beside the id:
// ARRAY_INDEX_NONE, or the combined index row * 32000 + column.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;
struct ZVObjectBase;

bool Variable_GetByIndex(ZVObjectBase* inst, int32_t id, int32_t arrayIndex, RValue* out);
bool Variable_SetByIndex(ZVObjectBase* inst, int32_t id, int32_t arrayIndex, RValue* value);

// Targets: -3 all live instances of the current room, 0..99999 an object
// index (its live instances and those of its descendants, then the step's
// pending ones), 100000 and above an instance id. Self and other are
// resolved by the caller.
bool Variable_GetByIndexOnTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* out);
bool Variable_SetByIndexOnTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* value);
// The same for a slot variable, named by its slot (not its id).
bool Variable_GetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out);
bool Variable_SetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* value);
const char* Variable_GetTargetObjectName(int32_t target);
// Set by Variable_GetByIndexOnTarget when no instance qualified.
extern bool g_VariableTargetNotFound;

bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, RValue* out);
void Variable_SetGlobal(int32_t id, int32_t arrayIndex, RValue* value);
bool Variable_GetOnScopeChain(int32_t id, int32_t arrayIndex, RValue* out);
void Variable_SetOnScopeChain(int32_t id, int32_t arrayIndex, RValue* value);
bool Variable_DeleteOnScopeChain(int32_t id, int32_t arrayIndex);

// The global-variable flags: one byte per global slot.
void Variable_InitGlobalFlags();
void Variable_FreeGlobalFlags();
bool Variable_IsGlobalFlagged(int32_t id);
int32_t Variable_GlobalFlagCount();
uint8_t Variable_GlobalFlag(int32_t slot);  // 0 outside the array
// Takes a memory-manager block of `length` bytes (null and 0 for none) in
// place of the array; a saved game's globals section brings its own.
void Variable_ReplaceGlobalFlags(uint8_t* bytes, int32_t length);
