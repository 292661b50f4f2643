#include "core/DsStack.h"

#include "core/Memory.h"
#include "core/Stream.h"

void CDS_Stack::Push(const RValue* value) {
    if (count >= capacity) {
        capacity = count + 16;
        DS_SizeSlots(&items, capacity);
    }
    DS_Store(&items[count], value);
    ++count;
}

RValue* CDS_Stack::Pop() {
    if (count == 0) return nullptr;
    --count;
    return &items[count];
}

void CDS_Stack::Clear() {
    for (int32_t i = 0; i < capacity; ++i) Value_Release(&items[i]);
    if (items) Memory_Free(items);
    items = nullptr;
    count = capacity = 0;
}

void CDS_Stack::Copy(const CDS_Stack* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    DS_CopySlots(&items, capacity, source->items, source->capacity);
    count = source->count;
    capacity = source->capacity;
}

char* CDS_Stack::WriteToString() const {
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteInt32(&s, 102);
    Stream_WriteInt32(&s, count);
    for (int32_t i = 0; i < count; ++i) WriteValue(&s, &items[i]);
    char* text = DS_StreamToText(&s);
    Stream_Destroy(&s);
    return text;
}

bool CDS_Stack::ReadFromString(const char* text, bool legacy) {
    CStream* s = DS_StreamFromHex(text);
    const int32_t tag = Stream_ReadInt32(s);
    const int32_t n = Stream_ReadInt32(s);
    const bool accepted = (tag == 102 || tag == 101) && n >= 0 && n <= DS_ValuesLeft(s);
    if (accepted) {
        Clear();
        DS_SizeSlots(&items, n);
        capacity = n;
        const int32_t layout = legacy ? DS_LAYOUT_LEGACY : tag == 101 ? DS_LAYOUT_OLD : DS_LAYOUT_CURRENT;
        for (int32_t i = 0; i < n; ++i) ReadValue(&items[i], s, layout);
        count = n;
    }
    Stream_Delete(s);
    return accepted;
}

void CDS_Stack::MarkObjects(DsMarkValue mark, void* context) {
    for (int32_t i = 0; i < count; ++i) mark(&items[i], context);
}
