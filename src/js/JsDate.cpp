// Date arithmetic of ECMAScript 5 (section 15.9.1) in UTC, the static Date
// functions, the constructor and Date.prototype (whose only working method
// is toISOString).
#include "js/JsDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "core/Utf8.h"
#include "core/ValueArgs.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

constexpr double MS_PER_DAY = 86400000;
const int MONTH_START[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

double NaN() { return std::nan(""); }

bool Finite(double x) { return !JS_IsNaNOrInfinite(&x); }

int Leap(double y) { return JS_DaysInYear(y) == 366 ? 1 : 0; }

double DayInYear(double t) { return std::floor(t / MS_PER_DAY) - JS_DayFromYear(JS_YearFromTime(t)); }

}  // namespace

double JS_DaysInYear(double y) {
    if (std::fmod(y, 4) != 0) return 365;
    if (std::fmod(y, 100) != 0) return 366;
    if (std::fmod(y, 400) != 0) return 365;
    return 366;
}

double JS_DayFromYear(double y) {
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

double JS_TimeFromYear(double y) { return MS_PER_DAY * JS_DayFromYear(std::floor(y)); }

double JS_YearFromTime(double t) {
    if (!Finite(t)) return 1970;
    // An estimate from the mean year, then a correction of a year or two.
    double y = std::floor(t / (MS_PER_DAY * 365.2425)) + 1970;
    while (JS_TimeFromYear(y) > t) --y;
    while (JS_TimeFromYear(y + 1) <= t) ++y;
    return y;
}

double JS_MonthFromTime(double t) {
    const double d = DayInYear(t);
    const int leap = Leap(JS_YearFromTime(t));
    if (!(d >= 0)) return -1;
    if (d < 31) return 0;
    for (int k = 1; k < 12; ++k)
        if (d < (k == 11 ? 365 : MONTH_START[k + 1]) + leap) return k;
    return -1;
}

double JS_DateFromTime(double t) {
    const double d = DayInYear(t);
    const int leap = Leap(JS_YearFromTime(t));
    const int m = static_cast<int>(JS_MonthFromTime(t));
    if (m == 0) return d + 1;
    if (m == 1) return d - 30;
    const int start = (m >= 2 && m <= 11) ? MONTH_START[m] : 334;
    return d - (start - 1) - leap;
}

double JS_MakeTime(double h, double m, double s, double ms) {
    if (!Finite(h) || !Finite(m) || !Finite(s) || !Finite(ms)) return NaN();
    return std::floor(h) * 3600000 + std::floor(m) * 60000 + std::floor(s) * 1000 + std::floor(ms);
}

double JS_MakeDay(double year, double month, double date) {
    if (!Finite(year) || !Finite(month) || !Finite(date)) return NaN();
    const double y = std::floor(year), m = std::floor(month);
    const double ym = y + std::floor(m / 12);
    double mn = std::fmod(m, 12);
    if (mn < 0) mn += 12;
    const int month0 = static_cast<int>(mn);
    const double t = JS_TimeFromYear(ym) + MS_PER_DAY * (MONTH_START[month0] + (month0 >= 2 ? Leap(ym) : 0));
    return std::floor(t / MS_PER_DAY) + std::floor(date) - 1;
}

double JS_MakeDate(double day, double time) {
    if (!Finite(day) || !Finite(time)) return NaN();
    return day * MS_PER_DAY + time;
}

double JS_TimeClip(double t) {
    if (!Finite(t) || std::fabs(t) > 8.64e15) return NaN();
    return std::floor(t);
}

void F_JS_DateNow(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_Release(result);
    *result = Value_Real(static_cast<double>(std::time(nullptr)) * 1000);
}

namespace {

// The components of UTC and of the constructor: arguments 0..6 with their
// defaults; years 0..99 mean 1900..1999.
double TimeFromComponents(int32_t argc, RValue* args, bool* threw) {
    double c[7] = {0, 0, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < argc && i < 7; ++i) c[i] = Value_GetArgReal(args, i);
    if (!std::isnan(c[0]) && c[0] >= 0 && c[0] <= 99) c[0] += 1900;
    if (threw) *threw = g_JsException.exceptionInFlight && JS_Unwinding();
    return JS_TimeClip(JS_MakeDate(JS_MakeDay(c[0], c[1], c[2]), JS_MakeTime(c[3], c[4], c[5], c[6])));
}

// Reads exactly `count` digits; false (nothing consumed) when they are not all there.
bool Digits(const char*& p, int count, double* value) {
    const char* q = p;
    double v = 0;
    for (int i = 0; i < count; ++i) {
        const char* next = q;
        const int32_t c = String_DecodeUtf8Char(&next);
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        q = next;
    }
    p = q;
    *value = v;
    return true;
}

bool Literal(const char*& p, char c) {
    if (*p != c) return false;
    ++p;
    return true;
}

double ParseDate(const char* text) {
    double year = 1970, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0, ms = 0, sign = 1, oh = 0, om = 0;
    const char* p = text ? text : "";
    [&] {
        if (!Digits(p, 4, &year)) return;
        const char* q = p;
        if (!Literal(q, '-') || !Digits(q, 2, &month)) return;
        p = q;
        if (!Literal(q, '-') || !Digits(q, 2, &day)) return;
        p = q;
        if (!Literal(q, 'T') || !Digits(q, 2, &hours)) return;
        p = q;
        if (!Literal(q, ':') || !Digits(q, 2, &minutes)) return;
        p = q;
        if (!Literal(q, ':') || !Digits(q, 2, &seconds)) return;
        p = q;
        if (!Literal(q, ':') || !Digits(q, 3, &ms)) return;
        p = q;
        if (*q != '+' && *q != '-') return;
        const double s = *q == '-' ? -1 : 1;
        ++q;
        if (!Digits(q, 2, &oh)) return;
        sign = s;
        p = q;
        if (!Literal(q, ':') || !Digits(q, 2, &om)) return;
        p = q;
    }();
    return JS_MakeDate(JS_MakeDay(year, month - 1, day), JS_MakeTime(hours, minutes, seconds, ms)) -
           sign * JS_MakeTime(oh, om, 0, 0);
}

void F_JS_DateToISOString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    RValue v = JS_Unset();
    if (o) JS_GetOwnProperty(o, &v, "[[PrimitiveValue]]");
    if (Value_Kind(&v) != VALUE_REAL) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    const double t = v.real;
    if (!Finite(t)) {
        JS_ThrowRangeError("Invalid time value");
        return;
    }
    auto mod = [](double a, double b) {
        const double r = std::fmod(a, b);
        return r < 0 ? r + b : r;
    };
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<int>(JS_YearFromTime(t)),
                  static_cast<int>(JS_MonthFromTime(t)) + 1, static_cast<int>(JS_DateFromTime(t)),
                  static_cast<int>(mod(std::floor(t / 3600000), 24)), static_cast<int>(mod(std::floor(t / 60000), 60)),
                  static_cast<int>(mod(std::floor(t / 1000), 60)), static_cast<int>(mod(t, 1000)));
    Value_SetString(result, text);
}

