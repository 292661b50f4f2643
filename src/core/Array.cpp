#include "core/Array.h"

#include <algorithm>
#include <cstring>

#include "core/Error.h"
#include "core/Memory.h"

ArrayIndexError g_ArrayIndexError = {false, 0, 0, 0, 0};

namespace {

constexpr const char* SOURCE_FILE = "Files/Code/Code_Main";

// Stands for a missing element after a report that returned: callers read
// or write it instead of faulting. It holds undefined whenever it is handed
// out.
RValue s_MissingElement = {{0}, 0, VALUE_UNDEFINED};

RValue* MissingElement() {
    Value_SetUndefined(&s_MissingElement);
    return &s_MissingElement;
}

bool IsArrayWithRecord(const RValue* v) { return Value_Kind(v) == VALUE_ARRAY && v->arr; }

// Grows the rows table to `count` rows. New rows are empty. The memory
// manager zero-fills what it adds; the explicit clear keeps that true for
// bytes a size class already held.
void GrowRows(RefArray* arr, int32_t count, int32_t line) {
    Memory_ReallocArray(reinterpret_cast<void**>(&arr->rows), static_cast<uint32_t>(count) * sizeof(ArrayRow),
                        SOURCE_FILE, line);
    std::memset(arr->rows + arr->rowCount, 0, static_cast<size_t>(count - arr->rowCount) * sizeof(ArrayRow));
    arr->rowCount = count;
}

// New elements are all zero bytes: real 0.
// A row written one element past its end at a time (the usual way a
// script fills an array) would be moved on every write: a row that must
// grow takes half as much again as it holds, and remembers that room so
// the next writes past its end only clear their elements.
void GrowRow(ArrayRow* row, int32_t length, int32_t line) {
    if (length > row->capacity) {
        const int64_t held = std::max(row->capacity, row->length);
        const int64_t room = std::max<int64_t>(length, std::min<int64_t>(held + held / 2, ARRAY_ROW_STRIDE));
        Memory_ReallocArray(reinterpret_cast<void**>(&row->values), static_cast<uint64_t>(room) * sizeof(RValue),
                            SOURCE_FILE, line);
        row->capacity = static_cast<int32_t>(room);
    }
    std::memset(row->values + row->length, 0, static_cast<size_t>(length - row->length) * sizeof(RValue));
    row->length = length;
}

RValue* ReportOutOfBounds(const RefArray* arr, int32_t row, int32_t column) {
    const int32_t rowCount = arr ? arr->rowCount : 0;
    if (row < 0 || row >= rowCount)
        Error_Runtime("first index out of bounds request %d maximum size is %d", row, rowCount);
    else
        Error_Runtime("second index out of bounds request %d,%d maximum size is %d", row, column,
                      arr->rows[row].length);
    return MissingElement();
}

void SetIndexError(const RefArray* arr, int32_t row, int32_t column) {
    g_ArrayIndexError.set = true;
    g_ArrayIndexError.row = row;
    g_ArrayIndexError.column = column;
    g_ArrayIndexError.rowCount = arr ? arr->rowCount : 0;
    g_ArrayIndexError.rowLength = (arr && row >= 0 && row < arr->rowCount) ? arr->rows[row].length : -1;
}

RValue* FindElement(const RefArray* arr, int32_t row, int32_t column) {
    if (!arr || row < 0 || row >= arr->rowCount) return nullptr;
    const ArrayRow& r = arr->rows[row];
    return (column >= 0 && column < r.length) ? &r.values[column] : nullptr;
}

void MakeArrayValue(RValue* v, RefArray* arr) {
    v->arr = arr;
    v->flags = 0;
    v->kind = VALUE_ARRAY;
}

// A snapshot of a value that holds its string or array record for as long as
// the snapshot lives, without becoming the array's owner. Pointer payloads
// are not pinned: releasing an owning copy would delete the object.
class PinnedCopy {
public:
    explicit PinnedCopy(const RValue* v) : value_(*v) {
        const uint32_t k = Value_Kind(v);
        if (k == VALUE_STRING && v->str) {
            ++v->str->refCount;
            pinned_ = true;
        } else if (k == VALUE_ARRAY && v->arr) {
            ++v->arr->refCount;
            pinned_ = true;
        }
    }
    ~PinnedCopy() {
        if (pinned_) Value_ReleaseHeld(&value_);
    }
    PinnedCopy(const PinnedCopy&) = delete;
    PinnedCopy& operator=(const PinnedCopy&) = delete;
    const RValue* Get() const { return &value_; }

private:
    RValue value_;
    bool pinned_ = false;
};

}  // namespace

RefArray* Array_Create(RValue* owner) {
    auto* arr = static_cast<RefArray*>(Memory_Alloc(sizeof(RefArray), SOURCE_FILE, 487, true));
    arr->refCount = 1;
    arr->owner = owner;
    return arr;
}

RValue* Array_Read2D(RValue* v, int32_t index) {
    if (!IsArrayWithRecord(v)) {
        Error_Runtime("trying to index variable that is not an array");
        return v;
    }
    const int32_t row = index / ARRAY_ROW_STRIDE;
    const int32_t column = index % ARRAY_ROW_STRIDE;
    RefArray* arr = v->arr;
    if (!arr->owner) arr->owner = v;
    RValue* e = FindElement(arr, row, column);
    return e ? e : ReportOutOfBounds(arr, row, column);
}

