/*
 * Converts vehicle enumerations to and from the names used in content files. Each enumeration
 * handled here has one constexpr table of name and value pairs, and the public functions are thin
 * wrappers that pick the table. Where both directions exist they search the same table, so they
 * cannot disagree. A value added to one of these enumerations needs a row here too, or its name is
 * not recognised.
 */
#include "vehicles/car/vexa_types.h"

#include <array>
#include <utility>

namespace {

// Linear search with an exact, case-sensitive comparison: "RWD" finds WheelType::RWD, "rwd" finds
// nothing.
template <class E, size_t N>
std::optional<E> Lookup(const std::array<std::pair<std::string_view, E>, N>& table,
                        std::string_view name) {
  for (const auto& [text, value] : table)
    if (text == name) return value;
  return std::nullopt;
}

// A value without a row gives an empty view. The view refers to a string literal in the table, so
// it stays valid for the life of the program.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
  for (const auto& [text, v] : table)
    if (v == value) return text;
  return "";
}

// The size has to change along with the rows. With 7 and only six rows, the last would be
// value-initialised to an empty name paired with Simulator, and looking up "" would then succeed.
constexpr std::array<std::pair<std::string_view, BehaviorType>, 6> kBehaviors{{
    {"Simulator", BehaviorType::Simulator},
    {"Racing", BehaviorType::Racing},
    {"SemiArcade", BehaviorType::SemiArcade},
    {"Drift", BehaviorType::Drift},
    {"Fun", BehaviorType::Fun},
    {"Custom", BehaviorType::Custom},
}};
constexpr std::array<std::pair<std::string_view, ControllerType>, 3> kControllers{{
    {"Keyboard", ControllerType::Keyboard},
    {"Mobile", ControllerType::Mobile},
    {"Custom", ControllerType::Custom},
}};
constexpr std::array<std::pair<std::string_view, WheelType>, 4> kWheelTypes{{
    {"FWD", WheelType::FWD},
    {"RWD", WheelType::RWD},
    {"AWD", WheelType::AWD},
    {"BIASED", WheelType::BIASED},
}};
constexpr std::array<std::pair<std::string_view, AudioType>, 4> kAudioTypes{{
    {"OneSource", AudioType::OneSource},
    {"TwoSource", AudioType::TwoSource},
    {"ThreeSource", AudioType::ThreeSource},
    {"Off", AudioType::Off},
}};
constexpr std::array<std::pair<std::string_view, SteeringWheelRotateAround>, 3> kAxes{{
    {"XAxis", SteeringWheelRotateAround::XAxis},
    {"YAxis", SteeringWheelRotateAround::YAxis},
    {"ZAxis", SteeringWheelRotateAround::ZAxis},
}};
constexpr std::array<std::pair<std::string_view, Units>, 2> kUnits{{
    {"KMH", Units::KMH},
    {"MPH", Units::MPH},
}};
constexpr std::array<std::pair<std::string_view, MobileController>, 4> kMobile{{
    {"TouchScreen", MobileController::TouchScreen},
    {"Gyro", MobileController::Gyro},
    {"SteeringWheel", MobileController::SteeringWheel},
    {"Joystick", MobileController::Joystick},
}};

}  // namespace

std::optional<BehaviorType> BehaviorTypeFromName(std::string_view n) {
  return Lookup(kBehaviors, n);
}
std::optional<ControllerType> ControllerTypeFromName(std::string_view n) {
  return Lookup(kControllers, n);
}
std::optional<WheelType> WheelTypeFromName(std::string_view n) { return Lookup(kWheelTypes, n); }
std::optional<AudioType> AudioTypeFromName(std::string_view n) { return Lookup(kAudioTypes, n); }
std::optional<SteeringWheelRotateAround> SteeringWheelRotateAroundFromName(std::string_view n) {
  return Lookup(kAxes, n);
}
std::optional<Units> UnitsFromName(std::string_view n) { return Lookup(kUnits, n); }
std::optional<MobileController> MobileControllerFromName(std::string_view n) {
  return Lookup(kMobile, n);
}
// Names and values are unique in the table, so passing the result to BehaviorTypeFromName gives
// `t` back.
std::string_view BehaviorTypeName(BehaviorType t) { return NameOf(kBehaviors, t); }
std::string_view WheelTypeName(WheelType t) { return NameOf(kWheelTypes, t); }
