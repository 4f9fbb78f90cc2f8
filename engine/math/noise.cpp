/*
 * Blends four corner gradients, hashed from a fixed 512-entry table, into one value per point. The
 * table is built on the first finite query and only read afterwards. Because cell coordinates are
 * masked to 8 bits, the pattern repeats every 256 units along x and y.
 */
#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine::Mathf {
namespace {

// A fixed shuffle of 0..255, repeated, so lattice hashes need no wrap.
const std::array<uint8_t, 512>& Permutation() {
  static const std::array<uint8_t, 512> table = [] {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // A fixed linear congruential shuffle: the table is the same everywhere.
    uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      // The low bits of such a generator cycle quickly, so they are shifted out; j falls in 0..i,
      // as a Fisher-Yates swap needs.
      const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
      std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
    }
    std::array<uint8_t, 512> twice{};
    for (size_t i = 0; i < 512; ++i) twice[i] = p[i & 255];
    return twice;
  }();
  return table;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
// Fade(0.5) is 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of one of eight unit-ish gradients with (x, y).
float Gradient(uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto& p = Permutation();
  const float fx = std::floor(x), fy = std::floor(y);
  // Flooring first keeps negatives continuous: x = -0.25 gives cell -1, masked to 255, with dx =
  // 0.75.
  const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
  const int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
  const float dx = x - fx, dy = y - fy;
  // The largest index is 255 + 256 = 511, the last entry of the doubled table.
  auto hash = [&](int i, int j) { return p[static_cast<size_t>(p[static_cast<size_t>(i)] + j)]; };
  const float u = Fade(dx), v = Fade(dy);
  const float n00 = Gradient(hash(xi, yi), dx, dy);
  const float n10 = Gradient(hash(xi + 1, yi), dx - 1.0f, dy);
  const float n01 = Gradient(hash(xi, yi + 1), dx, dy - 1.0f);
  const float n11 = Gradient(hash(xi + 1, yi + 1), dx - 1.0f, dy - 1.0f);
  const float nx0 = n00 + u * (n10 - n00);
  const float nx1 = n01 + u * (n11 - n01);
  const float n = nx0 + v * (nx1 - nx0);  // about -1..1
  const float out = 0.5f + 0.5f * n;
  return out < 0.0f ? 0.0f : (out > 1.0f ? 1.0f : out);
}

}  // namespace engine::Mathf
