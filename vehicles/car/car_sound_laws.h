#pragma once
// Pitch and volume laws of a vehicle's sounds, as plain functions.
#include "vehicles/car/vexa_types.h"

// Levels of the engine layers for one moment. Layers an audio type does not
// use stay at 0.
struct EngineSoundLevels {
  float pitch = 1.0f;  // shared by every engine layer
  float high = 0.0f, medium = 0.0f, low = 0.0f, idle = 0.0f;
  float highOff = 0.0f, mediumOff = 0.0f, lowOff = 0.0f;
};

struct EngineSoundInputs {
  AudioType audioType = AudioType::OneSource;
  bool engineRunning = true;
  float engineRPM = 0.0f;
  float maxEngineRPM = 7000.0f;
  float gas = 0.0f;  // effective gas 0..1: on layers while pressed, off layers when released
  float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f;
};

// Pitch = lerp(min, max, rpm / 7000), a fixed 7000 whatever maxEngineRPM is.
// OneSource: the high layer alone. TwoSource: low and high cross-fade over
// rpm / maxEngineRPM. ThreeSource: low, medium and high in three bands.
// With two or three sources the "Off" layers take the gas-released share and
// the idle layer fades out towards maxEngineRPM. A stopped engine is silent.
EngineSoundLevels EngineSoundMix(const EngineSoundInputs& in);

// Wind: lerp(0, max, speed / 300) with speed in km/h.
float WindVolume(float speed, float maxWindSoundVolume);
// Brake squeal follows the brake input, while the car moves (> 1 km/h).
float BrakeVolume(float effectiveBrake, float speed, float maxBrakeSoundVolume);
// Reverse beeper volume and pitch: lerp(0, 1, speed / first gear's top).
float ReverseBeeperLevel(float speed, float firstGearTopSpeed);
// Skid: lerp(0, maxVolume, totalSlip), 0 at 1 m/s of body speed or less;
// pitch lerp(1, 0.8, volume).
float SkidVolume(float totalSlip, float bodySpeedMs, float skidSfxMaxVolume);
float SkidPitch(float volume);
