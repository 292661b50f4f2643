// The Object constructor's reflection functions: getPrototypeOf,
// getOwnPropertyDescriptor, getOwnPropertyNames, create, defineProperty,
// defineProperties, seal, freeze, preventExtensions, isSealed, isFrozen,
// isExtensible and keys. They take objects only: a primitive is refused,
// not converted.
#pragma once

struct CScriptRef;

// Hangs the thirteen functions on the constructor, in their fixed order.
void JS_Object_AddReflection(CScriptRef* constructor);
