// Argument getters of the built-in functions.
//
// Each reads argument `index` (zero-based; the caller has checked it against
// the argument count) as the C type it names. A refused kind is reported
// through Error_Runtime as "<built-in> argument <index + 1> incorrect type
// (<type name>) expecting ..." and, when the report returns, the getter
// gives its fallback: -1 for PtrOrInt, false, 0 or null for the others.
// Strings and objects given where a number is expected are read with the
// ECMAScript number syntax (hexadecimal, "Infinity", white space).
#pragma once

#include <cstdint>

#include "core/RValue.h"

// The built-in being run, set and restored around each call by the built-in
// call path. Its record begins with the built-in's name (a char array), which
// the messages print; while it is null the name is empty.
struct BuiltinFunction;
extern BuiltinFunction* g_CurrentBuiltin;
const char* Builtin_CurrentName();

// A number or a pointer value: handles and ids are numbers, buffers and
// other native objects may travel as pointers (full width on this build).
intptr_t Value_GetArgPtrOrInt(const RValue* args, int index);
bool Value_GetArgBool(const RValue* args, int index);
int32_t Value_GetArgInt32(const RValue* args, int index);
uint32_t Value_GetArgUInt32(const RValue* args, int index);
int64_t Value_GetArgInt64(const RValue* args, int index);
double Value_GetArgReal(const RValue* args, int index);
float Value_GetArgFloat(const RValue* args, int index);

// A string argument gives its record's own text: the caller neither frees it
// nor keeps it past the argument's life. A number, bool or object argument
// gives a new memory-manager text that the caller owns and frees with
// Memory_Free (any argument whose kind is not string).
const char* Value_GetArgString(const RValue* args, int index);
