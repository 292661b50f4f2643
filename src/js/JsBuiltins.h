// The installation of the built-in library of JavaScript compatibility mode:
// one installer per built-in object, run by JS_Builtins_Init in a fixed
// order (Function first, since every native function takes
// Function.prototype as its prototype; the global object second, so that
// the installers after it can store their constructors on it), and the
// small helpers the installers share.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/ScriptObject.h"

void JS_Builtins_Init();

void JS_Function_Init();
void JS_Global_Init();
void JS_Object_Init();
void JS_Array_Init();
void JS_String_Init();
void JS_Math_Init();
void JS_Boolean_Init();
void JS_Error_Init();
void JS_Number_Init();
void JS_Date_Init();
void JS_RegExp_Init();
void JS_JSON_Init();

// The operator built-ins ("@@typeof@@" ... "@@ForInIteratorDelete@@") and
// the test built-ins ("$PRINT" ...), registered in every mode; a table that
// has them already is left as it is.
void JS_Operators_Register();

// A non-constructible native function stored on `on` under `name`.
CScriptRef* JS_AddMethod(ZVObjectBase* on, const char* name, BuiltinRoutine routine, int32_t length,
                         uint32_t flags = PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
// A value stored on `on` (references taken).
void JS_AddProperty(ZVObjectBase* on, const char* name, const RValue* value, uint32_t flags);
// An object stored on the global object.
void JS_AddGlobal(const char* name, ZVObjectBase* value, uint32_t flags);
// A native constructor: `routine` when called, `construct` when
// constructed, its "length", and `prototype` in slot 0 (with
// prototypeFlags) whose "constructor" leads back to it (constructorFlags).
CScriptRef* JS_NewConstructor(BuiltinRoutine routine, ConstructRoutine construct, int32_t length,
                              ZVObjectBase* prototype, uint32_t prototypeFlags, uint32_t constructorFlags);

// A built-in routine run as a construct hook (self is the constructor).
template <BuiltinRoutine R>
void JS_ConstructWith(RValue* result, CScriptRef* function, CInstance* other, int32_t argc, RValue* args) {
    R(result, reinterpret_cast<CInstance*>(static_cast<ZVObjectBase*>(function)), other, argc, args);
}

// The routine of the built-ins this library lists by name but deliberately
// leaves without a body (the URI functions, String's locale case mappings,
// every Date method but toISOString): each call throws the ReferenceError
// "unimplemented function", so a script can find the name and catch the
// error. This is their whole behaviour, not a placeholder.
void JS_Unimplemented(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
