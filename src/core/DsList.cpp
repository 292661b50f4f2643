#include "core/DsList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/Stream.h"

namespace {

constexpr const char* kTag = "Files/Support/Support_Data_Structures";
constexpr int32_t kTagWritten = 302;
constexpr int32_t kTagOld = 301;

// Lists up to this length always take the insertion sort.
constexpr int32_t kInsertionSortLimit = 64;

bool IsMarked(const RValue* v) {
    return v->kind > 0x3FFFFFFFu;
}

// The insertion sort that defines the order: each element in turn moves in
// front of the earlier ones while they sort after it, one step at a time.
// Ascending, an element stops behind the first earlier one not greater than
// it, so runs of equal elements keep their order; descending, it moves in
// front of equal ones, so such runs come out reversed.
void InsertionSort(RValue* items, int32_t count, bool ascending) {
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t n = i; n > 0; --n) {
            const int r = DS_Compare(&items[n - 1], &items[n]);
            if (ascending ? r <= 0 : r > 0) break;
            std::swap(items[n - 1], items[n]);
        }
    }
}

// Whether the comparison orders these elements consistently (a strict weak
// order): then every stable sort gives the insertion sort's order, and a
// merge sort can stand in for it on long lists. That holds when every
// element is a real (or bool) that is a number and no two different values
// lie within the precision of each other, or when every element is a string
// with text. Otherwise, "equal within the precision" chains values (a equals
// b and b equals c while a is below c), mixed kinds compare without a
// consistent order, and only the insertion sort itself gives its order.
bool ConsistentlyOrdered(const RValue* items, int32_t count) {
    const uint32_t first = Value_Kind(&items[0]);
    if (first == VALUE_STRING) {
        for (int32_t i = 0; i < count; ++i)
            if (Value_Kind(&items[i]) != VALUE_STRING || !items[i].str || !items[i].str->text) return false;
        return true;
    }
    std::vector<double> values;
    values.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t kind = Value_Kind(&items[i]);
        if ((kind != VALUE_REAL && kind != VALUE_BOOL) || std::isnan(items[i].real)) return false;
        values.push_back(items[i].real);
    }
    std::sort(values.begin(), values.end());
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] != values[i - 1] && !(std::fabs(values[i] - values[i - 1]) > g_DsPrecision)) return false;
    return true;
}

}  // namespace

CDS_List::~CDS_List() {
    Clear();
    if (items) Memory_Free(items);
}

void CDS_List::GrowTo(int32_t newCapacity) {
    Memory_ReallocArray(reinterpret_cast<void**>(&items), uint64_t(newCapacity) * sizeof(RValue), kTag, 245);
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

// Short lists, and lists whose comparison does not order them consistently,
// take the insertion sort; long consistent lists a merge sort, whose order
// is the same there.
void CDS_List::Sort(bool ascending) {
    if (count < 2) return;
    if (count <= kInsertionSortLimit || !ConsistentlyOrdered(items, count)) {
        InsertionSort(items, count, ascending);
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
            Memory_ReallocArray(reinterpret_cast<void**>(&items), uint64_t(n) * sizeof(RValue), kTag, 470);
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
