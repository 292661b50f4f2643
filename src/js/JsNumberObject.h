// Number objects, the Number constructor with its constants, and
// Number.prototype's methods.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

void JS_Number_Init();
void JS_Number_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_prototype_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_prototype_toLocaleString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_prototype_valueOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_prototype_toFixed(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_prototype_toExponential(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_prototype_toPrecision(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
