// PtrList: a growable pointer list whose null slots are reused. `count` is
// one past the highest slot ever used; the capacity grows by `step`.
#pragma once

#include <cstdint>

struct PtrList {
    int32_t capacity;
    int32_t count;
    int32_t step;
    void** items;
};

// Stores the item in the first null slot below count, else appends (growing
// by step when full); returns the slot.
int32_t PtrList_Add(PtrList* list, void* item);
// 0 frees the items (count 0); the same capacity changes nothing; any other
// value reallocates to n pointers. The block never shrinks.
void PtrList_SetCapacity(PtrList* list, int32_t n);
// Stores at an index (growing to hold it) and raises count past it.
void PtrList_Set(PtrList* list, int32_t index, void* item);
// The item, or null when the index is outside the capacity.
void* PtrList_Get(const PtrList* list, int32_t index);
