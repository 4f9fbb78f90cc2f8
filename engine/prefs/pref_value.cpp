/*
 * Checks the type before the contents, so int 1 never equals float 1.0, while a NaN equals its own
 * bit pattern.
 */
#include "engine/prefs/pref_value.h"

#include <bit>
#include <cstdint>

namespace engine {

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace engine
