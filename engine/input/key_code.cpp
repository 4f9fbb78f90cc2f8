/*
 * Converts between key or button values and their names by linear search over two constant tables,
 * where a name's index is its enum value. Both look-ups from a name share EqualsIgnoreCase and
 * return an empty optional when nothing matches.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct KeyNames {
  const char* enumName;
  const char* spoken;
};

// Expanded from the same list as the KeyCode enum, so entry i always describes key i.
constexpr std::array<KeyNames, static_cast<size_t>(KeyCode::Count)> kKeyNames = {{
#define ENGINE_KEY_NAME(name, spoken) {#name, spoken},
    ENGINE_KEY_CODES(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
}};

// Written by hand, so the order must follow GamepadButton. A missing entry would leave a null
// pointer at the end, which the look-up would then read.
constexpr std::array<const char*, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
    "Misc1",
    "Paddle1",
    "Paddle2",
    "Paddle3",
    "Paddle4",
    "Touchpad"};

// The casts to unsigned char matter: std::tolower is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// The name "none" yields KeyCode::None, which differs from the empty result for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (EqualsIgnoreCase(name, kKeyNames[i].enumName) ||
        EqualsIgnoreCase(name, kKeyNames[i].spoken))
      return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::string KeyName(KeyCode key) {
  // A negative value becomes a huge size_t, so this one bound check covers both ends.
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i].enumName : "None";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (size_t i = 0; i < kButtonNames.size(); ++i)
    if (EqualsIgnoreCase(name, kButtonNames[i])) return static_cast<GamepadButton>(i);
  // "joystick button N"
  constexpr std::string_view prefix = "joystick button ";
  // The strict size test rejects the prefix with no number after it.
  if (name.size() > prefix.size() && EqualsIgnoreCase(name.substr(0, prefix.size()), prefix)) {
    int n = 0;
    for (char c : name.substr(prefix.size())) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
      // Checking after each digit keeps n from overflowing on long input. "joystick button 12"
      // goes 1, then 12, giving DPadDown; "joystick button 21" is refused because Count is 21.
      if (n >= static_cast<int>(GamepadButton::Count)) return std::nullopt;
    }
    return static_cast<GamepadButton>(n);
  }
  return std::nullopt;
}

}  // namespace engine
