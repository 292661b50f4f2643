// CHash: a chained hash table keyed by a 32-bit integer the caller chooses
// (instance ids, object indices, surface ids, ds_map key hashes).
//
// The bucket count is a power of two fixed at construction: a key's bucket
// is key AND mask, and there is no rehashing, so each table is sized for its
// use. Each bucket is a doubly linked list {first, last} in insertion order;
// inserting appends at the tail through the last pointer and never checks
// for an existing key, so a key inserted twice has two nodes and lookups see
// the older one first. Nodes and the bucket array come from the memory
// manager; values are the caller's and are disposed of only when a mode asks
// for it.
#pragma once

#include <cstdint>

#include "core/Memory.h"

// What Clear and DeleteWithMode do with a value.
enum HashDisposeMode : int32_t {
    HASH_DISPOSE_NONE = 0,
    HASH_DISPOSE_DELETE = 1,   // delete: destructor (virtual where the type has one), then release
    HASH_DISPOSE_FREE = 2,     // Memory_Free
    HASH_DISPOSE_DESTROY = 3,  // destructor in place, then Memory_Free
};

template <typename T>
struct CHashNode {  // 32 bytes
    CHashNode* previous;
    CHashNode* next;
    int32_t key;
    T* value;
};

template <typename T>
struct CHashBucket {
    CHashNode<T>* first;
    CHashNode<T>* last;
};

template <typename T>
class CHash {
public:
    using Node = CHashNode<T>;

    // No buckets: for tables built later with Init (global objects).
    constexpr CHash() = default;
    explicit CHash(int32_t bucketCount) { Init(bucketCount); }
    ~CHash() { Destroy(HASH_DISPOSE_NONE); }
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    // bucketCount must be a power of two.
    void Init(int32_t bucketCount) {
        buckets = static_cast<CHashBucket<T>*>(
            Memory_Alloc(uint32_t(bucketCount) * uint32_t(sizeof(CHashBucket<T>)), "Platform/Hash", 187, true));
        mask = bucketCount - 1;
        count = 0;
    }

    // Clears with the mode and releases the bucket array.
    void Destroy(int32_t mode) {
        if (!buckets) return;
        Clear(mode);
        Memory_Free(buckets);
        buckets = nullptr;
        mask = 0;
    }

    void Insert(int32_t key, T* value) {
        auto* node = static_cast<Node*>(Memory_Alloc(sizeof(Node), "Platform/Hash", 306, true));
        node->key = key;
        node->value = value;
        CHashBucket<T>& b = buckets[key & mask];
        node->previous = b.last;
        if (b.last)
            b.last->next = node;
        else
            b.first = node;
        b.last = node;
        ++count;
    }

    T* Find(int32_t key) const {
        for (Node* n = buckets[key & mask].first; n; n = n->next)
            if (n->key == key) return n->value;
        return nullptr;
    }

    // Unlinks and frees the first node of the key; the value is left alone.
    bool Delete(int32_t key) { return DeleteWithMode(key, HASH_DISPOSE_NONE); }

    bool DeleteWithMode(int32_t key, int32_t mode) {
        CHashBucket<T>& b = buckets[key & mask];
        for (Node* n = b.first; n; n = n->next) {
            if (n->key != key) continue;
            Dispose(n->value, mode);
            if (n->previous)
                n->previous->next = n->next;
            else
                b.first = n->next;
            if (n->next)
                n->next->previous = n->previous;
            else
                b.last = n->previous;
            Memory_Free(n);
            --count;
            return true;
        }
        return false;
    }

    // Empties every bucket, last to first; the bucket array stays.
    void Clear(int32_t mode) {
        if (!buckets) return;
        for (int32_t i = mask; i >= 0; --i) {
            Node* n = buckets[i].first;
            buckets[i].first = buckets[i].last = nullptr;
            while (n) {
                Node* next = n->next;
                Dispose(n->value, mode);
                Memory_Free(n);
                --count;
                n = next;
            }
        }
    }

    static void Dispose(T* value, int32_t mode) {
        switch (mode) {
            case HASH_DISPOSE_DELETE:
                delete value;
                break;
            case HASH_DISPOSE_FREE:
                Memory_Free(value);
                break;
            case HASH_DISPOSE_DESTROY:
                if (value) {
                    value->~T();
                    Memory_Free(value);
                }
                break;
            default:
                break;
        }
    }

    CHashBucket<T>* buckets = nullptr;
    int32_t mask = 0;
    int32_t count = 0;
};

// Walks a table bucket by bucket in ascending order, each bucket in
// insertion order. The bucket index is -1 once the walk is over.
template <typename T>
struct CHashIterator {
    int32_t bucket = -1;
    CHashNode<T>* current = nullptr;
    CHash<T>* table = nullptr;

    T* First(CHash<T>* t) {
        table = t;
        bucket = 0;
        return Seek();
    }

    T* Seek() {
        for (; table->buckets && bucket <= table->mask; ++bucket) {
            if (CHashNode<T>* n = table->buckets[bucket].first) {
                current = n;
                return n->value;
            }
        }
        bucket = -1;
        current = nullptr;
        return nullptr;
    }

    T* Next() {
        if (!current) return nullptr;
        current = current->next;
        if (current) return current->value;
        if (++bucket <= table->mask) return Seek();
        bucket = -1;
        return nullptr;
    }
};
