// The eight creature statistics by id, and what belongs to each: the base
// variable, the cache the formula keeps, the per-level growth, the item
// fields and the buff variables. Stats are always asked for by id; the order
// here is the one the item fields (53 + id, 61 + id, 82 + id) and the global
// `StatName` follow.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

enum StatId : int32_t { STAT_CON, STAT_DEF, STAT_ENG, STAT_STR, STAT_DEX, STAT_SPD, STAT_INT, STAT_CHM, STAT_COUNT };

struct StatInfo {
    const char* shortName;
    const char* longName;
    int32_t base;   // variable slots
    int32_t cache;
    int32_t growth;
    int32_t add;    // of a buff
    int32_t multi;
    int32_t formula;  // script index
};
extern const StatInfo STAT_INFO[STAT_COUNT];

// A cache holding this value has not been computed.
inline constexpr double STAT_CACHE_STALE = -9999;

// Item fields the formulas read.
namespace ItemField {
inline constexpr int32_t FLAT_BONUS = 53;       // + stat id
inline constexpr int32_t PER_LEVEL_BONUS = 61;  // + stat id
inline constexpr int32_t SCALING_FROM = 69;
inline constexpr int32_t SCALING_TO = 70;
inline constexpr int32_t SCALING_FACTOR = 71;
inline constexpr int32_t SCALING_MINUS = 72;
inline constexpr int32_t SCALING_MULTIPLIER = 80;
inline constexpr int32_t ENG_SCALING = 84;
inline constexpr int32_t ENERGY_SCALE = 99;
inline constexpr int32_t FLUX_SCALE = 100;
inline constexpr int32_t TIME_FAIL_SCALE = 101;
inline constexpr int32_t TIME_SCALE = 102;
}  // namespace ItemField

// Reals compare as the game's scripts compare them: within 1e-10.
inline constexpr double GAME_EPSILON = 1e-10;
inline bool Above(double a, double b) { return a > b + GAME_EPSILON; }
inline bool Below(double a, double b) { return a < b - GAME_EPSILON; }
inline bool Same(double a, double b) { return std::fabs(a - b) <= GAME_EPSILON; }
// A flag of the game: on when above 0.5.
inline bool Flag(double d) { return d > 0.5; }
// Rounding of the game's `round`: halves go to the even neighbour.
inline double GameRound(double d) { return std::nearbyint(d); }

inline bool IsNumber(const RValue& v) {
    const uint32_t kind = Value_Kind(&v);
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}
