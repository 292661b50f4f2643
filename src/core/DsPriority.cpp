#include "core/DsPriority.h"

#include <cstring>

#include "core/Memory.h"
#include "core/Stream.h"

void CDS_Priority::Add(const RValue* value, const RValue* priority) {
    if (count >= valueCapacity) {
        valueCapacity = priorityCapacity = count + 16;
        DS_SizeSlots(&values, valueCapacity);
        DS_SizeSlots(&priorities, priorityCapacity);
    }
    DS_Store(&values[count], value);
    DS_Store(&priorities[count], priority);
    ++count;
}

int32_t CDS_Priority::IndexOf(const RValue* value) const {
    for (int32_t i = 0; i < count; ++i)
        if (DS_Compare(&values[i], value) == 0) return i;
    return -1;
}

int32_t CDS_Priority::Best(bool maximum) const {
    int32_t best = 0;
    for (int32_t i = 1; i < count; ++i) {
        const int r = DS_Compare(&priorities[i], &priorities[best]);
        if (maximum ? r > 0 : r < 0) best = i;
    }
    return best;
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority) {
    const int32_t i = IndexOf(value);
    if (i >= 0) DS_Store(&priorities[i], priority);
}

void CDS_Priority::DeleteValue(const RValue* value) {
    const int32_t i = IndexOf(value);
    if (i < 0) return;
    Value_Release(&values[i]);
    Value_Release(&priorities[i]);
    values[i] = Value_Undefined();
    priorities[i] = Value_Undefined();
    DS_Store(&values[i], &values[count - 1]);
    DS_Store(&priorities[i], &priorities[count - 1]);
    --count;
}

void CDS_Priority::DeleteBest(RValue* result, bool maximum) {
    Value_SetReal(result, 0);
    if (count == 0) return;
    const int32_t i = Best(maximum);
    Value_Assign(result, &values[i]);
    Value_Release(&values[i]);
    Value_Release(&priorities[i]);
    const int32_t last = count - 1;
    values[i] = values[last];
    priorities[i] = priorities[last];
    if (i != last) {
        std::memset(&values[last], 0, sizeof(RValue));
        std::memset(&priorities[last], 0, sizeof(RValue));
    } else {
        values[last] = Value_Real(0);
        priorities[last] = Value_Real(0);
    }
    --count;
}

RValue* CDS_Priority::FindPriority(const RValue* value) {
    const int32_t i = IndexOf(value);
    return i >= 0 ? &priorities[i] : nullptr;
}

void CDS_Priority::Clear() {
    for (int32_t i = 0; i < valueCapacity; ++i) Value_Release(&values[i]);
    for (int32_t i = 0; i < priorityCapacity; ++i) Value_Release(&priorities[i]);
    if (values) Memory_Free(values);
    if (priorities) Memory_Free(priorities);
    values = priorities = nullptr;
    count = valueCapacity = priorityCapacity = 0;
}

void CDS_Priority::Copy(const CDS_Priority* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    DS_CopySlots(&values, valueCapacity, source->values, source->valueCapacity);
    DS_CopySlots(&priorities, priorityCapacity, source->priorities, source->priorityCapacity);
    count = source->count;
    valueCapacity = source->valueCapacity;
    priorityCapacity = source->priorityCapacity;
}

char* CDS_Priority::WriteToString() const {
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteInt32(&s, 502);
    Stream_WriteInt32(&s, count);
    for (int32_t i = 0; i < count; ++i) WriteValue(&s, &priorities[i]);
    for (int32_t i = 0; i < count; ++i) WriteValue(&s, &values[i]);
    char* text = DS_StreamToText(&s);
    Stream_Destroy(&s);
    return text;
}

bool CDS_Priority::ReadFromString(const char* text, bool legacy) {
    CStream* s = DS_StreamFromHex(text);
    const int32_t tag = Stream_ReadInt32(s);
    const int32_t n = Stream_ReadInt32(s);
    const bool accepted = (tag == 502 || tag == 501) && n >= 0 && n <= DS_ValuesLeft(s) / 2;
    if (accepted) {
        Clear();
        const int32_t layout = legacy ? DS_LAYOUT_LEGACY : tag == 501 ? DS_LAYOUT_OLD : DS_LAYOUT_CURRENT;
        DS_SizeSlots(&priorities, n);
        priorityCapacity = n;
        for (int32_t i = 0; i < n; ++i) ReadValue(&priorities[i], s, layout);
        DS_SizeSlots(&values, n);
        valueCapacity = n;
        for (int32_t i = 0; i < n; ++i) ReadValue(&values[i], s, layout);
        count = n;
    }
    Stream_Delete(s);
    return accepted;
}

void CDS_Priority::MarkObjects(DsMarkValue mark, void* context) {
    for (int32_t i = 0; i < valueCapacity; ++i) mark(&values[i], context);
    for (int32_t i = 0; i < priorityCapacity; ++i) mark(&priorities[i], context);
}
