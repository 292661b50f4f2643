// The room's id maps of the layer system: layers by id, elements by id and
// instances' elements by instance id, over OpenHashMap with integer keys.
//
// Ids come from data files and scripts, so any 32-bit value can arrive.
// The map stores hash (key + 1) AND 0x7FFFFFFF with 0 meaning empty: the
// keys -1 and 2147483647 have no place and are never stored (a lookup of
// them finds nothing), and keys whose hashes coincide (-2 and 2147483646)
// are told apart by comparing the key itself.
#pragma once

#include <cstdint>

#include "core/OpenHashMap.h"

constexpr int32_t LAYER_MAP_CAPACITY = 128;

template <typename V>
int32_t IdMap_Slot(const OpenHashMap<int32_t, V>& map, int32_t key) {
    if (!map.entries || key == -1 || key == INT32_MAX) return -1;
    const int32_t hash = static_cast<int32_t>((static_cast<uint32_t>(key) + 1u) & 0x7FFFFFFFu);
    int32_t p = hash & map.mask;
    for (int32_t walked = 0; map.entries[p].hash != 0 && walked < map.capacity; ++walked) {
        if (map.entries[p].hash == hash && map.entries[p].key == key) return p;
        p = (p + 1) & map.mask;
    }
    return -1;
}

template <typename V>
V IdMap_Find(const OpenHashMap<int32_t, V>& map, int32_t key) {
    const int32_t p = IdMap_Slot(map, key);
    return p < 0 ? nullptr : map.entries[p].value;
}

template <typename V>
void IdMap_Insert(OpenHashMap<int32_t, V>& map, int32_t key, V value) {
    if (key == -1 || key == INT32_MAX) return;
    if (!map.entries) map.Init(LAYER_MAP_CAPACITY);
    const int32_t p = IdMap_Slot(map, key);
    if (p >= 0)
        map.entries[p].value = value;
    else
        map.InsertInt(key, value);
}

template <typename V>
void IdMap_Remove(OpenHashMap<int32_t, V>& map, int32_t key) {
    map.DeleteAt(IdMap_Slot(map, key));
}

// Removes the key only while it still maps to `value`.
template <typename V>
void IdMap_RemoveIf(OpenHashMap<int32_t, V>& map, int32_t key, V value) {
    const int32_t p = IdMap_Slot(map, key);
    if (p >= 0 && map.entries[p].value == value) map.DeleteAt(p);
}
