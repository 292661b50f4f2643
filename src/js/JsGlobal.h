// The global set-up of JavaScript compatibility mode: the shared prototype
// objects and constructors, the intrinsic built-ins, and the routines the
// runtime installs in the value layer and the interpreter.
#pragma once

#include <cstdint>
#include <string>

#include "core/RValue.h"

struct ZVObjectBase;
struct CScriptRef;
struct json_object;

struct JsPrototypes {
    ZVObjectBase* object;
    CScriptRef* function;
    ZVObjectBase* array;
    ZVObjectBase* boolean;
    ZVObjectBase* number;
    ZVObjectBase* string;
    ZVObjectBase* date;
    ZVObjectBase* regexp;
    ZVObjectBase* error;
    ZVObjectBase* evalError;
    ZVObjectBase* rangeError;
    ZVObjectBase* referenceError;
    ZVObjectBase* syntaxError;
    ZVObjectBase* typeError;
    ZVObjectBase* uriError;
    CScriptRef* arrayConstructor;
    CScriptRef* objectConstructor;
    ZVObjectBase* arrayLength;  // the "length" accessor every Array shares
    ZVObjectBase* builtinVariables;  // the namespace object, the global object's "ts"
};
extern JsPrototypes g_JsPrototypes;

// What the runtime asks of the layers above it (the runner fills these).
struct JsServices {
    double (*randomReal)();  // uniform in [0, 1); the C library's when null
    // A value's JSON form at a nesting depth (null when it has none); script
    // objects come back to JS_ObjectToJson. Without it their members are null.
    json_object* (*jsonFromValue)(const RValue* value, int32_t depth);
    // The JSON text of a value appended to `out` as json-c would write the
    // tree jsonFromValue gives; JSON.stringify builds the tree when null.
    void (*jsonText)(const RValue* value, std::string* out);
};
extern JsServices g_JsServices;

// Registers the intrinsic built-ins and installs the runtime's routines in
// the value layer and the interpreter (once per process).
void JS_Install();
// Installs the runtime's routines, then the built-in library on the global
// object (JS_Builtins_Init); run when a data file with the object-model flag
// starts the interpreter.
void JS_InitGlobalObject();
// Forgets the prototypes (their objects go with the object table).
void JS_ShutdownGlobalObject();

bool JS_IsGlobalBuiltinVariable(const char* name);

// The global "resource" object: one enumerable, read-only property per
// resource name holding its index, kinds in table order.
struct JsResourceKind {
    int32_t (*count)();
    bool (*exists)(int32_t index);
    const char* (*name)(int32_t index);
};
void JS_CreateResourceObject(const JsResourceKind* kinds, int32_t kindCount);
