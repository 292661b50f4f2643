// Scripts: the SCPT chunk's table of named scripts, each bound at start-up
// to its routine in the game module's code table, and `Script_Perform`,
// which calls a script by index with arguments.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "runner/DataFile.h"

class CInstance;
struct CCode;
struct CodeTableEntry;

struct CScript {
    CCode* code = nullptr;  // byte code only; compiled scripts have none
    const CodeTableEntry* compiledEntry = nullptr;
    int32_t codeIndex = -1;
    char* name = nullptr;
};

// The arguments handed to Script_Perform.
struct ScriptArgs {
    int32_t capacity;
    RValue* values;
};

struct ChunkBody;
bool Script_LoadChunk(const ChunkBody& chunk);
void Script_FreeTable();
int32_t Script_GetCount();
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
CScript* Script_GetByIndex(int32_t index);
// The highest index with that name, or -1.
int32_t Script_FindByName(const char* name);
CScript* Script_FindCodeOwner(const char* name);
bool Script_Perform(int32_t index, CInstance* self, CInstance* other, int32_t count, RValue* result,
                    ScriptArgs* arguments);
bool Script_Prepare();
bool Text_Equal(const char* a, const char* b);
