// Writing the entries of the definition tables: one call per entry with its
// rows in writing order, numbers stored as reals and texts as new strings;
// every row left out keeps the default the table's driver wrote.
#pragma once

#include <initializer_list>

#include "game/abilities/AbilityTable.h"
#include "game/classes/ClassTable.h"

struct TableCell {
    int32_t row;
    LocalValue value;
};

// Class_Data[row, id] for each cell.
void ClassEntry_Write(int32_t id, std::initializer_list<TableCell> cells);
// Ability_Data[row, id] for each cell.
void AbilityEntry_Write(int32_t id, std::initializer_list<TableCell> cells);

// The body of an entry script without arguments whose result is real 0.
#define TABLE_SCRIPT(Name)                                                                                      \
    static void Name##_Write(CInstance* self, CInstance* other);                                                \
    RValue* tsl_Script_##Name(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {           \
        StackTraceScope trace("tsl_Script_" #Name, 1);                                                          \
        ScriptResult_Begin(result);                                                                             \
        Name##_Write(self, other);                                                                              \
        return result;                                                                                          \
    }                                                                                                           \
    static void Name##_Write([[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other)
