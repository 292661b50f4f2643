// Date and time built-ins. A date-time is a real counting days since
// 1899-12-30 00:00; it is taken apart and built again with the C library's
// 64-bit time functions, in local time or UTC by the time-zone flag. The
// half second added on the way in makes the round trip through whole
// seconds exact.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <locale.h>

#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Error.h"
#include "core/String.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {

constexpr double UNIX_EPOCH_DAYS = 25569.0;
constexpr double SECONDS_PER_DAY = 86400.0;
constexpr int32_t DATE_TEXT_BYTES = 1024;

bool s_Local = true;  // the time-zone flag: local time at start

double FromSeconds(int64_t t) { return (static_cast<double>(t) + 0.5) / SECONDS_PER_DAY + UNIX_EPOCH_DAYS; }

// False for a value with no 64-bit second count (NaN, infinities, far out).
bool ToSeconds(double value, int64_t* out) {
    double offset = value - UNIX_EPOCH_DAYS;
    if (std::fabs(offset) <= 0.0001) offset = 0;
    const double s = offset * SECONDS_PER_DAY;
    if (!(std::fabs(s) < 9.0e18)) return false;
    *out = static_cast<int64_t>(s);
    return true;
}

bool BreakDown(double value, bool local, std::tm* out) {
    int64_t s;
    if (!ToSeconds(value, &s)) return false;
    const std::time_t t = static_cast<std::time_t>(s);
    return (local ? localtime_r(&t, out) : gmtime_r(&t, out)) != nullptr;
}

int64_t BuildUp(std::tm* tm, bool local) { return local ? std::mktime(tm) : timegm(tm); }

// A field of a broken-down time from a wider sum: out-of-range values are
// the conversion's to refuse, never an overflow here.
int32_t Field(int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

bool IsLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DaysInMonth(int64_t year, int32_t month /* 1..12 */) {
    static const int32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

bool ValidDate(int32_t y, int32_t mo, int32_t d) {
    return y >= 1970 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo);
}

bool ValidTime(int32_t h, int32_t mi, int32_t s) {
    return static_cast<uint32_t>(h) <= 23 && static_cast<uint32_t>(mi) <= 59 && static_cast<uint32_t>(s) <= 59;
}

// Seconds since the start of the year of a broken-down time; `dayShift`
// adds to the day of the month (day counts from 1, the others from 0).
int64_t SecondsOfYear(const std::tm& tm, int32_t dayShift) {
    const int64_t year = int64_t(tm.tm_year) + 1900;
    if (year < 0) return 0;
    int64_t days = 0;
    for (int32_t m = 1; m <= tm.tm_mon; ++m) days += DaysInMonth(year, m);
    days += tm.tm_mday + dayShift - 1;
    return (days * 24 + tm.tm_hour) * 3600 + int64_t(tm.tm_min) * 60 + tm.tm_sec;
}

double Now() { return FromSeconds(static_cast<int64_t>(std::time(nullptr))); }

void Fatal_BadConversion() {
    Error_Runtime("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
}

// The value of a broken-down time (daylight saving unknown) by the flag's
// conversion; a conversion that fails is the fatal error.
void ResultFromTm(RValue* result, std::tm* tm) {
    tm->tm_isdst = -1;
    const int64_t t = BuildUp(tm, s_Local);
    if (t == -1) Fatal_BadConversion();
    Result_Real(result, FromSeconds(t));
}

// ---------------------------------------------------------------- built-ins
void F_DateCurrent(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Result_Real(result, Now()); }

void F_DateCreateDateTime(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    const int64_t years = int64_t(ArgInt(args, argc, 0)) - 1900;
    tm.tm_year = years < 0 ? 0 : Field(years);
    tm.tm_mon = Field(int64_t(ArgInt(args, argc, 1)) - 1);
    tm.tm_mday = ArgInt(args, argc, 2);
    tm.tm_hour = ArgInt(args, argc, 3);
    tm.tm_min = ArgInt(args, argc, 4);
    tm.tm_sec = ArgInt(args, argc, 5);
    ResultFromTm(result, &tm);
}

void F_DateCreateDate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    tm.tm_year = Field(int64_t(ArgInt(args, argc, 0)) - 1900);
    tm.tm_mon = Field(int64_t(ArgInt(args, argc, 1)) - 1);
    tm.tm_mday = ArgInt(args, argc, 2);
    ResultFromTm(result, &tm);
}

// A time-only value: no date (integer part 0), the time of day as the
// fraction, in the same encoding as every other date-time.
void F_DateCreateTime(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int64_t s = int64_t(ArgInt(args, argc, 0)) * 3600 + int64_t(ArgInt(args, argc, 1)) * 60 + ArgInt(args, argc, 2);
    Result_Real(result, static_cast<double>(s) / SECONDS_PER_DAY);
}

void F_DateValidDateTime(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ValidDate(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2)) &&
                                ValidTime(ArgInt(args, argc, 3), ArgInt(args, argc, 4), ArgInt(args, argc, 5))
                            ? 1
                            : 0);
}
void F_DateValidDate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ValidDate(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2)) ? 1 : 0);
}
void F_DateValidTime(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ValidTime(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2)) ? 1 : 0);
}