// Date called as a function: a Date made from the same arguments, as text.
// Dates print only through toISOString: their toString is one of the
// methods that throw "unimplemented function", so this call always throws.
void F_JS_DateCall(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    RValue date = Value_Undefined();
    JS_DateConstruct(&date, self, other, argc, args);
    RValue text = JS_Unset();
    if (F_JS_ToString(&text, &date) == 0) {
        Value_Release(result);
        *result = text;
    }
    Value_Release(&date);
}

void DateConstructHook(RValue* result, CScriptRef*, CInstance* other, int32_t argc, RValue* args) {
    JS_DateConstruct(result, nullptr, other, argc, args);
}

}  // namespace

void F_JS_DateUTC(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double t = TimeFromComponents(argc, args, nullptr);
    Value_Release(result);
    *result = Value_Real(t);
}

void F_JS_DateParse(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = argc > 0 ? Value_GetArgString(args, 0) : "";
    const double t = ParseDate(text);
    Value_Release(result);
    *result = Value_Real(t);
}

void JS_DateConstruct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double t;
    if (argc <= 0) {
        t = static_cast<double>(std::time(nullptr)) * 1000;
    } else if (argc == 1) {
        t = Value_Kind(&args[0]) == VALUE_STRING ? ParseDate(Value_GetArgString(args, 0)) : Value_GetArgReal(args, 0);
    } else {
        bool threw = false;
        t = TimeFromComponents(argc, args, &threw);
        if (threw) t = 0;
    }
    JS_NewDateObject(result, t);
}

void JS_NewDateObject(RValue* result, double t) {
    RValue made;
    ZVObjectBase* o = JS_NewObjectOf(&made, g_JsPrototypes.date, "Date");
    o->AddRealProperty("[[PrimitiveValue]]", t, 0);
    Value_Release(result);
    *result = made;
}

void JS_Date_Init() {
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, "Date");
    g_JsPrototypes.date = p;
    static const char* const UNIMPLEMENTED[] = {
        "toString", "toDateString", "toTimeString", "toLocaleString", "toLocaleDateString", "toLocaleTimeString",
        "valueOf", "getTime", "getFullYear", "getUTCFullYear", "getMonth", "getUTCMonth", "getDate", "getUTCDate",
        "getDay", "getUTCDay", "getHours", "getUTCHours", "getMinutes", "getUTCMinutes", "getSeconds",
        "getUTCSeconds", "getMilliseconds", "getUTCMilliseconds", "getTimezoneOffset", "setTime",
        "setMilliseconds", "setUTCMilliseconds", "setSeconds", "setUTCSeconds", "setMinutes", "setUTCMinutes",
        "setHours", "setUTCHours", "setDate", "setUTCDate", "setMonth", "setUTCMonth", "setFullYear",
        "setUTCFullYear", "toUTCString"};
    for (const char* name : UNIMPLEMENTED) JS_AddMethod(p, name, JS_Unimplemented, 0, 6);
    JS_AddMethod(p, "toISOString", F_JS_DateToISOString, 0, 6);
    JS_AddMethod(p, "toJSON", JS_Unimplemented, 0, 6);
    CScriptRef* c = JS_NewConstructor(F_JS_DateCall, DateConstructHook, 7, p, 6, 0);
    JS_AddMethod(c, "now", F_JS_DateNow, 0, 0);
    JS_AddMethod(c, "UTC", F_JS_DateUTC, 7, 0);
    JS_AddMethod(c, "parse", F_JS_DateParse, 0, 0);
    const RValue v = JS_ObjectValue(c);
    JS_AddProperty(g_GlobalObject, "Date", &v, 0);
}
