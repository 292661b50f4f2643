// CDS_Stack: last in, first out, behind ds_stack_*.
//
// Elements are slots 0..count-1, the top at count-1. A popped value stays in
// its slot above the count until a push overwrites it or the stack is
// cleared, which is why Pop can hand the slot to its caller in place.
#pragma once

#include <cstdint>

#include "core/DsCommon.h"

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack() { Clear(); }
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void Push(const RValue* value);
    // The former top slot, in place, or null when empty.
    RValue* Pop();
    RValue* Top() { return count > 0 ? &items[count - 1] : nullptr; }
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    // Releases every slot up to the capacity and frees the array.
    void Clear();
    void Copy(const CDS_Stack* source);
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkValue mark, void* context);

    int32_t count = 0;
    int32_t capacity = 0;
    RValue* items = nullptr;
};
