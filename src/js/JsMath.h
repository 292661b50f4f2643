// The Math object: eight constants and eighteen functions on doubles.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

void JS_Math_Init();
void JS_Math_abs(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_acos(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_asin(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_atan(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_atan2(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_ceil(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_cos(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_exp(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_floor(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_log(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_max(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_min(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_pow(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_round(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_sin(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_sqrt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Math_tan(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// The ECMAScript power with its special cases (x to the power y).
double JS_Math_Power(double x, double y);
