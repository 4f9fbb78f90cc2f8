#pragma once
// One stored preference value: an integer, a float or a text. The type is part
// of the value, so a key written with SetInt reads as absent through GetFloat.
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

// Same type and same contents; floats compare by bit pattern so that 0 and -0
// (and distinct NaN payloads, which the store refuses anyway) differ.
bool SamePrefValue(const PrefValue& a, const PrefValue& b);

}  // namespace engine
