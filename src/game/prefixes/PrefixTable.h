// The prefix table `Prefix_Data`: one column per prefix id 0 to 39, rows 0 to
// 117 meaning what the same row of the item table means and rows 118 to 122
// only prefixes have; and `PrefixToItemCalc`, one combination mode per row
// (0 the item's own value, 1 add, 2 multiply, 3 any).
#pragma once

#include "game/GameVariables.h"
#include "vm/GameApi.h"

inline constexpr int32_t PREFIX_COUNT = 40;      // ids 0 to 39
inline constexpr int32_t PREFIX_ROW_COUNT = 123;  // rows 0 to 122
inline constexpr int32_t PREFIX_ITEM_ROW_COUNT = 118;  // rows shared with the item table

namespace PrefixRow {
// Rows 118 to 122, which only prefixes have.
inline constexpr int32_t CannotRemove = 118;
inline constexpr int32_t IsEnchantment = 119;
inline constexpr int32_t IsCurse = 120;
inline constexpr int32_t Reserved = 121;
inline constexpr int32_t AmountNotation = 122;
}  // namespace PrefixRow

namespace PrefixCalc {
inline constexpr int32_t Own = 0;
inline constexpr int32_t Add = 1;
inline constexpr int32_t Multiply = 2;
inline constexpr int32_t Any = 3;
}  // namespace PrefixCalc

inline RValue& PrefixData() { return Global(GameVar::Prefix_Data); }

template <typename V>
void SetPrefixData(int32_t row, int32_t id, const V& value) {
    SetElement(PrefixData(), row, id, value);
}
