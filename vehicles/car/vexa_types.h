#pragma once
// Enumerations shared by the vehicle controller, its wheels and the shared
// vehicle settings. Numeric values are stored in content files by name.
#include <optional>
#include <string_view>

enum class BehaviorType {
  Simulator = 0,
  Racing = 1,
  SemiArcade = 2,
  Drift = 3,
  Fun = 4,
  Custom = 5
};
enum class ControllerType { Keyboard = 0, Mobile = 1, Custom = 2 };
// Which wheels the engine drives.
enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };
enum class AudioType { OneSource = 0, TwoSource = 1, ThreeSource = 2, Off = 3 };
enum class IndicatorsOn { Off = 0, Right = 1, Left = 2, All = 3 };
enum class SteeringWheelRotateAround { XAxis = 0, YAxis = 1, ZAxis = 2 };
enum class Units { KMH = 0, MPH = 1 };
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

// Names as written in content files ("Simulator", "RWD", ...); nothing for
// an unknown name.
std::optional<BehaviorType> BehaviorTypeFromName(std::string_view name);
std::optional<ControllerType> ControllerTypeFromName(std::string_view name);
std::optional<WheelType> WheelTypeFromName(std::string_view name);
std::optional<AudioType> AudioTypeFromName(std::string_view name);
std::optional<SteeringWheelRotateAround> SteeringWheelRotateAroundFromName(std::string_view name);
std::optional<Units> UnitsFromName(std::string_view name);
std::optional<MobileController> MobileControllerFromName(std::string_view name);
std::string_view BehaviorTypeName(BehaviorType type);
std::string_view WheelTypeName(WheelType type);
