// The clock is std::chrono::steady_clock, which on Linux reads
// CLOCK_MONOTONIC: unaffected by changes of the wall time, so it never runs
// backwards (the fine wait still stops if it did).
#include "core/Time.h"

#include <chrono>
#include <thread>

namespace {

int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SystemSleep(int64_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

constexpr TimeSource SYSTEM_SOURCE = {SystemNow, SystemSleep};
constexpr int64_t LONGEST_SLEEP = 3000000;

const TimeSource* s_Source = &SYSTEM_SOURCE;
int64_t s_Start = 0;
int32_t s_SleepMargin = 10;
TimePumpFn s_Pump = nullptr;

}  // namespace

void Time_Init() { s_Start = s_Source->nowMicroseconds(); }

int64_t Time_GetMicroseconds() { return s_Source->nowMicroseconds() - s_Start; }

void Time_SleepMicroseconds(int64_t n) {
    if (n <= 0) return;
    if (n > LONGEST_SLEEP - 1) n = LONGEST_SLEEP;
    const int64_t start = Time_GetMicroseconds();
    const int64_t target = start + n;
    const int64_t coarse = (n - int64_t(s_SleepMargin) * 1000) / 1000;
    if (coarse > 0) s_Source->sleepMilliseconds(coarse);
    int64_t now;
    do {
        if (s_Pump) s_Pump();
        now = Time_GetMicroseconds();
    } while (now < target && now >= start);
}

void Time_Wait(int64_t n) { Time_SleepMicroseconds(n); }

void Time_SetSleepMargin(int32_t milliseconds) { s_SleepMargin = milliseconds; }
int32_t Time_GetSleepMargin() { return s_SleepMargin; }

void Time_SetMessagePump(TimePumpFn pump) { s_Pump = pump; }

void Time_SetSource(const TimeSource* source) { s_Source = source ? source : &SYSTEM_SOURCE; }
