#include "GameState.h"

#include <cstdio>

#include "core/ValueConvert.h"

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
