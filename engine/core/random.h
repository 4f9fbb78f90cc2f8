#pragma once
// The game's one random source. Seeded once per run so that the same command
// gives the same race. Integer ranges exclude the upper bound, float ranges
// include both ends, and a range with equal (or crossed) bounds returns the
// lower one.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  static uint64_t seed();

  // Integer in [minInclusive, maxExclusive); returns minInclusive when
  // maxExclusive <= minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();

  static uint64_t NextBits();
};

}  // namespace engine
