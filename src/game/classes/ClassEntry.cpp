#include "game/classes/ClassEntry.h"

namespace {
void Write(RValue& table, int32_t id, std::initializer_list<TableCell> cells) {
    for (const TableCell& cell : cells) SetElement(table, cell.row, id, static_cast<const RValue&>(cell.value));
}
}  // namespace

void ClassEntry_Write(int32_t id, std::initializer_list<TableCell> cells) { Write(ClassData(), id, cells); }
void AbilityEntry_Write(int32_t id, std::initializer_list<TableCell> cells) { Write(AbilityData(), id, cells); }
