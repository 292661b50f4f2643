// Small value constructors for the value-layer tests.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "core/String.h"

inline RValue Str(const char* text) {
    RValue v;
    v.flags = 0;
    Value_MakeString(&v, text);
    return v;
}
inline RValue Int32(int32_t n) {
    RValue v;
    v.i64 = 0;
    v.i32 = n;
    v.flags = 0;
    v.kind = VALUE_INT32;
    return v;
}
inline RValue Int64(int64_t n) {
    RValue v;
    v.i64 = n;
    v.flags = 0;
    v.kind = VALUE_INT64;
    return v;
}
inline RValue Bool(double d) {
    RValue v = Value_Real(d);
    v.kind = VALUE_BOOL;
    return v;
}
inline RValue OfKind(uint32_t kind) {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = kind;
    return v;
}
inline RValue Ptr(void* p, uint32_t flags = 0) {
    RValue v;
    v.ptr = p;
    v.flags = flags;
    v.kind = VALUE_PTR;
    return v;
}
