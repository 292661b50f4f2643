// Small value constructors for the value-layer tests.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "core/String.h"

inline RValue OfKind(uint32_t kind) {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = kind;
    return v;
}
inline RValue Str(const char* text) {
    RValue v = OfKind(VALUE_STRING);
    Value_MakeString(&v, text);
    return v;
}
inline RValue Int32(int32_t n) {
    RValue v = OfKind(VALUE_INT32);
    v.i32 = n;
    return v;
}
inline RValue Int64(int64_t n) {
    RValue v = OfKind(VALUE_INT64);
    v.i64 = n;
    return v;
}
inline RValue Bool(double d) {
    RValue v = OfKind(VALUE_BOOL);
    v.real = d;
    return v;
}
inline RValue Ptr(void* p, uint32_t flags = 0) {
    RValue v = OfKind(VALUE_PTR);
    v.ptr = p;
    v.flags = flags;
    return v;
}
