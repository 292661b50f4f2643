#include "runner/GameTimer.h"

GameTimer g_GameTimer;

void Time_SetGameSpeed(GameTimer* timer, double fps, int64_t now) {
    timer->rate = fps;
    timer->total = 0;
    timer->elapsed = 0;
    timer->paused = false;
    timer->last = fps > 0 ? now : 0;
}

void GameTimer_Reset(GameTimer* timer, int64_t now) { Time_SetGameSpeed(timer, timer->rate, now); }

void GameTimer_Tick(GameTimer* timer, int64_t now) {
    // With a rate the timer advances by exact frame periods, so pacing errors
    // do not accumulate into game time.
    const int64_t t = timer->rate > 0 ? timer->last + static_cast<int64_t>(1000000.0 / timer->rate) : now;
    timer->elapsed = t - timer->last;
    if (!timer->paused) timer->total += t - timer->last;
    timer->last = t;
}

double Time_GetGameSpeed(const GameTimer* timer) {
    if (timer->rate > 0) return timer->rate;
    if (timer->elapsed > 0) return 1000000.0 / static_cast<double>(timer->elapsed);
    return 30.0;
}
