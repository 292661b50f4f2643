// Script arrays: one or two dimensions, grown on write, shared by reference
// count with copy-on-write.
//
// A combined index names element [row, column] as row * 32000 + column and is
// split with truncating division; ARRAY_NO_INDEX means "the value itself".
// Rows are independent blocks that grow to exactly the highest column
// written plus one; new rows and elements read as real 0.
//
// Sharing: the record's owner may write in place while others hold it; any
// other holder writing to a record whose count is not 1 first takes a private
// copy. A read through a value that finds the record without an owner makes
// that value the owner.
#pragma once

#include <cstdint>

#include "core/RValue.h"

constexpr int32_t ARRAY_ROW_STRIDE = 32000;
constexpr int32_t ARRAY_NO_INDEX = INT32_MIN;

inline int32_t Array_Index(int32_t row, int32_t column) { return row * ARRAY_ROW_STRIDE + column; }

// Filled by out-of-range element accesses instead of a report; the byte-code
// variable access and the array built-ins test and clear `set` and report in
// their own words.
struct ArrayIndexError {
    bool set;
    int32_t row;
    int32_t column;
    int32_t rowCount;
    int32_t rowLength;  // -1 when the row does not exist
};
extern ArrayIndexError g_ArrayIndexError;

// New empty record, count 1, owned by `owner`.
RefArray* Array_Create(RValue* owner);

// Element for reading by compiled code. Reports a non-array ("trying to index
// variable that is not an array"; the value itself then stands for the
// element) and out-of-range indices; for those, when the report returns, the
// result is a scratch value holding undefined, never a missing element.
RValue* Array_Read2D(RValue* v, int32_t index);

// Quiet lookup: the element, or null when absent (an unset value still
// reports "ARRAY argument is unset").
RValue* Array_Lookup(RValue* v, int32_t index);

// Element for writing: makes the value an array, takes a private copy of a
// shared record, grows rows and columns. A negative row or column is
// reported like a read and gives a scratch value that nothing reads.
RValue* Array_Write2D(RValue* v, int32_t index);

// Private copy of `src` owned by `newOwner`; the caller gives up its share
// of `src` (its count drops by one, nothing is freed).
RefArray* Array_CopyOnWrite(RefArray* src, RValue* newOwner);

// out = source[index]; false (out = real 0, g_ArrayIndexError filled) when
// the element does not exist.
bool Value_GetIndexed(RValue* out, RValue* source, int32_t index);

// target[index] = source (target = source for ARRAY_NO_INDEX).
void Value_SetIndexed(RValue* target, const RValue* source, int32_t index);

// Stores a copy of source at index in the array value's record, growing it.
// `source` may be an element of the same array.
void Array_SetElement(RValue* arrayValue, const RValue* source, int32_t index);
