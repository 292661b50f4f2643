#include "core/DsList.h"

#include <algorithm>
#include <cstring>

#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/Stream.h"

namespace {

constexpr const char* kTag = "Files/Support/Support_Data_Structures";
constexpr int32_t kTagWritten = 302;
constexpr int32_t kTagOld = 301;

// Lists up to this length sort by the insertion sort that defines the
// order; longer ones by a merge sort, which gives the same order whenever
// equality within the precision does not chain distinct values.
constexpr int32_t kInsertionSortLimit = 64;

bool IsMarked(const RValue* v) {
    return v->kind > 0x3FFFFFFFu;
}

}  // namespace

CDS_List::~CDS_List() {
    Clear();
    if (items) Memory_Free(items);
}

void CDS_List::GrowTo(int32_t newCapacity) {
    Memory_ReallocArray(reinterpret_cast<void**>(&items), uint32_t(newCapacity) * sizeof(RValue), kTag, 245);
    capacity = newCapacity;
}

void CDS_List::Add(const RValue* value) {
    if (count == capacity) GrowTo(count + (capacity < 128 ? 16 : capacity / 8));
    DS_Store(&items[count], value);
    ++count;
}

void CDS_List::Insert(int32_t index, const RValue* value) {
    if (index < 0 || index > count) return;
    if (count >= capacity) GrowTo(count + 16);
    std::memmove(&items[index + 1], &items[index], size_t(count - index) * sizeof(RValue));
    items[index] = Value_Real(0);
    DS_Store(&items[index], value);
    ++count;
}

void CDS_List::Set(int32_t index, const RValue* value, RValue* out) {
    if (index < 0) return;
    if (index >= count) count = index + 1;
    if (count >= capacity) GrowTo(count + 16);
    if (out) Value_Assign(out, &items[index]);
    DS_Store(&items[index], value);
}

void CDS_List::Replace(int32_t index, const RValue* value) {
    if (index < 0 || index >= count) return;
    DS_Store(&items[index], value);
}

void CDS_List::Delete(int32_t index) {
    if (index < 0 || index >= count) return;
    Value_Release(&items[index]);
    std::memmove(&items[index], &items[index + 1], size_t(count - index - 1) * sizeof(RValue));
    std::memset(&items[count - 1], 0, sizeof(RValue));
    --count;
}

RValue* CDS_List::Get(int32_t index) {
    return index >= 0 && index < count ? &items[index] : nullptr;
}

int32_t CDS_List::FindIndex(const RValue* value) const {
    for (int32_t i = 0; i < count; ++i)
        if (DS_Compare(&items[i], value) == 0) return i;
    return -1;
}

void CDS_List::Sort(bool ascending) {
    if (count < 2) return;
    if (count <= kInsertionSortLimit) {
        for (int32_t i = 1; i < count; ++i) {
            for (int32_t n = i; n > 0; --n) {
                const int r = DS_Compare(&items[n - 1], &items[n]);
                if (ascending ? r <= 0 : r > 0) break;
                std::swap(items[n - 1], items[n]);
            }
        }
        return;
    }
    // The descending insertion sort moves each element in front of the
    // earlier ones that equal it: a stable descending sort of the reversed
    // list.
    if (ascending) {
        std::stable_sort(items, items + count,
                         [](const RValue& a, const RValue& b) { return DS_Compare(&a, &b) < 0; });
    } else {
        std::reverse(items, items + count);
        std::stable_sort(items, items + count,
                         [](const RValue& a, const RValue& b) { return DS_Compare(&a, &b) > 0; });
    }
}

void CDS_List::Shuffle() {
    for (int32_t round = 0; round < count * 8; ++round) {
        const int32_t a = DS_RandomIntBelow(count);
        const int32_t b = DS_RandomIntBelow(count);
        std::swap(items[a], items[b]);
    }
}

void CDS_List::Copy(const CDS_List* source) {
    if (!source) {
        Clear();
        return;
    }
    if (source == this) return;
    // Slots at and above the count hold no reference: releasing up to the
    // count covers every element beyond the source's capacity.
    DS_CopySlots(&items, count, source->items, source->capacity);
    count = source->count;
    capacity = source->capacity;
}

void CDS_List::Clear() {
    DsLockGuard lock;
    // While the list clears, a nested container that names it again (a mark
    // of the list inside itself, or round a cycle) leaves it alive.
    const bool outer = !clearing;
    clearing = true;
    for (int32_t i = 0; i < count; ++i) {
        RValue* e = &items[i];
        if (IsMarked(e)) DS_DestroyNested(e);
        e->kind &= 0x0000FFFFu;
        DS_Empty(e);
    }
    count = 0;
    if (outer) clearing = false;
}

char* CDS_List::WriteToString() const {
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteInt32(&s, kTagWritten);
    Stream_WriteInt32(&s, count);
    for (int32_t i = 0; i < count; ++i) WriteValue(&s, &items[i]);
    char* text = DS_StreamToText(&s);
    Stream_Destroy(&s);
    return text;
}

bool CDS_List::ReadFromString(const char* text, bool legacy) {
    CStream* s = DS_StreamFromHex(text);
    const int32_t tag = Stream_ReadInt32(s);
    const int32_t n = Stream_ReadInt32(s);
    const bool accepted = (tag == kTagWritten || tag == kTagOld) && n >= 0 && n <= DS_ValuesLeft(s);
    if (accepted) {
        Clear();
        if (n > 0)
            Memory_ReallocArray(reinterpret_cast<void**>(&items), uint32_t(n) * sizeof(RValue), kTag, 470);
        capacity = n;
        const int32_t layout = legacy ? DS_LAYOUT_LEGACY : tag == kTagOld ? DS_LAYOUT_OLD : DS_LAYOUT_CURRENT;
        for (int32_t i = 0; i < n; ++i) ReadValue(&items[i], s, layout);
        count = n;
    }
    Stream_Delete(s);
    return accepted;
}

void CDS_List::MarkObjects(DsMarkValue mark, void* context) {
    for (int32_t i = 0; i < count; ++i) mark(&items[i], context);
}
