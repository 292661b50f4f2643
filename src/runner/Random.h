// The random number generator behind every random built-in: WELL512a over
// a 16-word state, seeded with 0 at process start so that every run draws
// the same sequence until the game seeds it.
#pragma once

#include <cstdint>

int32_t Random_SetSeed(int32_t seed);
int32_t Random_GetSeed();
void Random_SetOldVersion(bool flag);
uint32_t Random_Well512();
// In [0, x).
double Random_Real(double x);
// Random_Well512() modulo |n|; 0 for n = 0.
uint32_t Random_IntBelow(int32_t n);
// Seeds from the clock (`now` microseconds plus the clock's start count).
int32_t Random_Randomize(int64_t now, int64_t clockStart);
// The first state word (tests).
uint32_t Random_StateWord(int i);
