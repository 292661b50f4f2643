// The game module's link with the runtime: the built-in data file, the code
// table and the variable table, all generated from assets/.
//
// Every routine of the code table is declared weak: a handler or script the
// game's code does not define yet links as null, and the runtime skips it
// with a trace line. The game's code is linked whole into the executable
// (see src/main), so a routine that is defined is always the one found.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/GameLink.h"

extern const uint32_t g_GameDataFileSize;
extern const uint8_t g_GameDataFile[];

namespace {
#define GAME_ENTRY(index, name, kind) CodeTableEntry(#name, name),
// One spare entry keeps the array valid while the table is empty.
const CodeTableEntry s_CodeTable[GAME_CODE_COUNT + 1] = {GAME_CODE_TABLE(GAME_ENTRY)};

// The variables by slot: record i names slot i (instance and global alike).
#define GAME_VARIABLE(slot, name) VariableRecord{name, slot},
VariableRecord s_VariableRecords[GAME_VARIABLE_COUNT] = {GAME_VARIABLE_TABLE(GAME_VARIABLE)};
// Then the built-in variables the game's code names.
VariableRecord* s_Variables[GAME_VARIABLE_COUNT + BuiltinVar::COUNT + 1] = {};
}  // namespace

GameLink* GameLink_Fill(GameLink* link) {
    for (int32_t i = 0; i < GAME_VARIABLE_COUNT; ++i) {
        s_VariableRecords[i].id = i;  // binding turns the slot into the runtime's id
        s_Variables[i] = &s_VariableRecords[i];
    }
    for (int32_t k = 0; k < BuiltinVar::COUNT; ++k) {
        s_Variables[GAME_VARIABLE_COUNT + k] = GameBuiltins_Variable(k);
        s_Variables[GAME_VARIABLE_COUNT + k]->id = -1;  // bound by name
    }
    link->dataFile = g_GameDataFile;
    link->dataFileSize = g_GameDataFileSize;
    link->globalSlotCount = GAME_VARIABLE_COUNT;
    link->instanceSlotCount = GAME_VARIABLE_COUNT;
    link->codeCount = GAME_CODE_COUNT;
    link->variables = s_Variables;
    link->builtins = GameBuiltins_References();
    link->codeTable = s_CodeTable;
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}
