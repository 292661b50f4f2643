// The script value.
//
// Every datum the script language handles at run time is an RValue: an
// 8-byte payload, a flags word and a kind word (16 bytes). Values are passed
// by address; copy and assign share strings and arrays by reference count and
// never allocate. Only kinds 1..4 (string, array, ptr, vec3) hold something
// that a release has to drop, and the release test below is one subtraction
// and one mask so that the common kinds (real, int32, bool, undefined,
// object) cost no call. The compiled game code leans on these inline helpers
// at tens of thousands of places: keep them small.
//
// Bits 24-31 of the kind word are marks used inside container elements
// (bit 31 nested map, bit 30 nested list); every kind test masks them off
// first, and assign/copy carry them along.
#pragma once

#include <cstdint>

struct RValue;
struct ZVObjectBase;

enum RValueKind : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0xFFFFFF,
};

constexpr uint32_t VALUE_KIND_MASK = 0xFFFFFF;
constexpr uint32_t VALUE_MARK_NESTED_MAP = 0x80000000u;
constexpr uint32_t VALUE_MARK_NESTED_LIST = 0x40000000u;
constexpr uint32_t VALUE_FLAG_OWNS_PTR = 0x8;

// A reference-counted string record. The record itself lives on the general
// heap; its text is a memory-manager block owned by the record.
struct RefString {
    char* text;        // NUL-terminated UTF-8, may be null
    int32_t refCount;  // string values (and runtime globals) holding it
    int32_t length;    // byte length of the text when the record was made
};

struct ArrayRow {  // 16 bytes
    int32_t length;    // number of elements
    int32_t capacity;  // elements the block was grown to hold; 0 when only `length` is known
    RValue* values;    // `length` consecutive values, a memory-manager block
};

// A reference-counted array. The owner may write in place while the array is
// shared; any other holder copies the array on its first write.
struct RefArray {
    int32_t refCount;
    ArrayRow* rows;
    RValue* owner;      // null when none
    int32_t visitMark;  // cycle guard of the text conversion
    int32_t rowCount;
};

// Owned pointer payloads (ptr kind with VALUE_FLAG_OWNS_PTR) are objects of
// a class with a virtual deleting destructor.
struct OwnedObject {
    virtual ~OwnedObject() = default;
};

struct RValue {  // 16 bytes
    union {
        double real;  // real, bool
        int32_t i32;  // int32
        int64_t i64;  // int64
        RefString* str;
        RefArray* arr;
        void* ptr;  // ptr, iterator
        ZVObjectBase* obj;
    };
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(RValue) == 16, "RValue must stay 16 bytes");

inline uint32_t Value_Kind(const RValue* v) { return v->kind & VALUE_KIND_MASK; }

// True for string, array, ptr and vec3: the kinds whose release does work.
inline bool Value_IsReleasable(const RValue* v) {
    return ((Value_Kind(v) - 1u) & 0xFFFFFCu) == 0;
}

// Object-model hooks. Every release of a string record or an array reference
// is bracketed by the begin/end pair; every store of an object pointer into a
// value calls the store hook with the top of the context-object stack.
void Value_RefChangeBegin();
void Value_RefChangeEnd();
ZVObjectBase* ZVObject_GetContextTop();
void ZVObject_StoreHook(ZVObjectBase* context, ZVObjectBase* stored);

void RefString_Release(RefString* s);

// Drops what a releasable value holds; use Value_Release.
void Value_ReleaseHeld(RValue* v);

// Drops what the value holds. Kind word and flags stay as they were; the
// payload carries no meaning until the value is written again.
inline void Value_Release(RValue* v) {
    if (Value_IsReleasable(v)) Value_ReleaseHeld(v);
}

// Copies the payload of `src` into `dst` by the source's kind and takes the
// references that the copy needs. Kind word and flags are copied by callers.
inline void Value_CopyPayload(RValue* dst, const RValue* src) {
    switch (Value_Kind(src)) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT64:
            dst->i64 = src->i64;
            break;
        case VALUE_STRING:
            dst->str = src->str;
            if (src->str) ++src->str->refCount;
            break;
        case VALUE_ARRAY:
            dst->arr = src->arr;
            if (src->arr) {
                ++src->arr->refCount;
                if (!src->arr->owner) src->arr->owner = dst;
            }
            break;
        case VALUE_PTR:
        case VALUE_ITERATOR:
            dst->ptr = src->ptr;
            break;
        case VALUE_INT32:
            dst->i32 = src->i32;
            break;
        case VALUE_OBJECT:
            dst->obj = src->obj;
            if (src->obj) ZVObject_StoreHook(ZVObject_GetContextTop(), src->obj);
            break;
        default:  // vec3, undefined, vec4, vec44, accessor, null, above 14
            break;
    }
}

// Copy-construction into raw storage: nothing is released.
inline void Value_Copy(RValue* storage, const RValue* src) {
    storage->kind = src->kind;
    storage->flags = src->flags;
    Value_CopyPayload(storage, src);
}

// The assignment operator: releases the target's old payload, copies the
// source in. The source's record is pinned across the release, so assigning
// a value something that only the target kept alive (the array it already
// holds, or an element of its own array) cannot free it in between.
inline RValue* Value_Assign(RValue* target, const RValue* src) {
    // Reals into a value that holds nothing counted: the whole value is the copy.
    if (Value_Kind(src) == VALUE_REAL && !Value_IsReleasable(target)) {
        target->i64 = src->i64;
        target->flags = src->flags;
        target->kind = src->kind;
        return target;
    }
    if (target == src) return target;
    const RValue from = *src;
    if (Value_IsReleasable(target)) {
        const uint32_t k = Value_Kind(&from);
        if (k == VALUE_ARRAY && from.arr) {
            ++from.arr->refCount;
            Value_ReleaseHeld(target);
            --from.arr->refCount;
        } else if (k == VALUE_STRING && from.str) {
            ++from.str->refCount;
            Value_ReleaseHeld(target);
            --from.str->refCount;
        } else {
            Value_ReleaseHeld(target);
        }
    }
    Value_Copy(target, &from);
    return target;
}

// Small constructors for code that builds values by hand.
inline void Value_SetReal(RValue* v, double d) {
    Value_Release(v);
    v->real = d;
    v->flags = 0;
    v->kind = VALUE_REAL;
}
inline void Value_SetUndefined(RValue* v) {
    Value_Release(v);
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}
inline RValue Value_Real(double d) {
    RValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}
inline RValue Value_Undefined() {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    return v;
}
