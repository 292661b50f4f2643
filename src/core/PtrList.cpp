#include "core/PtrList.h"

#include "core/Memory.h"

int32_t PtrList_Add(PtrList* list, void* item) {
    for (int32_t i = 0; i < list->count; ++i) {
        if (!list->items[i]) {
            list->items[i] = item;
            return i;
        }
    }
    if (list->count == list->capacity) {
        list->capacity += list->step;
        Memory_ReallocArray(reinterpret_cast<void**>(&list->items), uint32_t(list->capacity) * uint32_t(sizeof(void*)),
                            "Platform/cARRAY_CLASS", 283);
    }
    list->items[list->count] = item;
    return list->count++;
}

void PtrList_SetCapacity(PtrList* list, int32_t n) {
    if (n == list->capacity) return;
    if (n <= 0) {
        Memory_Free(list->items);
        list->items = nullptr;
        list->count = 0;
        list->capacity = 0;
        return;
    }
    Memory_ReallocArray(reinterpret_cast<void**>(&list->items), uint32_t(n) * uint32_t(sizeof(void*)),
                        "Platform/cARRAY_CLASS", 283);
    list->capacity = n;
    // The slots past the new capacity are gone for the list.
    if (list->count > n) list->count = n;
}

void PtrList_Set(PtrList* list, int32_t index, void* item) {
    if (index < 0) return;
    if (index >= list->capacity) {
        const int32_t grown = list->capacity + (list->step > 0 ? list->step : 1);
        PtrList_SetCapacity(list, index + 1 > grown ? index + 1 : grown);
    }
    list->items[index] = item;
    if (list->count <= index) list->count = index + 1;
}

void* PtrList_Get(const PtrList* list, int32_t index) {
    if (index < 0 || index >= list->capacity) return nullptr;
    return list->items[index];
}
