// Converting script values to plain C values and to text.
//
// The plain converters accept strings (parsed), arrays (element [0,0]) and
// undefined, and report any other kind through Error_Runtime naming the
// target type; when the report returns they give 0, false or null. Reading an
// array goes through the write accessor, so an empty array gains element
// [0,0] and a shared array read through a non-owner is first copied.
#pragma once

#include <cstdint>

#include "core/RValue.h"

double Value_ToRealOther(RValue* v);
void* Value_ToPtr(RValue* v);
int64_t Value_ToInt64(RValue* v);
int32_t Value_ToInt32(RValue* v);
bool Value_ToBool(RValue* v);

inline double Value_ToReal(RValue* v) {
    return Value_Kind(v) == VALUE_REAL ? v->real : Value_ToRealOther(v);
}

// "number", "string", ... ("method" for a function object, "unknown" for
// unset and any kind outside the table).
const char* Value_TypeName(const RValue* v);

// Text of a string value's record; null for other kinds and for a string
// value without a record.
const char* Value_GetStringText(const RValue* v);

// The text cursor: a write position at the NUL of the text so far, the
// memory-manager block that holds it and the block's capacity in bytes, all
// owned by the caller and updated in place when the block grows.
void TextCursor_Append(char** pos, char** start, int32_t* capacity, const char* text);

// Appends the value's text at the cursor. Arrays print as "{ { a,b },  }",
// reals with no fraction as integers and others with two decimals, objects
// through their callable "toString". A structure that contains itself is
// entered once per path, so cyclic values end.
void Value_AppendText(char** pos, char** start, int32_t* capacity, const RValue* v);
