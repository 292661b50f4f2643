// String values and C texts on the memory manager.
//
// A string value holds a RefString record: born with count 1 and its own copy
// of the text, never changed afterwards; every change of a string value
// makes a new record. Records come from the general heap, their texts from
// the memory manager. A null text stands for "no text" everywhere.
#pragma once

#include <cstdint>

#include "core/RValue.h"

// Constructs a record in `storage`: a copy of the text, count 1, its length.
RefString* RefString_Create(RefString* storage, const char* text);

// Releases the value, then makes it a string value (flags 0) holding a new
// record for a copy of `text`. `text` may belong to the value itself.
void Value_SetString(RValue* v, const char* text);

// The same into raw storage: nothing is released, the flags are not written.
void Value_MakeString(RValue* storage, const char* text);
// The same for the first n bytes of `bytes` (a zero byte among them ends
// the text).
void Value_MakeStringN(RValue* storage, const char* bytes, int32_t n);

// Releases the value and makes it share `record` (one more reference); a
// null record gives a string value without a record.
void Value_SetStringRecord(RValue* v, RefString* record);

// New memory-manager copies; null in, null out.
char* String_Duplicate(const char* text);
char* String_Concat(const char* first, const char* second);

// Index of the first zero byte within the first n bytes, else n.
int32_t String_BoundedLength(const char* bytes, int32_t n);
