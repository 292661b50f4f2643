// CDS_Priority: values with priorities, behind ds_priority_*.
//
// Entry i is (values[i], priorities[i]) in storage order: the order of
// adding, except that a removal moves the last entry into the freed place.
// There is no heap; every search is a scan, and among equal priorities the
// entry earliest in storage order wins.
#pragma once

#include <cstdint>

#include "core/DsCommon.h"

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority() { Clear(); }
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const RValue* value, const RValue* priority);
    void ChangePriority(const RValue* value, const RValue* priority);
    void DeleteValue(const RValue* value);
    // The result becomes a copy of the removed value; real 0 when empty.
    void DeleteMin(RValue* result) { DeleteBest(result, false); }
    void DeleteMax(RValue* result) { DeleteBest(result, true); }
    RValue* FindMin() { return count ? &values[Best(false)] : nullptr; }
    RValue* FindMax() { return count ? &values[Best(true)] : nullptr; }
    RValue* FindPriority(const RValue* value);
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    void Clear();
    void Copy(const CDS_Priority* source);
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkValue mark, void* context);

    int32_t count = 0;
    int32_t valueCapacity = 0;
    RValue* values = nullptr;
    int32_t priorityCapacity = 0;
    RValue* priorities = nullptr;

private:
    int32_t Best(bool maximum) const;
    int32_t IndexOf(const RValue* value) const;
    void DeleteBest(RValue* result, bool maximum);
};
