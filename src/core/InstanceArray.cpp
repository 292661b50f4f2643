#include "core/InstanceArray.h"

#include "core/Memory.h"

namespace {

void GrowWhenFull(InstanceArray* a) {
    if (a->count != a->capacity) return;
    a->capacity = a->capacity > 0 ? a->capacity * 2 : 1;
    Memory_ReallocArray(reinterpret_cast<void**>(&a->items), uint32_t(a->capacity) * uint32_t(sizeof(CInstance*)),
                        "Platform/MemoryManager", 74);
}

}  // namespace

void InstanceArray_Init(InstanceArray* a, int32_t capacity) {
    a->items = static_cast<CInstance**>(
        Memory_Alloc(uint64_t(capacity) * uint32_t(sizeof(CInstance*)), "Platform/List", 50, true));
    a->capacity = capacity;
    a->count = 0;
}

void InstanceArray_Free(InstanceArray* a) {
    Memory_Free(a->items);
    a->items = nullptr;
    a->capacity = 0;
    a->count = 0;
}

void InstanceArray_Add(InstanceArray* a, CInstance* instance) {
    GrowWhenFull(a);
    a->items[a->count++] = instance;
}

int32_t InstanceArray_AddUnique(InstanceArray* a, CInstance* instance) {
    GrowWhenFull(a);
    for (int32_t i = 0; i < a->count; ++i)
        if (a->items[i] == instance) return i;
    a->items[a->count] = instance;
    return a->count++;
}

CInstance* InstanceArray_Get(const InstanceArray* a, int32_t index) {
    if (index < 0 || index >= a->count) return nullptr;
    return a->items[index];
}
