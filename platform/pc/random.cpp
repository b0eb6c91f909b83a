#include "platform/pc/random.h"

#include <chrono>
#include <utility>

#include "platform/pc/clock.h"

namespace {

// PCG32: a 64-bit linear congruential state with a permuted 32-bit output.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint64_t generator_state = 0;
std::function<int(int n)> random_hook;

uint32_t Next() {
  const uint64_t old = generator_state;
  generator_state = old * kMultiplier + kIncrement;
  const auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

}  // namespace

void SetRandSeed(uint32_t seed) {
  generator_state = 0;
  Next();
  generator_state += seed;
  Next();
}

void Randomize() {
  // The virtual clock gives a reproducible seed; real time a varying one.
  uint64_t seed = MillisecondsOfDay();
  if (!VirtualClockActive()) {
    seed ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  SetRandSeed(static_cast<uint32_t>(seed ^ (seed >> 32)));
}

int Random(int n) {
  if (random_hook) return random_hook(n);
  if (n <= 0) {
    Next();
    return 0;
  }
  // Rejection of the short last range keeps every value equally likely.
  const auto range = static_cast<uint32_t>(n);
  const uint32_t limit = (0u - range) % range;
  uint32_t value;
  do {
    value = Next();
  } while (value < limit);
  return static_cast<int>(value % range);
}

double RandomReal() { return Next() * (1.0 / 4294967296.0); }

void SetRandomHook(std::function<int(int n)> hook) { random_hook = std::move(hook); }
