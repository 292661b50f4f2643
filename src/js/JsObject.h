// The object model of the ECMAScript runtime: properties with attribute
// bits in the flags word of their slot values, the internal methods
// ([[GetOwnProperty]], [[GetProperty]], [[CanPut]], [[DefineOwnProperty]],
// [[Delete]], [[Put]]) dispatched through the per-object hooks, property
// descriptors, Array and arguments objects and the for-in iterator.
//
// A property lives in the slot whose number is its name's index in the
// shared instance-variable name table, so every object uses one number per
// name and an access is one probe of the object's slot map. A slot whose
// kind is unset holds no property; undefined is a value.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/ScriptObject.h"

class CInstance;

// ---------------------------------------------------------------- properties
void JS_GetOwnProperty(ZVObjectBase* object, RValue* result, const char* name);
void JS_Object_GetOwnProperty(ZVObjectBase* object, RValue* result, const char* name);
void JS_GetProperty(ZVObjectBase* object, RValue* result, const char* name);
bool JS_CanPut(ZVObjectBase* object, const char* name);
int32_t JS_DefineOwnProperty(ZVObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
int32_t JS_DefineOwnPropertyByValue(ZVObjectBase* object, const RValue* name, RValue* descriptor, bool throwFlag);
int32_t JS_Object_DefineOwnProperty(ZVObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
bool JS_Object_Delete(ZVObjectBase* object, RValue* result, const char* name, bool strict);
// [[Delete]] through the hooks (the ordinary one when no object has one).
bool JS_Delete(ZVObjectBase* object, RValue* result, const char* name, bool strict);
// [[Put]]: a rejected write throws a TypeError when throwFlag is set.
void JS_Put(ZVObjectBase* object, const RValue* value, const char* name, bool throwFlag);
bool JS_IsPrimitive(const RValue* value);
// Makes the result a new plain object (Object.prototype, class "Object").
ZVObjectBase* JS_NewObject(RValue* result);
// The same with another prototype and class name.
ZVObjectBase* JS_NewObjectOf(RValue* result, ZVObjectBase* prototype, const char* className);
// Gives an object the three ordinary hooks.
void JS_SetOrdinaryHooks(ZVObjectBase* object);
int32_t JS_OrdinaryHasInstance(CScriptRef* function, const RValue* value);
// An accessor object: 2 slots, object kind 2, getter in slot 0, setter in 1.
ZVObjectBase* JS_NewAccessorObject();
// An object's prototype object made by the built-in constructors: a plain
// object whose "constructor" leads back to `owner`, stored in owner's slot 0.
void JS_SetConstructorSlot(ZVObjectBase* owner);

void F_JS_NewObject(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_NewProperty(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Delete(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// ---------------------------------------------------------------- descriptors
// 0 done, 1 not a valid descriptor (the caller throws).
int32_t JS_ToPropertyDescriptor(RValue* descriptor, const RValue* value);
void JS_FromPropertyDescriptor(RValue* result, const RValue* descriptor);

struct PropertyPair {
    RValue key;
    RValue descriptor;
    PropertyPair* next;
    PropertyPair* previous;
    void Release();
};

// Pending definitions of Object.defineProperties; clearing treats the nodes
// by mode: 0 nothing, 1 release and delete, 2 free without release, 3
// release and free.
struct PropertyPairList {
    PropertyPair* head = nullptr;
    PropertyPair* tail = nullptr;
    int32_t count = 0;
    int32_t ownershipMode = 1;
    void Append(PropertyPair* pair);
    void Clear(int32_t mode);
    void ClearOwn() { Clear(ownershipMode); }
};

// ---------------------------------------------------------------- arrays
ZVObjectBase* JS_NewArray(RValue* result, int32_t capacity);
// The elements object of an Array or arguments object, or null.
ZVObjectBase* JS_ElementsOf(ZVObjectBase* object);
bool JS_Array_GetOwnElement(const RValue* array, const RValue* key, RValue* result);
void JS_Array_GetOwnProperty(ZVObjectBase* object, RValue* result, const char* name);
int32_t JS_Array_DefineOwnProperty(ZVObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
// A value put on an Array by property name: an element name writes that
// element (attribute bits 6), another name is defined through the hooks.
bool JS_Array_Put(ZVObjectBase* array, const RValue* value, const char* name);
// Writes element `index` of an element store (growing it by half, or to
// index + 1); false with a RangeError pending when it cannot grow.
bool JS_Array_SetElement(ZVObjectBase* store, uint32_t index, const RValue* value);
// An element write by a key real (a whole number in 0..2^31-1) on an Array.
bool JS_Array_SetByKey(const RValue* target, const RValue* key, const RValue* value);
// Appends a copy of the value (what push does).
void JS_Array_Push(ZVObjectBase* array, const RValue* value);
void JS_Array_GetLength(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_SetLength(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ArrayUnshift(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ArrayIsArray(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ArrayIndexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ArrayLastIndexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ArrayToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ObjectIsPrototypeOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// ---------------------------------------------------------------- arguments
void JS_CreateArgumentsObject(RValue* result, CScriptRef* callee, int32_t argc, const RValue* args);
void JS_Arguments_GetOwnProperty(ZVObjectBase* object, RValue* result, const char* name);
void JS_Arguments_Put(ZVObjectBase* object, const RValue* value, const char* name);

// ---------------------------------------------------------------- for-in
struct ForInIterator {
    ForInIterator() = default;
    explicit ForInIterator(ZVObjectBase* o) { Init(o, 1); }
    ~ForInIterator();
    ForInIterator(const ForInIterator&) = delete;
    ForInIterator& operator=(const ForInIterator&) = delete;

    void Init(ZVObjectBase* o, uint32_t mask);
    void InitEnumerable(ZVObjectBase* o) { Init(o, 1); }
    bool NextOwn(RValue* key, RValue* value);
    bool Next(RValue* key);

    ZVObjectBase* object = nullptr;
    int32_t state = 2;
    int32_t position = 0;
    uint32_t mask = 0;
    bool walkPrototypes = false;
    bool includeInternal = false;
    ZVObjectBase* receiver = nullptr;
    ForInIterator* chained = nullptr;
    int32_t depth = 0;  // prototype links below the first iterator
    int32_t indexCount = 0;         // a String object's index names, listed first (state 3)
    int32_t stateAfterIndices = 2;
};

void F_JS_ForInIterator(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ForInIteratorGetNext(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ForInIteratorDelete(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
