// CDS_List: the growable array of script values behind ds_list_*.
//
// Elements are slots 0..count-1 of `items`; the slots from count up to the
// capacity hold no reference (real 0 if never used or vacated by a delete,
// undefined if emptied by a clear). An element may carry a nested-container
// mark (DsCommon.h): clearing or destroying the list destroys what the
// marks name; deleting or overwriting one element does not.
#pragma once

#include <cstdint>

#include "core/DsCommon.h"

class CDS_List {
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const RValue* value);
    // index 0..count; anything else does nothing.
    void Insert(int32_t index, const RValue* value);
    // Extends the list when index >= count; `out`, when given, first
    // receives the element as it was.
    void Set(int32_t index, const RValue* value, RValue* out = nullptr);
    void Replace(int32_t index, const RValue* value);
    void Delete(int32_t index);
    // The stored element, or null outside 0..count-1.
    RValue* Get(int32_t index);
    int32_t FindIndex(const RValue* value) const;
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    void Sort(bool ascending);
    void Shuffle();
    // No source clears the list; the list itself as source changes nothing.
    void Copy(const CDS_List* source);
    void Clear();
    // A new memory-manager text (Memory_Free).
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkValue mark, void* context);

    int32_t count = 0;
    int32_t capacity = 0;
    RValue* items = nullptr;
    bool clearing = false;  // a clear is running: nested destruction spares this list

private:
    void GrowTo(int32_t newCapacity);
};
