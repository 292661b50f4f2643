#include "runner/Random.h"

namespace {
struct State {
    uint32_t words[16];
};

constexpr State SeedState(int32_t seed) {
    State s{};
    uint32_t x = static_cast<uint32_t>(seed);
    for (uint32_t& word : s.words) {
        // 32-bit signed arithmetic, then an arithmetic shift.
        const int32_t t = static_cast<int32_t>(x * 214013u + 2531011u);
        x = static_cast<uint32_t>(t >> 16) & 0x7FFFFFFFu;
        word = x;
    }
    return s;
}

// Seeded with 0 from the start, without a static constructor.
constinit State s_Generator = SeedState(0);
uint32_t* const s_State = s_Generator.words;
uint32_t s_Index = 0;
int32_t s_Seed = 0;
uint32_t s_Temper = 0xDA442D24u;
}  // namespace

int32_t Random_SetSeed(int32_t seed) {
    s_Seed = seed;
    s_Generator = SeedState(seed);
    s_Index = 0;
    return seed;
}

int32_t Random_GetSeed() { return s_Seed; }

void Random_SetOldVersion(bool flag) { s_Temper = flag ? 0xDA442D20u : 0xDA442D24u; }

uint32_t Random_Well512() {
    uint32_t a = s_State[s_Index];
    uint32_t c = s_State[(s_Index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s_State[(s_Index + 9) & 15];
    c ^= c >> 11;
    a = s_State[s_Index] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & s_Temper);
    s_Index = (s_Index + 15) & 15;
    a = s_State[s_Index];
    s_State[s_Index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return s_State[s_Index];
}

double Random_Real(double x) {
    const double u = static_cast<double>(Random_Well512()) / 4294967296.0;
    return x == 1.0 ? u : x * u;
}

uint32_t Random_IntBelow(int32_t n) {
    // The callers pass at least 1; 0 would divide by zero.
    const uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    const uint32_t r = Random_Well512();
    return m == 0 ? 0 : r % m;
}

int32_t Random_Randomize(int64_t now, int64_t clockStart) {
    const uint64_t t = static_cast<uint64_t>(now + clockStart);
    const uint32_t lo = static_cast<uint32_t>(t), hi = static_cast<uint32_t>(t >> 32);
    const uint32_t seed = (hi + lo) ^ static_cast<uint32_t>((t >> 16) & 0xFFFF) ^ (lo << 16);
    return Random_SetSeed(static_cast<int32_t>(seed));
}

uint32_t Random_StateWord(int i) { return s_State[i & 15]; }
