#include "engine/core/random.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: fast, well distributed, and the same
// on every compiler (the standard distributions are not).
struct State {
  uint64_t s[4];
  uint64_t seed;
};
State gState;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Init {
  Init() { Random::InitState(1); }
} gInit;
}  // namespace

void Random::InitState(uint64_t seed) {
  gState.seed = seed;
  uint64_t x = seed;
  for (auto& word : gState.s) word = SplitMix(x);
}

uint64_t Random::seed() { return gState.seed; }

uint64_t Random::NextBits() {
  uint64_t* s = gState.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the draw unbiased enough for a game and branch-free.
  __extension__ typedef unsigned __int128 Wide;
  const Wide product = static_cast<Wide>(NextBits()) * span;
  return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 64));
}

float Random::value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
