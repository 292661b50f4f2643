// Date values (milliseconds since 1970-01-01T00:00:00 UTC, NaN invalid; no
// local time zone anywhere), the abstract date operations, Date.now, UTC
// and parse, and the Date constructor.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

double JS_DaysInYear(double y);
double JS_DayFromYear(double y);
double JS_TimeFromYear(double y);
double JS_YearFromTime(double t);
double JS_MonthFromTime(double t);
double JS_DateFromTime(double t);
double JS_MakeTime(double hour, double minute, double second, double millisecond);
double JS_MakeDay(double year, double month, double date);
double JS_MakeDate(double day, double time);
double JS_TimeClip(double time);
void F_JS_DateNow(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_DateUTC(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_DateParse(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_DateConstruct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_NewDateObject(RValue* result, double time);
// Builds Date.prototype (toISOString its only working method) and the Date
// constructor with now, UTC and parse.
void JS_Date_Init();
