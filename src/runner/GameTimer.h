// The game speed timer of version-2 projects: the target frame rate (from
// the header and game_set_speed) and the length of the last frame. The frame
// tick paces to it; animation and audio timing read `Time_GetGameSpeed`.
#pragma once

#include <cstdint>

struct GameTimer {
    int64_t total = 0;    // accumulated game time, microseconds
    int64_t last = 0;     // time of the previous tick
    bool paused = false;  // ticks do not add to total
    double rate = 0;      // target frames per second; 0 or less: measure only
    int64_t elapsed = 0;  // length of the last tick's frame
};

extern GameTimer g_GameTimer;

void Time_SetGameSpeed(GameTimer* timer, double fps, int64_t now);
void GameTimer_Reset(GameTimer* timer, int64_t now);
void GameTimer_Tick(GameTimer* timer, int64_t now);
double Time_GetGameSpeed(const GameTimer* timer);