enum DateField : int32_t { FIELD_YEAR, FIELD_MONTH, FIELD_WEEK, FIELD_DAY, FIELD_HOUR, FIELD_MINUTE, FIELD_SECOND };

template <DateField FIELD>
void F_DateInc(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    std::tm tm{};
    if (!BreakDown(ArgReal(args, argc, 0), false, &tm)) return;
    const int64_t amount = ArgInt(args, argc, 1);
    switch (FIELD) {
        case FIELD_YEAR: tm.tm_year = Field(tm.tm_year + amount); break;
        case FIELD_MONTH: tm.tm_mon = Field(tm.tm_mon + amount); break;
        case FIELD_WEEK: tm.tm_mday = Field(tm.tm_mday + amount * 7); break;
        case FIELD_DAY: tm.tm_mday = Field(tm.tm_mday + amount); break;
        case FIELD_HOUR: tm.tm_hour = Field(tm.tm_hour + amount); break;
        case FIELD_MINUTE: tm.tm_min = Field(tm.tm_min + amount); break;
        case FIELD_SECOND: tm.tm_sec = Field(tm.tm_sec + amount); break;
    }
    Result_Real(result, FromSeconds(BuildUp(&tm, false)));
}

enum DateGet : int32_t { GET_YEAR, GET_MONTH, GET_DAY, GET_HOUR, GET_MINUTE, GET_SECOND, GET_WEEKDAY };

template <DateGet GET>
void F_DateGet(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    if (!BreakDown(ArgReal(args, argc, 0), s_Local, &tm)) {
        Result_Real(result, -1);
        return;
    }
    int64_t v = 0;
    switch (GET) {
        case GET_YEAR: v = int64_t(tm.tm_year) + 1900; break;
        case GET_MONTH: v = tm.tm_mon + 1; break;
        case GET_DAY: v = tm.tm_mday; break;
        case GET_HOUR: v = tm.tm_hour; break;
        case GET_MINUTE: v = tm.tm_min; break;
        case GET_SECOND: v = tm.tm_sec; break;
        case GET_WEEKDAY: v = tm.tm_wday; break;
    }
    Result_Real(result, static_cast<double>(v));
}

enum YearCount : int32_t { COUNT_WEEK, COUNT_DAY, COUNT_HOUR, COUNT_MINUTE, COUNT_SECOND };

template <YearCount COUNT>
void F_DateCount(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    if (!BreakDown(ArgReal(args, argc, 0), s_Local, &tm)) {
        Result_Real(result, COUNT == COUNT_WEEK ? -1 : 0);
        return;
    }
    int64_t v = 0;
    switch (COUNT) {
        case COUNT_WEEK: v = SecondsOfYear(tm, 1) / 86400 / 7; break;
        case COUNT_DAY: v = SecondsOfYear(tm, 1) / 86400; break;
        case COUNT_HOUR: v = SecondsOfYear(tm, 0) / 3600; break;
        case COUNT_MINUTE: v = SecondsOfYear(tm, 0) / 60; break;
        case COUNT_SECOND: v = SecondsOfYear(tm, 0); break;
    }
    Result_Real(result, static_cast<double>(v));
}

template <int SPAN>
void F_DateSpan(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    static constexpr double FACTORS[7] = {0.0027378507871321013, 0.03285420944558522, 1.0 / 7.0, 1.0, 24.0,
                                          1440.0, 86400.0};
    const double d = std::fabs(ArgReal(args, argc, 0) - ArgReal(args, argc, 1));
    Result_Real(result, SPAN == 2 ? d / 7.0 : d * FACTORS[SPAN]);
}

