#pragma once
// The settings of the settings screen as the preference store holds them,
// read back with bad stored values made safe: the volume and the graphics
// level are clamped to their ranges, texts are compared exactly.
//
//   "MasterVolume"      float 0..1, absent (or not a number): 1
//   "GraphicLevel"      int, a graphics quality level; absent: the
//                       platform's current level
//   "MobileControlType" "Touch", "Tilt", "Wheel" or "Joystick"
//   "AutoAcceleration"  "True" (exactly) or "False"
//   "LEFT_HANDED"       1 left-handed, 0 right-handed
//   "ENVIRONMENT"       "Night" is night, anything else (or absent) day
#include <string>

#include "shell/game/game_manager.h"

namespace settings_store {

float MasterVolume();
// The stored level clamped to the renderer's levels, or the current level
// when none is stored.
int GraphicLevel();
// The stored steering method's name, or "" when none (or an unknown one).
std::string SteeringMode();
bool AutoAcceleration();
bool LeftHanded();
EnvironmentEnum Environment();

// Makes the stored graphics level (clamped) the renderer's. The game calls
// it at start, so a race started without the menu draws at the chosen level.
void ApplyGraphicLevel();

// The steering methods the settings screen offers, in its order, and their
// stored names.
inline constexpr const char* kSteeringModes[] = {"Touch", "Tilt", "Wheel", "Joystick"};

}  // namespace settings_store
