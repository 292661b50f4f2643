// CDS_Map: the key-to-value map behind ds_map_*.
//
// A chained hash table with a fixed bucket count (256, or the count given at
// creation). A key is placed by its 32-bit hash (the CRC-32 of its bytes,
// HashKey) AND the mask, and found by hash and then Value_Compare within the
// ds precision. New entries go to the end of their bucket's chain, and every
// walk (find first/next/previous/last, write, copy) goes bucket 0 upwards,
// each chain oldest first: that iteration order is visible to scripts and
// fixed by the text form, so it must not change.
//
// A small map (SMALL_ENTRIES entries or fewer) has no bucket array yet: its
// nodes form one chain already in that walking order (by bucket, each
// bucket's entries oldest first). The array is made, and the chain spread
// into it, when the map outgrows that; so the many small maps of a decoded
// document cost no 4 KB array each, and the order is the same either way.
//
// Values may carry nested-container marks; keys never act on them.
#pragma once

#include <cstdint>

#include "core/DsCommon.h"

struct CDS_MapEntry {
    RValue key;
    RValue value;
};

// A chain node owns its entry; both live in one block. 48 bytes.
struct DsMapNode {
    DsMapNode* previous;
    DsMapNode* next;
    int32_t hash;
    CDS_MapEntry entry;
};

struct DsMapBucket {
    DsMapNode* first;
    DsMapNode* last;
};

// A key, real and optional text for the runtime's map builders: the value
// is a string of the text when there is one, else the real.
struct DsNamedValue {
    const char* key;
    double real;
    const char* text;
};

class CDS_Map {
public:
    static constexpr int32_t DEFAULT_BUCKETS = 256;
    // Counts below 1 take the default; larger ones are capped so that a
    // script cannot ask for a table that exhausts memory.
    static constexpr int32_t MAX_BUCKETS = 1 << 20;
    static constexpr int32_t SMALL_ENTRIES = 16;

    explicit CDS_Map(int32_t buckets = DEFAULT_BUCKETS);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    static uint32_t HashKey(const RValue* key);

    CDS_MapEntry* Find(const RValue* key) const;
    bool Exists(const RValue* key) const { return Find(key) != nullptr; }
    // False (and no change) when the key is there already.
    bool Add(const RValue* key, const RValue* value);
    // `out`, when given, receives the old value of a present key, else the
    // new value.
    void Set(const RValue* key, const RValue* value, RValue* out = nullptr);
    // True when the key was there; an absent key is added.
    bool Replace(const RValue* key, const RValue* value);
    bool Delete(const RValue* key);
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    CDS_MapEntry* FindFirst() const;
    CDS_MapEntry* FindLast() const;
    CDS_MapEntry* FindNext(const RValue* key) const;
    CDS_MapEntry* FindPrevious(const RValue* key) const;
    void Clear();
    void Copy(const CDS_Map* source);
    char* WriteToString() const;  // a new memory-manager text
    bool ReadFromString(const char* text);
    void MarkObjects(DsMarkValue mark, void* context);

    bool AddNamed(const char* key, double real, const char* text);

    int32_t BucketCount() const { return mask + 1; }
    // Iteration: the first node, and the node after a node.
    DsMapNode* FirstNode() const;
    DsMapNode* NextNode(const DsMapNode* node) const;

    bool clearing = false;  // a clear is running: nested destruction spares this map

private:
    DsMapNode* NewNode(int32_t hash);
    void Append(DsMapNode* node);
    void LinkIntoBucket(DsMapNode* node);
    void LinkIntoChain(DsMapNode* node);
    void SpreadIntoBuckets();
    uint32_t BucketOf(const DsMapNode* node) const { return uint32_t(node->hash) & uint32_t(mask); }
    void Unlink(DsMapNode* node);
    // Releases key and value of every entry and frees the nodes; with
    // `destroyNested` the containers that values mark are destroyed first.
    void FreeEntries(bool destroyNested);
    void ReadOldestForm(const char* text);

    DsMapBucket* buckets = nullptr;  // null while the map is small
    DsMapNode* chainFirst = nullptr;  // the small map's chain
    DsMapNode* chainLast = nullptr;
    int32_t mask = 0;
    int32_t count = 0;
};

// Functions for runtime code that builds maps by index (DS_GetMap is in
// DsTables.h).
void DS_MapDestroy(int32_t index);
int32_t DS_MapCreateWithEntries(int32_t n, const DsNamedValue* entries);
bool DS_MapAddRealDirect(int32_t index, const char* key, double real);
