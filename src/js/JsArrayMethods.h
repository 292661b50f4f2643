// The methods of Array.prototype. join, toLocaleString, pop, push, reverse,
// shift, slice and splice are generic: they work on any object through its
// "length" and its element names. concat, sort, every, some, forEach, map,
// filter, reduce and reduceRight read the element store of an Array
// directly; on an object that has none they throw a TypeError.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

#define JS_ARRAY_METHOD(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
JS_ARRAY_METHOD(JS_Array_prototype_join);
JS_ARRAY_METHOD(JS_Array_prototype_toLocaleString);
JS_ARRAY_METHOD(JS_Array_prototype_pop);
JS_ARRAY_METHOD(JS_Array_prototype_push);
JS_ARRAY_METHOD(JS_Array_prototype_reverse);
JS_ARRAY_METHOD(JS_Array_prototype_shift);
JS_ARRAY_METHOD(JS_Array_prototype_concat);
JS_ARRAY_METHOD(JS_Array_prototype_slice);
JS_ARRAY_METHOD(JS_Array_prototype_splice);
JS_ARRAY_METHOD(JS_Array_prototype_sort);
JS_ARRAY_METHOD(JS_Array_prototype_every);
JS_ARRAY_METHOD(JS_Array_prototype_some);
JS_ARRAY_METHOD(JS_Array_prototype_forEach);
JS_ARRAY_METHOD(JS_Array_prototype_map);
JS_ARRAY_METHOD(JS_Array_prototype_filter);
JS_ARRAY_METHOD(JS_Array_prototype_reduce);
JS_ARRAY_METHOD(JS_Array_prototype_reduceRight);
#undef JS_ARRAY_METHOD

// The default order of sort: undefined last, the rest by the bytes of their
// texts; -5 when a value has no text, -4 when its conversion threw.
int32_t JS_Array_CompareDefault(const RValue* context, const RValue* x, const RValue* y);

// Array(...) and new Array(...); the array literal "@@NewArray@@".
void JS_Array_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_NewLiteral(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
