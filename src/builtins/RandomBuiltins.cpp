// The random built-ins and their direct entry points. All draw from the one
// WELL512a generator, and how many words each call consumes is part of its
// behaviour: floor generation replays seeded sequences, so random, choose and
// random_range take one word and the integer draws take two, always.
#include <chrono>
#include <cstdint>

#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Time.h"
#include "runner/Random.h"
#include "vm/BuiltinFunction.h"
#include "vm/DirectCalls.h"

namespace {

constexpr double TWO_POW_32 = 4294967296.0;

double Fraction() { return static_cast<double>(Random_Well512()) / TWO_POW_32; }

// A 63-bit draw: the low word first, then the high word without its top bit.
uint64_t Draw63() {
    const uint64_t w1 = Random_Well512();
    const uint64_t w2 = Random_Well512() & 0x7FFFFFFFu;
    return (w2 << 32) | w1;
}

// (R mod |v|) with the sign of v. |v| is passed as an unsigned magnitude so
// that the extremes of the 64-bit range do not overflow.
int64_t SignedBelow(uint64_t magnitude, bool negative) {
    const uint64_t r = Draw63();
    const uint64_t m = magnitude ? r % magnitude : r;
    return negative ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
}

// irandom(n): 0..n, or n..0 for a negative n (v = n + 1 or n - 1).
int64_t IRandom64(int64_t n) {
    if (n >= 0) return SignedBelow(static_cast<uint64_t>(n) + 1u, false);
    return SignedBelow(static_cast<uint64_t>(-(n + 1)) + 2u, true);
}

int64_t IRandomRange(int64_t a, int64_t b) {
    const int64_t lo = a < b ? a : b;
    const int64_t hi = a < b ? b : a;
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1u;
    const uint64_t r = Draw63();
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + (span ? r % span : r));
}

// A stable raw start reading of the clock, added to the microsecond count
// as the seed's source.
int64_t ClockStart() {
    static const int64_t start = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count();
    return start;
}

void F_Random(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Math_Random(ArgReal(args, argc, 0)));
}

void F_RandomRange(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double a = ArgReal(args, argc, 0), b = ArgReal(args, argc, 1);
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    Result_Real(result, lo + (hi - lo) * Fraction());
}

void F_IRandom(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, static_cast<double>(IRandom64(ArgInt64(args, argc, 0))));
}

void F_IRandomRange(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, static_cast<double>(IRandomRange(ArgInt64(args, argc, 0), ArgInt64(args, argc, 1))));
}

void F_RandomSetSeed(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const uint32_t seed = argc > 0 ? Value_GetArgUInt32(args, 0) : 0;
    Random_SetSeed(static_cast<int32_t>(seed));
    Result_Real(result, 0);
}

void F_RandomGetSeed(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Result_Real(result, static_cast<double>(static_cast<uint32_t>(Random_GetSeed())));
}

void F_Randomize(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const int32_t seed = Random_Randomize(Time_GetMicroseconds(), ClockStart());
    Result_Real(result, static_cast<double>(static_cast<uint32_t>(seed)));
}

void F_RandomUseOldVersion(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Random_SetOldVersion(ArgInt(args, argc, 0) > 0);
    Result_Real(result, 0);
}

void F_Choose(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc <= 0) {
        Result_Real(result, 0);
        return;
    }
    const uint32_t i = Random_IntBelow(argc);
    Value_Assign(result, &args[i]);
}

}  // namespace

double Math_Random(double x) { return x * Fraction(); }

int32_t Math_IRandom(int32_t n) {
    // The direct form computes n +- 1 in floating point, as the compiled
    // code's narrowing did, then keeps the low 32 bits of the draw.
    const double v = n >= 0 ? static_cast<double>(n) + 1.0 : static_cast<double>(n) - 1.0;
    const int64_t w = static_cast<int64_t>(v);
    const int64_t r = w >= 0 ? SignedBelow(static_cast<uint64_t>(w), false)
                             : SignedBelow(static_cast<uint64_t>(-(w + 1)) + 1u, true);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r)));
}

RValue* Math_Choose(RValue* result, int32_t argc, RValue** args) {
    if (argc <= 0) {
        Value_SetReal(result, 0);
        return result;
    }
    Value_Assign(result, args[Random_IntBelow(argc)]);
    return result;
}

void RandomBuiltins_Register() {
    Builtin_AddFunction("random", F_Random, 1, 0);
    Builtin_AddFunction("random_range", F_RandomRange, 2, 0);
    Builtin_AddFunction("irandom", F_IRandom, 1, 0);
    Builtin_AddFunction("irandom_range", F_IRandomRange, 2, 0);
    Builtin_AddFunction("random_set_seed", F_RandomSetSeed, 1, 0);
    Builtin_AddFunction("random_get_seed", F_RandomGetSeed, 0, 0);
    Builtin_AddFunction("randomize", F_Randomize, 0, 0);
    Builtin_AddFunction("randomise", F_Randomize, 0, 0);
    Builtin_AddFunction("random_use_old_version", F_RandomUseOldVersion, 1, 0);
    Builtin_AddFunction("choose", F_Choose, -1, 0);
}
