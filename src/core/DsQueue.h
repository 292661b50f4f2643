// CDS_Queue: first in, first out, behind ds_queue_*.
//
// Elements are slots head..tail-1. Dequeued values stay below the head until
// overwritten; once the head passes 16 and half the tail, the live elements
// are copied down to slot 0. The text form writes every slot up to the
// capacity, so a read restores the queue slot for slot.
#pragma once

#include <cstdint>

#include "core/DsCommon.h"

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const RValue* value);
    // The dequeued slot, in place (never overwritten by the compaction), or
    // null when empty.
    RValue* Dequeue();
    RValue* Head() { return head < tail ? &items[head] : nullptr; }
    RValue* Tail() { return head < tail ? &items[tail - 1] : nullptr; }
    int32_t Size() const { return tail - head; }
    bool Empty() const { return tail == head; }
    // Head and tail 0, every slot released; the array stays for reuse.
    void Clear();
    void Copy(const CDS_Queue* source);
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkValue mark, void* context);

    int32_t tail = 0;
    int32_t head = 0;
    int32_t capacity = 0;
    RValue* items = nullptr;
};

// Runtime code that drives a ds_queue by its index.
struct DsQueueItem {
    double real;
    void* pointer;  // used instead of the real when not null
};
int32_t DS_QueueCreate();
void DS_QueueEnqueueValues(int32_t index, int32_t n, const DsQueueItem* items);
void DS_QueueDequeue(int32_t index, RValue* result);
int32_t DS_QueueSize(int32_t index);
void DS_QueueClear(int32_t index);
