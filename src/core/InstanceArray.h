// InstanceArray: a growable array of instance pointers that doubles when
// full.
#pragma once

#include <cstdint>

class CInstance;

struct InstanceArray {
    CInstance** items;
    int32_t capacity;
    int32_t count;
};

// Zeroed items for `capacity` pointers, count 0.
void InstanceArray_Init(InstanceArray* a, int32_t capacity);
// Frees the items; all fields 0.
void InstanceArray_Free(InstanceArray* a);
void InstanceArray_Add(InstanceArray* a, CInstance* instance);
// The instance's index, appending it when absent. A full array doubles even
// when the instance is already there.
int32_t InstanceArray_AddUnique(InstanceArray* a, CInstance* instance);
// The item, or null outside 0 .. count - 1.
CInstance* InstanceArray_Get(const InstanceArray* a, int32_t index);
