// What the value layer asks of the ECMAScript object runtime.
//
// The object runtime sits above core and installs its routines here when it
// starts. Until then the table answers as a runtime without script objects:
// no object is a function object or callable, no property exists, and an
// object yields no primitive value.
#pragma once

#include <cstdint>

struct RValue;
struct ZVObjectBase;

struct ObjectRuntimeHooks {
    // JS_IsFunctionObject: the object is a function object ("method").
    bool (*isFunctionObject)(ZVObjectBase* object);
    // F_JS_ToPrimitive with a hint (0: number); status 0, 1 or 2.
    int (*toPrimitive)(RValue* out, const RValue* value, int hint);
    // JS_GetProperty: reads the named property along the prototype chain
    // into `out`; leaves `out` unset when absent.
    void (*getProperty)(ZVObjectBase* object, RValue* out, const char* name);
    // JS_IsCallable: the value holds a function object.
    bool (*isCallable)(const RValue* value);
    // JS_Call: calls `function` with `self` as this; returns a status.
    int (*call)(ZVObjectBase* self, RValue* result, const RValue* function, int argc, RValue* args);
    // The object's visit mark, stamped by the text conversion; null when the
    // object keeps none (it is then never entered).
    int32_t* (*visitMark)(ZVObjectBase* object);
};

// Installs the hooks; a null member (or a null table) restores its default.
void ObjectRuntime_SetHooks(const ObjectRuntimeHooks* hooks);
const ObjectRuntimeHooks* ObjectRuntime_Hooks();
