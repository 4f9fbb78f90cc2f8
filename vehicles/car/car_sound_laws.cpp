/*
 * Computes sound levels from plain numbers, with no state and no access to the car. EngineSoundMix
 * splits one overall level between layers by rpm share and gas, and the other functions each map
 * one quantity to a volume or pitch.
 */
#include "vehicles/car/car_sound_laws.h"

#include <cmath>

#include "engine/math/mathf.h"

using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

EngineSoundLevels EngineSoundMix(const EngineSoundInputs& in) {
  EngineSoundLevels out;
  out.pitch = Lerp(in.minEngineSoundPitch, in.maxEngineSoundPitch, in.engineRPM / 7000.0f);
  // The pitch is set before this return, so a stopped engine still reports one while its layers
  // stay at 0.
  if (!in.engineRunning || in.audioType == AudioType::Off) return out;
  const float r = in.maxEngineRPM > 0.0f ? Clamp01(in.engineRPM / in.maxEngineRPM) : 0.0f;
  const float level = Lerp(in.minEngineSoundVolume, in.maxEngineSoundVolume, r);
  const float on = Clamp01(in.gas);
  switch (in.audioType) {
    case AudioType::OneSource:
      // The stronger of revs and gas decides, so full gas is loud even at low rpm.
      out.high = Lerp(in.minEngineSoundVolume, in.maxEngineSoundVolume, std::fmax(r, on));
      return out;
    case AudioType::TwoSource: {
      // The four shares add up to `level`: r 0.25 and gas 0.5 give high and highOff 0.125 each,
      // low and lowOff 0.375 each.
      const float highShare = r, lowShare = 1.0f - r;
      out.high = level * highShare * on;
      out.low = level * lowShare * on;
      out.highOff = level * highShare * (1.0f - on);
      out.lowOff = level * lowShare * (1.0f - on);
      break;
    }
    case AudioType::ThreeSource: {
      // At r 0.25 low and medium share equally, at 0.5 medium plays alone, at 0.75 medium and high
      // share equally.
      const float lowShare = Clamp01(1.0f - r * 2.0f);
      const float highShare = Clamp01(r * 2.0f - 1.0f);
      const float midShare = 1.0f - lowShare - highShare;
      out.high = level * highShare * on;
      out.medium = level * midShare * on;
      out.low = level * lowShare * on;
      out.highOff = level * highShare * (1.0f - on);
      out.mediumOff = level * midShare * (1.0f - on);
      out.lowOff = level * lowShare * (1.0f - on);
      break;
    }
    case AudioType::Off:
      break;
  }
  // OneSource has returned already, so its idle level stays 0.
  out.idle = Lerp(in.maxEngineSoundVolume, 0.0f, r);
  return out;
}

float WindVolume(float speed, float max) { return Lerp(0.0f, max, speed / 300.0f); }

float BrakeVolume(float brake, float speed, float max) {
  return speed > 1.0f ? Lerp(0.0f, max, brake) : 0.0f;
}

float ReverseBeeperLevel(float speed, float firstTop) {
  return firstTop > 0.0f ? Lerp(0.0f, 1.0f, speed / firstTop) : 0.0f;
}

float SkidVolume(float totalSlip, float bodySpeedMs, float max) {
  if (bodySpeedMs <= 1.0f) return 0.0f;
  return Lerp(0.0f, max, totalSlip);
}

float SkidPitch(float volume) { return Lerp(1.0f, 0.8f, volume); }
