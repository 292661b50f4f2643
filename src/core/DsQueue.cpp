#include "core/DsQueue.h"

#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/Stream.h"

CDS_Queue::~CDS_Queue() {
    Clear();
    if (items) Memory_Free(items);
}

void CDS_Queue::Enqueue(const RValue* value) {
    if (tail >= capacity) {
        capacity = tail + 16;
        DS_SizeSlots(&items, capacity);
    }
    DS_Store(&items[tail], value);
    ++tail;
}

RValue* CDS_Queue::Dequeue() {
    if (head == tail) return nullptr;
    const int32_t taken = head++;
    if (head <= 16 || head <= tail / 2) return &items[taken];
    // The slot just dequeued lies at or beyond the new tail (head > tail/2),
    // so the copy down leaves it for the caller.
    const int32_t live = tail - head;
    for (int32_t i = 0; i < live; ++i) DS_Store(&items[i], &items[head + i]);
    tail = live;
    head = 0;
    return &items[taken];
}

void CDS_Queue::Clear() {
    head = tail = 0;
    for (int32_t i = 0; i < capacity; ++i) DS_Empty(&items[i]);
    capacity = 0;
}

void CDS_Queue::Copy(const CDS_Queue* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    DS_CopySlots(&items, capacity, source->items, source->capacity);
    tail = source->tail;
    head = source->head;
    capacity = source->capacity;
}

char* CDS_Queue::WriteToString() const {
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteInt32(&s, 202);
    Stream_WriteInt32(&s, tail);
    Stream_WriteInt32(&s, head);
    Stream_WriteInt32(&s, capacity);
    for (int32_t i = 0; i < capacity; ++i) WriteValue(&s, &items[i]);
    char* text = DS_StreamToText(&s);
    Stream_Destroy(&s);
    return text;
}

bool CDS_Queue::ReadFromString(const char* text, bool legacy) {
    CStream* s = DS_StreamFromHex(text);
    const int32_t tag = Stream_ReadInt32(s);
    const int32_t t = Stream_ReadInt32(s);
    const int32_t h = Stream_ReadInt32(s);
    const int32_t n = Stream_ReadInt32(s);
    // Head and tail must name slots the text provides.
    const bool accepted =
        (tag == 202 || tag == 201) && n >= 0 && n <= DS_ValuesLeft(s) && h >= 0 && h <= t && t <= n;
    if (accepted) {
        Clear();
        DS_SizeSlots(&items, n);
        capacity = n;
        const int32_t layout = legacy ? DS_LAYOUT_LEGACY : tag == 201 ? DS_LAYOUT_OLD : DS_LAYOUT_CURRENT;
        for (int32_t i = 0; i < n; ++i) ReadValue(&items[i], s, layout);
        tail = t;
        head = h;
    }
    Stream_Delete(s);
    return accepted;
}

void CDS_Queue::MarkObjects(DsMarkValue mark, void* context) {
    for (int32_t i = 0; i < capacity; ++i) mark(&items[i], context);
}

int32_t DS_QueueCreate() {
    const int32_t index = DS_ReserveIndex(&g_DsQueueTable);
    g_DsQueueTable.items[index] = new CDS_Queue();
    return index;
}

void DS_QueueEnqueueValues(int32_t index, int32_t n, const DsQueueItem* values) {
    if (index < 0 || n < 1) return;
    CDS_Queue* queue = DS_QueueAt(index);
    if (!queue) {
        DS_ReportBadIndex();
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        RValue v = Value_Real(values[i].real);
        if (values[i].pointer) {
            v.ptr = values[i].pointer;
            v.kind = VALUE_PTR;
        }
        queue->Enqueue(&v);
    }
}

void DS_QueueDequeue(int32_t index, RValue* result) {
    if (index < 0) return;
    CDS_Queue* queue = DS_QueueAt(index);
    if (!queue) {
        DS_ReportBadIndex();
        return;
    }
    RValue* v = queue->Dequeue();
    if (v)
        Value_Assign(result, v);
    else
        Value_SetUndefined(result);
}

int32_t DS_QueueSize(int32_t index) {
    if (index < 0) return 0;
    CDS_Queue* queue = DS_QueueAt(index);
    if (!queue) {
        DS_ReportBadIndex();
        return 0;
    }
    return queue->Size();
}

void DS_QueueClear(int32_t index) {
    if (index < 0) return;
    CDS_Queue* queue = DS_QueueAt(index);
    if (!queue) {
        DS_ReportBadIndex();
        return;
    }
    queue->Clear();
}
