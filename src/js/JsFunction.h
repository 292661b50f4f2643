// Function objects (script, native and built-in accessor functions), their
// calls and constructions, and the accessor calls of getters and setters.
//
// Call status: 0 returned normally, 1 not a function object (JS_Call only),
// 2 an exception is travelling afterwards: the caller stops its own work and
// returns so that the interpreter can carry the exception on.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/ScriptObject.h"

class CInstance;

// A built-in variable's getter or setter (instance, array index, value).
using BuiltinAccessorRoutine = bool (*)(CInstance* instance, int32_t index, RValue* value);

CScriptRef* JS_NewNativeFunction(BuiltinRoutine routine, int32_t length, bool constructible);
ZVObjectBase* JS_NewNativeAccessor(BuiltinRoutine getter, BuiltinRoutine setter);
CScriptRef* JS_NewBuiltinAccessorFunction(BuiltinAccessorRoutine routine, int32_t length);
ZVObjectBase* JS_NewBuiltinAccessor(BuiltinAccessorRoutine getter, BuiltinAccessorRoutine setter);

// [[Get]]: the property along the prototype chain with a getter run.
void JS_Get(ZVObjectBase* object, RValue* result, const char* name);
void JS_CallGetter(ZVObjectBase* self, RValue* result, const RValue* accessor);
void JS_CallSetter(ZVObjectBase* self, RValue* value, const RValue* accessor);

int32_t JS_CallFunction(ZVObjectBase* self, RValue* result, CScriptRef* function, int32_t argc, RValue* args);
int32_t JS_Call(ZVObjectBase* self, RValue* result, const RValue* value, int32_t argc, RValue* args);
void JS_ConstructScriptFunction(RValue* result, CScriptRef* function, CInstance* other, int32_t argc, RValue* args);
// The [[Construct]] hook that makes a plain object (constructible natives).
void JS_ConstructPlainObject(RValue* result, CScriptRef* function, CInstance* other, int32_t argc, RValue* args);
void F_JS_ScriptRef(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_New(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_InstanceOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// The comparator adapter of Array.prototype.sort: -1/0/1, or -5 (not a
// function object), -4 (an exception is travelling).
int32_t JS_SortCompare(const RValue* compare, const RValue* a, const RValue* b);

// Forgets the cached slot number of "length" (interpreter shutdown).
void JS_ResetFunctionCaches();
