// Small value constructors and tests shared by the object runtime's files.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/ScriptObject.h"

class CInstance;

inline RValue JS_Unset() {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

inline RValue JS_Bool(bool b) {
    RValue v;
    v.real = b ? 1.0 : 0.0;
    v.flags = 0;
    v.kind = VALUE_BOOL;
    return v;
}

inline RValue JS_NullValue() {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_NULL;
    return v;
}

inline RValue JS_ObjectValue(ZVObjectBase* o, uint32_t flags = 0) {
    RValue v;
    v.obj = o;
    v.flags = flags;
    v.kind = VALUE_OBJECT;
    return v;
}

inline bool JS_IsUnset(const RValue* v) { return Value_Kind(v) == VALUE_UNSET; }
inline bool JS_IsAbsent(const RValue* v) { return Value_Kind(v) == VALUE_UNSET || Value_Kind(v) == VALUE_UNDEFINED; }

// The object of an object value, or null.
inline ZVObjectBase* JS_ObjectOf(const RValue* v) { return Value_Kind(v) == VALUE_OBJECT ? v->obj : nullptr; }

// The accessor object held by a property value, or null.
inline ZVObjectBase* JS_AccessorOf(const RValue* v) {
    ZVObjectBase* o = JS_ObjectOf(v);
    return o && o->objectKind == OBJECT_KIND_ACCESSOR ? o : nullptr;
}

inline CScriptRef* JS_FunctionOf(const RValue* v) {
    ZVObjectBase* o = JS_ObjectOf(v);
    return o && o->objectKind == OBJECT_KIND_FUNCTION ? static_cast<CScriptRef*>(o) : nullptr;
}

// A number kind's value as a double (real, int32, int64, bool).
inline double JS_NumberOf(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<double>(v->i64);
        default:
            return v->real;
    }
}

inline bool JS_IsNumberKind(uint32_t k) { return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64; }

inline const char* JS_TextOf(const RValue* v) { return v->str && v->str->text ? v->str->text : ""; }

// The byte length of a string value's text, counted from the text itself
// (whatever its record says).
inline int32_t JS_TextLength(const RValue* v) { return static_cast<int32_t>(__builtin_strlen(JS_TextOf(v))); }

// The text of a name given as a string value; "" for other kinds.
inline const char* JS_NameText(const RValue* v) { return Value_Kind(v) == VALUE_STRING ? JS_TextOf(v) : ""; }

// Whether a name is an index name (decimal digits only; the empty name
// counts and means 0); `index` gets its value, saturated past int64.
bool JS_IsIndexName(const char* name, int64_t* index);

// Stores a copy of the value (references taken) into the cell with the
// given flags word, releasing the old content.
void JS_StoreCell(RValue* cell, const RValue* value, uint32_t flags);

// The `this` object of a built-in routine (instances are script objects).
inline ZVObjectBase* JS_This(CInstance* self) { return reinterpret_cast<ZVObjectBase*>(self); }
inline CInstance* JS_AsInstance(ZVObjectBase* o) { return reinterpret_cast<CInstance*>(o); }
