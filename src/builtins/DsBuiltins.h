// The data-structure built-ins (ds_*): what the families share, and the
// C-level routines through which other runtime code builds maps and lists.
//
// Every built-in addresses its container by an id of its kind's table
// (core/DsTables.h). A bad id is reported as the non-fatal runner error
// "Data structure with index does not exist." and leaves the result as it
// is. The map built-ins hold "DsMutex" for their whole run.
#pragma once

#include <cstdint>
#include <span>

#include "core/DsTables.h"
#include "vm/ScriptObject.h"

#define DS_BUILTIN(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

struct DsBuiltinEntry {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any
};

std::span<const DsBuiltinEntry> DS_MapBuiltins();
std::span<const DsBuiltinEntry> DS_ListBuiltins();
std::span<const DsBuiltinEntry> DS_SequenceBuiltins();
std::span<const DsBuiltinEntry> DS_GridBuiltins();

// Registers the family with Builtin_AddFunction in its fixed order.
void DS_RegisterFunctions();

// tsl_release_mode: the checked pair of ds_grid_get / ds_grid_set (and the
// grids' mixed-kind warnings) while `checked`, else the unchecked pair.
void DS_SelectGridAccessors(bool checked);
// Hands both pairs to tsl_release_mode, which switches them.
void DS_AddGridReleaseSwitches();

// The container of the id argument, or null after the bad-id report.
void* DS_CheckedArg(DsIndexTable* table, const RValue* args, int index);

// Makes the result a new string of a container text and frees the text.
void DS_ResultText(RValue* result, char* text);
// The legacy flag of the stack, queue, list and grid reads: a third argument
// above 0.
bool DS_LegacyArg(int32_t argc, RValue* args);

// Runtime code that builds maps and lists.
bool DS_MapAdd(int32_t mapId, RValue* key, RValue* value);
int32_t DS_MapCreate();
void DS_MapClear(int32_t mapId);
bool DS_MapAddInt(int32_t mapId, const char* key, int32_t value);
bool DS_MapAddReal(int32_t mapId, const char* key, double value);
bool DS_MapAddInt64(int32_t mapId, const char* key, int64_t value);
bool DS_MapAddString(int32_t mapId, const char* key, const char* value);
bool DS_MapAddList(int32_t mapId, const char* key, int32_t listId);
bool DS_MapAddRealUnchecked(int32_t mapId, const char* key, double value);
bool DS_MapAddStringUnchecked(int32_t mapId, const char* key, const char* value);
int32_t DS_ListCreate();
void DS_ListClear(int32_t listId);
void DS_ListAddInt64(int32_t listId, int64_t value);
void DS_ListAddMap(int32_t listId, int32_t mapId);
CDS_List* DS_GetList(int32_t listId);

// The map that the networking events carry: made with 8 buckets the first
// time (and again after DS_DestroyAll), emptied every later time; its id.
int32_t Network_ResetAsyncMap();