double Compare(double a, double b) { return a == b ? 0 : a > b ? 1 : -1; }

void F_DateCompareDateTime(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Compare(ArgReal(args, argc, 0), ArgReal(args, argc, 1)));
}

int32_t DatePart(double v) { return std::isfinite(v) && std::fabs(v) < 2.1e9 ? static_cast<int32_t>(v) : 0; }

void F_DateCompareDate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Compare(DatePart(ArgReal(args, argc, 0)), DatePart(ArgReal(args, argc, 1))));
}

double TimePart(double v) {
    double whole;
    return std::modf(v, &whole);
}

void F_DateCompareTime(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Compare(TimePart(ArgReal(args, argc, 0)), TimePart(ArgReal(args, argc, 1))));
}

void F_DateDateOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, DatePart(ArgReal(args, argc, 0)));
}
void F_DateTimeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, TimePart(ArgReal(args, argc, 0)));
}

// The text in the user's default locale, set for this thread only and only
// for the call: the process locale stays "C" for every other thread.
void DateText(RValue* result, const RValue* args, int32_t argc, const char* format) {
    std::tm tm{};
    if (!BreakDown(ArgReal(args, argc, 0), s_Local, &tm)) {
        Value_SetString(result, "invalid time");
        return;
    }
    char text[DATE_TEXT_BYTES];
    text[0] = '\0';
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    const locale_t previous = user ? uselocale(user) : static_cast<locale_t>(0);
    std::strftime(text, sizeof text, format, &tm);
    if (user) {
        uselocale(previous);
        freelocale(user);
    }
    Value_SetString(result, text);
}

void F_DateDateTimeString(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    DateText(result, args, argc, "%c");
}
void F_DateDateString(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    DateText(result, args, argc, "%x");
}
void F_DateTimeString(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    DateText(result, args, argc, "%X");
}

void F_DateDaysInMonth(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    if (!BreakDown(ArgReal(args, argc, 0), s_Local, &tm)) {
        Result_Real(result, 0);
        return;
    }
    Result_Real(result, DaysInMonth(int64_t(tm.tm_year) + 1900, tm.tm_mon + 1));
}

void F_DateDaysInYear(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    const bool ok = BreakDown(ArgReal(args, argc, 0), s_Local, &tm);
    Result_Real(result, ok && IsLeap(int64_t(tm.tm_year) + 1900) ? 366 : 365);
}

void F_DateLeapYear(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm tm{};
    const bool ok = BreakDown(ArgReal(args, argc, 0), s_Local, &tm);
    Result_Real(result, ok && IsLeap(int64_t(tm.tm_year) + 1900) ? 1 : 0);
}

void F_DateIsToday(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::tm a{}, b{};
    const bool same = BreakDown(ArgReal(args, argc, 0), s_Local, &a) && BreakDown(Now(), s_Local, &b) &&
                      a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_yday == b.tm_yday;
    Result_Real(result, same ? 1 : 0);
}

void F_DateSetTimezone(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    s_Local = ArgInt(args, argc, 0) == 0;
}

void F_DateGetTimezone(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Result_Real(result, s_Local ? 0 : 1); }

// The current_* built-in variables' clock, in the dates' time zone.
void CurrentTime(int32_t out[7]) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (!(s_Local ? localtime_r(&t, &tm) : gmtime_r(&t, &tm))) std::memset(&tm, 0, sizeof tm);
    out[0] = tm.tm_year;
    out[1] = tm.tm_mon;
    out[2] = tm.tm_mday;
    out[3] = tm.tm_wday;
    out[4] = tm.tm_hour;
    out[5] = tm.tm_min;
    out[6] = tm.tm_sec;
}

}  // namespace

