// The built-ins that the compiled game code calls as plain C functions
// instead of by index: the hottest ones, with native arguments and results.
// Each behaves exactly like the script built-in it stands for (named on its
// line) and draws from the same random generator, word for word.
//
// Coordinates, lengths and directions arrive as floats (the caller narrows a
// double expression first), object indices and targets as int32. Math_Min,
// Math_Max and Math_Choose fill the caller's own result value and return it.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

double Math_Random(double x);                                       // random
int32_t Math_IRandom(int32_t n);                                     // irandom
RValue* Math_Choose(RValue* result, int32_t argc, RValue** args);    // choose
RValue* Math_Min(RValue* result, int32_t argc, RValue** args);       // min
RValue* Math_Max(RValue* result, int32_t argc, RValue** args);       // max
double Math_Abs(double x);                                           // abs
double Math_Sign(double x);                                          // sign
float Math_PointDirection(float x1, float y1, float x2, float y2);   // point_direction
float Math_LengthDirX(float length, float direction);                // lengthdir_x
float Math_LengthDirY(float length, float direction);                // lengthdir_y

bool Instance_Exists(CInstance* self, CInstance* other, int32_t target);   // instance_exists
int32_t Instance_Number(CInstance* self, CInstance* other, int32_t target);  // instance_number
int32_t Instance_CreateId(float x, float y, int32_t object);                 // instance_create
void Instance_DestroyArgs(CInstance* self, CInstance* other, int32_t argc, RValue** args);  // instance_destroy
void Instance_ChangeForCode(CInstance* inst, int32_t object, bool performEvents);          // instance_change
void Debug_ShowMessage(RValue* value);                                      // show_debug_message
void Run_RequestGameEnd();                                                  // game_end

// The legacy actions called directly.
void Action_KillObject(CInstance* inst);                                   // action_kill_object
void Action_SetAlarm(CInstance* self, int32_t steps, int32_t alarm);       // action_set_alarm
