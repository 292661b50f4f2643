// OpenHashMap: open addressing with linear probing and Robin Hood
// displacement, for name-to-index tables and the slot maps of script
// objects.
//
// Entries sit inline {key, hash, value} (16 bytes for a 4-byte key and an
// 8-byte value, or the reverse). The stored hash is the key's hash
// with bit 31 cleared, and 0 marks an empty entry. A key's home is
// hash AND mask; its probe distance at position p is
// (capacity + p - home) AND mask. Insertion keeps the Robin Hood order: a
// carried entry takes the place of any resident that is nearer its home, so
// a lookup can stop at the first entry nearer its home than the probe has
// come. Lookups match on the stored hash alone: for integer keys (hash
// key + 1) that is the key; for names, two names with the same 31-bit hash
// are told apart only by FindStrExact. Name keys are stored as the caller's
// pointers, never copied.
//
// The map grows by doubling once it holds more than threshold = capacity x
// 0.6 (single precision, truncated) entries: a capacity-8 map grows when the
// sixth key is inserted.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/Memory.h"

// MurmurHash3 x86 32-bit of the text's bytes up to its terminating zero,
// seed 0.
uint32_t Hash_String(const char* text);

template <typename K, typename V>
struct OpenHashEntry {
    K key;
    int32_t hash;  // 0: empty
    V value;
};

template <typename K, typename V>
class OpenHashMap {
public:
    using Entry = OpenHashEntry<K, V>;

    static int32_t HashInt(int32_t key) { return key + 1; }

    // With `capacity` set (a power of two): fresh zeroed entries, count 0.
    // Entries already held are not freed.
    void Init() {
        mask = capacity - 1;
        entries = static_cast<Entry*>(
            Memory_Alloc(uint32_t(capacity) * uint32_t(sizeof(Entry)), "Platform/MemoryManager", 70, true));
        count = 0;
        threshold = ThresholdOf(capacity);
    }
    void Init(int32_t initialCapacity) {
        capacity = initialCapacity;
        Init();
    }

    // Releases the entry array.
    void Free() {
        Memory_Free(entries);
        entries = nullptr;
        capacity = count = mask = threshold = 0;
    }

    int32_t FindInt(int32_t key) const { return FindHash(HashInt(key) & 0x7FFFFFFF); }
    int32_t FindStr(const char* name) const { return FindHash(int32_t(Hash_String(name) & 0x7FFFFFFF)); }

    // As FindStr, but an entry matches only when its name text is equal too.
    int32_t FindStrExact(const char* name) const {
        if (!entries) return -1;
        const int32_t h = int32_t(Hash_String(name) & 0x7FFFFFFF);
        int32_t p = h & mask;
        for (int32_t i = 0; entries[p].hash != 0; ++i) {
            if (entries[p].hash == h && SameText(entries[p].key, name)) return p;
            if (i > Distance(p)) break;
            p = (p + 1) & mask;
        }
        return -1;
    }

    // Names are short: comparing them here costs less than a library call
    // (property lookups by name go through this on every access).
    static bool SameText(const char* a, const char* b) {
        while (*a && *a == *b) ++a, ++b;
        return *a == *b;
    }

    void InsertStr(const char* name, V value) { Insert(name, value, int32_t(Hash_String(name) & 0x7FFFFFFF)); }
    void InsertInt(int32_t key, V value) { Insert(key, value, HashInt(key) & 0x7FFFFFFF); }

    void Grow() {
        Entry* old = entries;
        const int32_t oldCapacity = capacity;
        capacity *= 2;
        Init();
        for (int32_t i = 0; i < oldCapacity; ++i)
            if (old[i].hash != 0) Insert(old[i].key, old[i].value, old[i].hash);
        Memory_Free(old);
        threshold = ThresholdOf(capacity);
    }

    // The n-th entry in use, in entry order.
    V* GetNth(int32_t n, K* keyOut) {
        if (n < 0 || n >= count) return nullptr;
        for (int32_t i = 0; i < capacity; ++i) {
            if (entries[i].hash == 0) continue;
            if (n-- == 0) {
                *keyOut = entries[i].key;
                return &entries[i].value;
            }
        }
        return nullptr;
    }

    // From entry *position on, the first in use; *position moves past it.
    // Start with *position = 0; null after the last.
    V* Next(int32_t* position, K* keyOut) {
        for (int32_t i = *position; i < capacity; ++i) {
            if (entries[i].hash == 0) continue;
            *position = i + 1;
            *keyOut = entries[i].key;
            return &entries[i].value;
        }
        *position = capacity + 1;
        return nullptr;
    }

    // Removes the entry at `index` by shifting the entries after it that are
    // away from their home back by one.
    void DeleteAt(int32_t index) {
        if (index < 0 || index >= capacity || entries[index].hash == 0) return;
        int32_t cur = index;
        for (int32_t next = (cur + 1) & mask; entries[next].hash != 0 && Distance(next) != 0; next = (cur + 1) & mask) {
            entries[cur] = entries[next];
            cur = next;
        }
        entries[cur] = Entry{};
        --count;
    }

    int32_t Distance(int32_t p) const { return (capacity + p - (entries[p].hash & mask)) & mask; }

    static int32_t ThresholdOf(int32_t cap) { return int32_t(float(cap) * 0.6f); }

    int32_t capacity = 0;
    int32_t count = 0;
    int32_t mask = 0;
    int32_t threshold = 0;
    Entry* entries = nullptr;

private:
    int32_t FindHash(int32_t h) const {
        if (!entries) return -1;
        int32_t p = h & mask;
        for (int32_t i = 0; entries[p].hash != 0; ++i) {
            if (entries[p].hash == h) return p;
            if (i > Distance(p)) break;
            p = (p + 1) & mask;
        }
        return -1;
    }

    void Insert(K key, V value, int32_t h) {
        if (count > threshold) Grow();
        ++count;
        int32_t p = h & mask;
        int32_t d = 0;
        for (;;) {
            Entry& e = entries[p];
            if (e.hash == 0) {
                e.key = key;
                e.value = value;
                e.hash = h;
                return;
            }
            const int32_t r = Distance(p);
            if (r < d) {
                K k = e.key;
                V v = e.value;
                const int32_t eh = e.hash;
                e.key = key;
                e.value = value;
                e.hash = h;
                key = k;
                value = v;
                h = eh;
                d = r;
            } else if (r == d && e.hash == h && e.key == key) {
                e.key = key;
                e.value = value;
                --count;
                return;
            }
            p = (p + 1) & mask;
            ++d;
        }
    }
};
