// The game module's link with the runtime: the built-in data file and the
// code table, both generated from assets/game.json.
#include "core/RValue.h"
#include "game/GameResources.h"
#include "vm/GameLink.h"

class CInstance;

extern const uint32_t g_GameDataFileSize;
extern const uint8_t g_GameDataFile[];

#define GAME_DECLARE_SCRIPT(name) RValue* name(CInstance*, CInstance*, RValue*, int32_t, RValue**);
#define GAME_DECLARE_CODE(name) void name(CInstance*, CInstance*);
#define GAME_DECLARE(index, name, kind) GAME_DECLARE_##kind(name)
GAME_CODE_TABLE(GAME_DECLARE)

namespace {
#define GAME_ENTRY(index, name, kind) CodeTableEntry(#name, name),
// One spare entry keeps the array valid while the table is empty.
const CodeTableEntry s_CodeTable[GAME_CODE_COUNT + 1] = {GAME_CODE_TABLE(GAME_ENTRY)};

VariableRecord* s_Variables[] = {nullptr};
BuiltinReference* s_Builtins[] = {nullptr};
}  // namespace

GameLink* GameLink_Fill(GameLink* link) {
    link->dataFile = g_GameDataFile;
    link->dataFileSize = g_GameDataFileSize;
    link->globalSlotCount = 0;
    link->instanceSlotCount = 0;
    link->codeCount = GAME_CODE_COUNT;
    link->variables = s_Variables;
    link->builtins = s_Builtins;
    link->codeTable = s_CodeTable;
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}