void DateBuiltins_Register() {
    s_Local = true;
    g_RunnerServices.currentTime = CurrentTime;
    Builtin_AddFunction("date_current_datetime", F_DateCurrent, 0, 0);
    Builtin_AddFunction("date_current_date", F_DateCurrent, 0, 0);
    Builtin_AddFunction("date_current_time", F_DateCurrent, 0, 0);
    Builtin_AddFunction("date_create_datetime", F_DateCreateDateTime, 6, 0);
    Builtin_AddFunction("date_create_date", F_DateCreateDate, 3, 0);
    Builtin_AddFunction("date_create_time", F_DateCreateTime, 3, 0);
    Builtin_AddFunction("date_valid_datetime", F_DateValidDateTime, 6, 0);
    Builtin_AddFunction("date_valid_date", F_DateValidDate, 3, 0);
    Builtin_AddFunction("date_valid_time", F_DateValidTime, 3, 0);
    Builtin_AddFunction("date_inc_year", F_DateInc<FIELD_YEAR>, 2, 0);
    Builtin_AddFunction("date_inc_month", F_DateInc<FIELD_MONTH>, 2, 0);
    Builtin_AddFunction("date_inc_week", F_DateInc<FIELD_WEEK>, 2, 0);
    Builtin_AddFunction("date_inc_day", F_DateInc<FIELD_DAY>, 2, 0);
    Builtin_AddFunction("date_inc_hour", F_DateInc<FIELD_HOUR>, 2, 0);
    Builtin_AddFunction("date_inc_minute", F_DateInc<FIELD_MINUTE>, 2, 0);
    Builtin_AddFunction("date_inc_second", F_DateInc<FIELD_SECOND>, 2, 0);
    Builtin_AddFunction("date_get_year", F_DateGet<GET_YEAR>, 1, 0);
    Builtin_AddFunction("date_get_month", F_DateGet<GET_MONTH>, 1, 0);
    Builtin_AddFunction("date_get_day", F_DateGet<GET_DAY>, 1, 0);
    Builtin_AddFunction("date_get_hour", F_DateGet<GET_HOUR>, 1, 0);
    Builtin_AddFunction("date_get_minute", F_DateGet<GET_MINUTE>, 1, 0);
    Builtin_AddFunction("date_get_second", F_DateGet<GET_SECOND>, 1, 0);
    Builtin_AddFunction("date_get_weekday", F_DateGet<GET_WEEKDAY>, 1, 0);
    Builtin_AddFunction("date_get_week", F_DateCount<COUNT_WEEK>, 1, 0);
    Builtin_AddFunction("date_get_day_of_year", F_DateCount<COUNT_DAY>, 1, 0);
    Builtin_AddFunction("date_get_hour_of_year", F_DateCount<COUNT_HOUR>, 1, 0);
    Builtin_AddFunction("date_get_minute_of_year", F_DateCount<COUNT_MINUTE>, 1, 0);
    Builtin_AddFunction("date_get_second_of_year", F_DateCount<COUNT_SECOND>, 1, 0);
    Builtin_AddFunction("date_year_span", F_DateSpan<0>, 2, 0);
    Builtin_AddFunction("date_month_span", F_DateSpan<1>, 2, 0);
    Builtin_AddFunction("date_week_span", F_DateSpan<2>, 2, 0);
    Builtin_AddFunction("date_day_span", F_DateSpan<3>, 2, 0);
    Builtin_AddFunction("date_hour_span", F_DateSpan<4>, 2, 0);
    Builtin_AddFunction("date_minute_span", F_DateSpan<5>, 2, 0);
    Builtin_AddFunction("date_second_span", F_DateSpan<6>, 2, 0);
    Builtin_AddFunction("date_compare_datetime", F_DateCompareDateTime, 2, 0);
    Builtin_AddFunction("date_compare_date", F_DateCompareDate, 2, 0);
    Builtin_AddFunction("date_compare_time", F_DateCompareTime, 2, 0);
    Builtin_AddFunction("date_date_of", F_DateDateOf, 1, 0);
    Builtin_AddFunction("date_time_of", F_DateTimeOf, 1, 0);
    Builtin_AddFunction("date_datetime_string", F_DateDateTimeString, 1, 0);
    Builtin_AddFunction("date_date_string", F_DateDateString, 1, 0);
    Builtin_AddFunction("date_time_string", F_DateTimeString, 1, 0);
    Builtin_AddFunction("date_days_in_month", F_DateDaysInMonth, 1, 0);
    Builtin_AddFunction("date_days_in_year", F_DateDaysInYear, 1, 0);
    Builtin_AddFunction("date_leap_year", F_DateLeapYear, 1, 0);
    Builtin_AddFunction("date_is_today", F_DateIsToday, 1, 0);
    Builtin_AddFunction("date_set_timezone", F_DateSetTimezone, 1, 0);
    Builtin_AddFunction("date_get_timezone", F_DateGetTimezone, 0, 0);
}
