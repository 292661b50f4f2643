// The link with the compiled game code: one record through which the game
// module hands the runtime its built-in data file, its variable names by
// slot, the built-ins it calls by index, its code table and the head of the
// script stack-trace list.
#pragma once

#include <cstdint>

#include "core/Error.h"
#include "vm/Code.h"

// A variable the game code names. The first records are the user variables
// in slot order with ids 0, 1, 2 ...; records with id -1 name built-in
// variables. After binding every id is the runtime's variable id: a built-in
// variable's index (below 10000) or 100000 + the user variable's index.
struct VariableRecord {
    const char* name;
    int32_t id;
};

// A built-in the game code calls by index; after binding its call id
// (-1 when the name is not registered).
struct BuiltinReference {
    const char* name;
    int32_t id;
};

struct GameLink {
    const uint8_t* dataFile;  // a whole FORM file, or null
    uint32_t dataFileSize;
    int32_t globalSlotCount;
    int32_t instanceSlotCount;
    int32_t codeCount;
    VariableRecord** variables;    // null-terminated
    BuiltinReference** builtins;   // null-terminated
    const CodeTableEntry* codeTable;  // codeCount entries
    StackTraceRecord** stackTraceHead;
};

// Emitted with the game module: fills the record with its tables.
GameLink* GameLink_Fill(GameLink* link);

// Before the data file's chunks: slot counts, name lists, instance and
// global names from the first records, built-in variables named by records
// of id -1, the global object, the code table.
void GameLink_BindBeforeChunks(GameLink* link);
// After the chunks: every variable record's id and every built-in
// reference's call id, resolved by name.
void GameLink_BindAfterChunks(GameLink* link);
