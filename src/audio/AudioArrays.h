// The runtime's growable arrays of owned records: `cARRAY_CLASS` holds
// pointers to objects it deletes, `cARRAY_MEMORY` pointers to memory-manager
// blocks it frees. Slots may be null. Setting a length reallocates the item
// block (new slots are null); a shorter length deletes what falls off, and
// length 0 frees the block as well.
#pragma once

#include <cstdint>

#include "core/Memory.h"

// Sets the length of an item block of owned pointers: what falls off goes
// through `release`, new slots are null, length 0 frees the block.
template <typename T, typename Release>
void AudioArray_SetLength(T**& items, int32_t& length, int32_t n, Release release, const char* tag) {
    if (n < 0) n = 0;
    for (int32_t i = n; i < length; ++i) {
        release(items[i]);
        items[i] = nullptr;
    }
    if (n == 0) {
        Memory_Free(items);
        items = nullptr;
    } else if (n > length) {
        items = static_cast<T**>(Memory_Realloc(items, static_cast<uint32_t>(n) * sizeof(T*), tag, 283));
        for (int32_t i = length; i < n; ++i) items[i] = nullptr;
    }
    length = n;
}

template <typename T>
struct cARRAY_CLASS {
    int32_t length = 0;
    T** items = nullptr;

    void SetLength(int32_t n) {
        AudioArray_SetLength(
            items, length, n, [](T* item) { delete item; }, "Platform/cARRAY_CLASS");
    }
    T* Get(int32_t i) const { return i >= 0 && i < length ? items[i] : nullptr; }
    // The first null slot, else a slot appended after growing by `step`.
    int32_t Place(T* item, int32_t step) {
        for (int32_t i = 0; i < length; ++i)
            if (!items[i]) {
                items[i] = item;
                return i;
            }
        const int32_t at = length;
        SetLength(length + step);
        items[at] = item;
        return at;
    }
};

struct cARRAY_MEMORY {
    int32_t length = 0;
    char** items = nullptr;

    void SetLength(int32_t n) {
        AudioArray_SetLength(
            items, length, n, [](char* text) { Memory_Free(text); }, "Platform/cARRAY_MEMORY");
    }
    const char* Get(int32_t i) const { return i >= 0 && i < length ? items[i] : nullptr; }
    void Set(int32_t i, char* text) {
        Memory_Free(items[i]);
        items[i] = text;
    }
};
