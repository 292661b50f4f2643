// One weapon block of an item family script: the id, the name, then the
// numbers and texts the block writes, each cell once, in the block's order.
// The data initialiser's `i` holds the id being written, as the family
// scripts leave it.
#pragma once

#include <initializer_list>
#include <vector>

#include "game/items/ItemTable.h"

struct ItemNumber {
    int32_t row;
    double value;
};
struct ItemText {
    int32_t row;
    const char* text;
};
struct ItemBlock {
    int32_t id;
    const char* name;
    std::vector<ItemNumber> numbers;
    std::vector<ItemText> texts;
};

// The colour number of red, green and blue.
inline constexpr double Rgb(int32_t r, int32_t g, int32_t b) { return r + 256.0 * g + 65536.0 * b; }

// Sets the initialiser's `i` to the id and answers it.
inline int32_t ItemBlock_Begin(CInstance* self, int32_t id) {
    SetSlotReal(self, GameVar::i, id);
    return id;
}

inline void ItemBlock_Write(CInstance* self, const ItemBlock& block) {
    const int32_t i = ItemBlock_Begin(self, block.id);
    SetItemData(ItemRow::Name, i, block.name);
    for (const ItemNumber& n : block.numbers) SetItemData(n.row, i, n.value);
    for (const ItemText& t : block.texts) SetItemData(t.row, i, t.text);
}

template <size_t N>
void ItemBlock_WriteAll(CInstance* self, const ItemBlock (&blocks)[N]) {
    for (const ItemBlock& block : blocks) ItemBlock_Write(self, block);
}
