#pragma once
// The settings shared by every vehicle: behaviour preset, keyboard mapping,
// mobile control type, sound levels and effect templates. One instance per
// process, read on first use from content/vehicles/vexa_settings.json; the
// defaults below are what the record holds for keys the file leaves out (or
// when the file is missing or broken, which is logged).
#include <optional>
#include <string>
#include <vector>

#include "vehicles/car/emitter_look.h"
#include "vehicles/car/load_status.h"
#include "vehicles/car/vexa_types.h"

struct Vexa_Settings {
  bool overrideFixedTimeStep = true;
  float fixedTimeStep = 0.02f;      // s, set as the physics step when a vehicle is created
  float maxAngularVelocity = 6.0f;  // rad/s, given to each vehicle body
  BehaviorType behaviorType = BehaviorType::Simulator;
  bool useFixedWheelColliders = true;  // wheel mass = body mass / 20
  // Keyboard reads keys in the vehicle; the touch controls switch to Mobile.
  ControllerType controllerType = ControllerType::Keyboard;
  std::string verticalInput = "Vertical";
  std::string horizontalInput = "Horizontal";
  // Keyboard mapping, by key name.
  std::string handbrakeKB = "Space";
  std::string startEngineKB = "I";
  std::string lowBeamHeadlightsKB = "L";
  std::string highBeamHeadlightsKB = "K";
  std::string rightIndicatorKB = "E";
  std::string leftIndicatorKB = "Q";
  std::string hazardIndicatorKB = "Z";
  std::string shiftGearUp = "LeftShift";
  std::string shiftGearDown = "LeftControl";
  std::string NGear = "N";
  std::string boostKB = "F";
  std::string slowMotionKB = "G";
  std::string changeCameraKB = "C";
  std::string recordKB = "R";
  std::string playbackKB = "P";
  std::string lookBackKB = "B";
  bool useAutomaticGear = true;
  bool runEngineAtAwake = true;
  bool autoReverse = true;  // reverse may be engaged at any time
  bool autoReset = true;    // overturned vehicles are set upright
  Units units = Units::KMH;
  MobileController mobileController = MobileController::TouchScreen;
  float UIButtonSensitivity = 3.0f;
  float UIButtonGravity = 5.0f;
  float gyroSensitivity = 2.0f;
  bool useTelemetry = false;  // logs "Shifted to: <gear>" on each shift
  bool useSharedAudioSources = true;
  bool dontUseAnyParticleEffects = false;
  bool dontUseSkidmarks = false;
  float maxGearShiftingSoundVolume = 0.25f;
  float maxCrashSoundVolume = 1.0f;
  float maxWindSoundVolume = 0.1f;
  float maxBrakeSoundVolume = 0.1f;
  // Clip names; a random entry is played. Empty lists play nothing.
  std::vector<std::string> gearShiftingClips{"gear_shift_1", "gear_shift_2"};
  std::vector<std::string> crashClips{"crash_1", "crash_2", "crash_3"};
  std::vector<std::string> blowoutClip{"blow_off"};
  // Templates: whether the scene gets a skid mark strip and how sparks look.
  bool skidmarksManager = true;
  std::optional<EmitterLook> contactParticles;

  // The process-wide instance, loaded on first use. Inline: the vehicles
  // read it many times a step.
  static Vexa_Settings& Instance() { return current_ ? *current_ : Load(); }
  // Replaces the instance (tests, a settings screen).
  static void SetInstance(const Vexa_Settings& settings);
  // Forgets the instance; the next Instance() reads the file again.
  static void Reset();

 private:
  static Vexa_Settings& Load();
  // The instance in use; null until loaded or set.
  static inline Vexa_Settings* current_ = nullptr;
};

// Reads a settings record from JSON text; `file` names the source in errors
// (with the field at fault). Every number has a range.
LoadStatus LoadVexaSettings(const std::string& text, const std::string& file, Vexa_Settings& out);
