// Value intrinsics, test built-ins and small library support routines.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/RValue.h"

class CInstance;

void F_JS_This(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Null(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Other(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_GlobalScope(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Print(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Fail(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_NewTSLArray(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_MathRandom(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
int32_t JS_SignBitClear(double x);

// Sort status: 0 done, -4 an exception is travelling, -5 a value failed to
// convert; the comparator answers negative when a sorts before b.
using JsSortComparator = int32_t (*)(const RValue* context, const RValue* a, const RValue* b);
int32_t JS_QuickSort(RValue* values, int32_t first, int32_t last, const RValue* context, JsSortComparator compare);
int32_t JS_SortStatusFromConversion(int32_t status);

struct SplitMatchState {
    uint32_t endIndex;
    void* captures;
};
SplitMatchState* JS_SplitMatch(const char* text, uint32_t position, const char* separator);
