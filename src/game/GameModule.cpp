// The game module's link with the runtime: the built-in data file, the code
// table and the variable table, all generated from assets/.
//
// Every routine of the code table is declared weak: a handler or script the
// game's code does not define yet links as null, and the runtime skips it
// with a trace line. The game's code is linked whole into the executable
// (see src/main), so a routine that is defined is always the one found.
#include "core/RValue.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/GameLink.h"

class CInstance;

extern const uint32_t g_GameDataFileSize;
extern const uint8_t g_GameDataFile[];

#define GAME_DECLARE_SCRIPT(name) \
    __attribute__((weak)) RValue* name(CInstance*, CInstance*, RValue*, int32_t, RValue**);
#define GAME_DECLARE_CODE(name) __attribute__((weak)) void name(CInstance*, CInstance*);
#define GAME_DECLARE(index, name, kind) GAME_DECLARE_##kind(name)
GAME_CODE_TABLE(GAME_DECLARE)

namespace {
#define GAME_ENTRY(index, name, kind) CodeTableEntry(#name, name),
// One spare entry keeps the array valid while the table is empty.
const CodeTableEntry s_CodeTable[GAME_CODE_COUNT + 1] = {GAME_CODE_TABLE(GAME_ENTRY)};

// The variables by slot: record i names slot i (instance and global alike).
#define GAME_VARIABLE(slot, name) VariableRecord{name, slot},
VariableRecord s_VariableRecords[GAME_VARIABLE_COUNT] = {GAME_VARIABLE_TABLE(GAME_VARIABLE)};
VariableRecord* s_Variables[GAME_VARIABLE_COUNT + 1] = {};

BuiltinReference* s_Builtins[] = {nullptr};
}  // namespace

GameLink* GameLink_Fill(GameLink* link) {
    for (int32_t i = 0; i < GAME_VARIABLE_COUNT; ++i) {
        s_VariableRecords[i].id = i;  // binding turns the slot into the runtime's id
        s_Variables[i] = &s_VariableRecords[i];
    }
    link->dataFile = g_GameDataFile;
    link->dataFileSize = g_GameDataFileSize;
    link->globalSlotCount = GAME_VARIABLE_COUNT;
    link->instanceSlotCount = GAME_VARIABLE_COUNT;
    link->codeCount = GAME_CODE_COUNT;
    link->variables = s_Variables;
    link->builtins = s_Builtins;
    link->codeTable = s_CodeTable;
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}