RValue* Array_Lookup(RValue* v, int32_t index) {
    if (Value_Kind(v) == VALUE_UNSET) {
        Error_Runtime("ARRAY argument is unset");
        return nullptr;
    }
    if (!IsArrayWithRecord(v)) return nullptr;
    return FindElement(v->arr, index / ARRAY_ROW_STRIDE, index % ARRAY_ROW_STRIDE);
}

RValue* Array_Write2D(RValue* v, int32_t index) {
    const int32_t row = index / ARRAY_ROW_STRIDE;
    const int32_t column = index % ARRAY_ROW_STRIDE;
    if (row < 0 || column < 0) return ReportOutOfBounds(IsArrayWithRecord(v) ? v->arr : nullptr, row, column);
    if (IsArrayWithRecord(v)) {
        if (v->arr->owner != v && v->arr->refCount != 1) v->arr = Array_CopyOnWrite(v->arr, v);
    } else {
        Value_Release(v);
        MakeArrayValue(v, Array_Create(v));
    }
    RefArray* arr = v->arr;
    if (row >= arr->rowCount) GrowRows(arr, row + 1, 876);
    ArrayRow* r = &arr->rows[row];
    if (column >= r->length) GrowRow(r, column + 1, 889);
    return &r->values[column];
}

RefArray* Array_CopyOnWrite(RefArray* src, RValue* newOwner) {
    RefArray* copy = Array_Create(newOwner);
    copy->rowCount = src->rowCount;
    copy->rows = static_cast<ArrayRow*>(
        Memory_Alloc(uint64_t(src->rowCount) * sizeof(ArrayRow), SOURCE_FILE, 550, true));
    for (int32_t r = 0; r < src->rowCount; ++r) {
        const ArrayRow& from = src->rows[r];
        ArrayRow& to = copy->rows[r];
        if (from.length <= 0) continue;
        to.length = from.length;
        to.capacity = from.length;
        to.values = static_cast<RValue*>(
            Memory_Alloc(uint64_t(from.length) * sizeof(RValue), SOURCE_FILE, 565, false));
        for (int32_t c = 0; c < from.length; ++c) Value_Copy(&to.values[c], &from.values[c]);
    }
    --src->refCount;
    return copy;
}

bool Value_GetIndexed(RValue* out, RValue* source, int32_t index) {
    if (Value_Kind(source) != VALUE_ARRAY) {
        if (index != ARRAY_NO_INDEX) Error_Runtime("trying to index a variable which is not an array");
        Value_Assign(out, source);
        return true;
    }
    RefArray* arr = source->arr;
    if (arr && !arr->owner) arr->owner = source;
    if (index == ARRAY_NO_INDEX) {
        Value_Assign(out, source);
        return true;
    }
    const int32_t row = index / ARRAY_ROW_STRIDE;
    const int32_t column = index % ARRAY_ROW_STRIDE;
    if (RValue* e = FindElement(arr, row, column)) {
        Value_Assign(out, e);
        return true;
    }
    SetIndexError(arr, row, column);
    Value_SetReal(out, 0.0);
    return false;
}

void Value_SetIndexed(RValue* target, const RValue* source, int32_t index) {
    if (index == ARRAY_NO_INDEX) {
        if (IsArrayWithRecord(source) && !source->arr->owner) source->arr->owner = const_cast<RValue*>(source);
        Value_Assign(target, source);
        return;
    }
    if (Value_Kind(target) != VALUE_ARRAY) {
        // The target's release may drop the last reference the source needs
        // (the source may be the target itself).
        const PinnedCopy from(source);
        Value_Release(target);
        MakeArrayValue(target, Array_Create(target));
        Array_SetElement(target, from.Get(), index);
        return;
    }
    // A copy-on-write frees nothing, so a source inside the shared record
    // stays valid.
    RefArray*& arr = target->arr;
    if (!arr)
        arr = Array_Create(target);
    else if (arr->owner != target && arr->refCount != 1)
        arr = Array_CopyOnWrite(arr, target);
    if (!arr->owner) arr->owner = target;
    Array_SetElement(target, source, index);
}

void Array_SetElement(RValue* arrayValue, const RValue* source, int32_t index) {
    // Growing may move the row that holds the source; the bits stay valid.
    const RValue from = *source;
    if (!arrayValue->arr) arrayValue->arr = Array_Create(arrayValue);
    RefArray* arr = arrayValue->arr;
    const int32_t row = index / ARRAY_ROW_STRIDE;
    const int32_t column = index % ARRAY_ROW_STRIDE;
    if (row >= arr->rowCount) GrowRows(arr, row + 1, 744);
    if (row < 0 || column < 0) {
        SetIndexError(arr, row, column);
        return;
    }
    ArrayRow* r = &arr->rows[row];
    if (column >= r->length) GrowRow(r, column + 1, 757);
    Value_Assign(&r->values[column], &from);
}
