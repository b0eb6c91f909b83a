#pragma once
// The run time's pseudo-random generator: uniform, seeded once from the clock.
#include <cstdint>
#include <functional>

void Randomize();                 // seed from the clock
void SetRandSeed(uint32_t seed);  // tests
int Random(int n);                // 0 .. n-1 (0 when n <= 0)
double RandomReal();              // [0, 1)
// Tests can replace the integer generator (to record or script draws); nullptr restores it.
void SetRandomHook(std::function<int(int n)> hook);
