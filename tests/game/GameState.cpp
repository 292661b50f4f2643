#include "GameState.h"

#include <cstdio>
#include <cstring>

#include "core/ValueConvert.h"
#include "game/GameVariables.h"

std::string GameState_Text(const RValue& v) {
    switch (Value_Kind(&v)) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10g", v.real);
            return buf;
        }
        case VALUE_INT32:
            return std::to_string(v.i32);
        case VALUE_INT64:
            return std::to_string(v.i64);
        case VALUE_STRING:
            return "\"" + std::string(Value_GetStringText(&v)) + "\"";
        default:
            return std::string("<") + Value_TypeName(&v) + ">";
    }
}

GameTable GameState_Table(const RValue& v) {
    GameTable table;
    if (Value_Kind(&v) != VALUE_ARRAY || !v.arr) return table;
    for (int32_t r = 0; r < v.arr->rowCount; ++r) {
        table.emplace_back();
        const ArrayRow& row = v.arr->rows[r];
        for (int32_t c = 0; c < row.length; ++c) table.back().push_back(GameState_Text(row.values[c]));
    }
    return table;
}

// Through a table: comparing the name in code once per variable makes a
// function of thousands of comparisons, which the compiler takes minutes
// to lay out.
int32_t GameState_SlotOf(const char* name) {
    struct Row {
        int32_t slot;
        const char* name;
    };
    static const Row rows[] = {
#define GAME_SLOT(s, n) {s, n},
        GAME_VARIABLE_TABLE(GAME_SLOT)
#undef GAME_SLOT
    };
    for (const Row& row : rows)
        if (std::strcmp(row.name, name) == 0) return row.slot;
    return -1;
}
