// A small hand-made floor for the movement and creature tests: '#' wall
// (floor code 21), '.' stone (code 4), '~' water (code 3), laid into the
// world's grids; cell (0, 0) is the top-left character. The last two
// columns and rows lie outside the cells the solidity test looks at, so the
// walls are three thick on the right and below.
#pragma once

#include <string>
#include <vector>

#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace CorridorFloor {
inline const std::vector<std::string> ROWS = {
    "########################",
    "########################",
    "##..................####",
    "##..................####",
    "##.......#.....~~~..####",
    "##..................####",
    "########################",
    "########################",
    "########################",
};
constexpr int32_t CELL = 16;
// The first wall column on the right.
constexpr int32_t RIGHT_WALL = 20;

inline void Lay() {
    using namespace GameVar;
    SetGlobal(WorldWidth, double(ROWS[0].size()));
    SetGlobal(WorldHeight, double(ROWS.size()));
    for (size_t y = 0; y < ROWS.size(); ++y)
        for (size_t x = 0; x < ROWS[y].size(); ++x) {
            const char c = ROWS[y][x];
            SetElement(Global(World_Data), int32_t(x), int32_t(y), c == '#' ? 1.0 : 0.0);
            SetElement(Global(Floor_Data), int32_t(x), int32_t(y), c == '#' ? 21.0 : c == '~' ? 3.0 : 4.0);
        }
}

// The walk's arithmetic written out: each step `speed` x `timeScale` pixels
// in sub-steps of 0.1 added to a single-precision position, the last one
// the remainder.
inline float WalkedX(float x, double speed, double timeScale, int steps) {
    for (int s = 0; s < steps; ++s) {
        const double n = speed * 10 * timeScale;
        double m = 0.1;
        for (double i = 0; i - n < -1e-5; i += 1) {
            if (i + 1 - n >= -1e-5) m = speed * timeScale - i * m;
            x = float(double(x) + m);
        }
    }
    return x;
}
}  // namespace CorridorFloor
