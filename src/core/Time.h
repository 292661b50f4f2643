// The microsecond clock and the precise sleep that paces the game loop.
#pragma once

#include <cstdint>

// Starts the clock; called once during start-up. Time_GetMicroseconds
// counts from here and may be called from any thread.
void Time_Init();
int64_t Time_GetMicroseconds();

// Sleeps n microseconds (at most three seconds; nothing for n <= 0): a
// coarse sleep that stops the sleep margin short of the target, then a wait
// that pumps the window messages until the target is reached. Main thread
// only, because of the pump.
void Time_SleepMicroseconds(int64_t n);
void Time_Wait(int64_t n);

// Milliseconds the coarse sleep leaves to the fine wait; 10 at start.
void Time_SetSleepMargin(int32_t milliseconds);
int32_t Time_GetSleepMargin();

// The runner's message pump, called on every pass of the fine wait; none
// until the runner installs it.
using TimePumpFn = void (*)();
void Time_SetMessagePump(TimePumpFn pump);

// The clock and the coarse sleep behind these routines. Tests replace them
// to follow a sleep step by step; null restores the system's.
struct TimeSource {
    int64_t (*nowMicroseconds)();
    void (*sleepMilliseconds)(int64_t milliseconds);
};
void Time_SetSource(const TimeSource* source);
