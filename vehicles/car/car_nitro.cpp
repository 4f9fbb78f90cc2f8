/*
 * Steps the nitrous amount and the turbo pressure with two plain functions, and lets CarNitro turn
 * the results into looping sounds and blow-off one-shots. The sound channels are made on the first
 * step that needs them. Both halves share the blow-off channel, so the nitrous half runs first.
 */
#include "vehicles/car/car_nitro.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "vehicles/car/vehicle_clips.h"
#include "vehicles/car/vexa_car_controller.h"

using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

bool StepNitrousAmount(float boostInput, float gas, float& NoS, float consumption,
                       float& regenerateTime, float dt) {
  // The floor of 5 stops the burn before empty: at 25 per second and a 0.02 s step, 5.2 drops to
  // 4.7 and boosting ends.
  if (boostInput > 1.5f && gas >= 0.8f && NoS > 5.0f) {
    NoS -= consumption * dt;
    regenerateTime = 0.0f;
    return true;
  }
  if (NoS < 100.0f && regenerateTime > 3.0f) NoS += (consumption / 1.5f) * dt;
  regenerateTime += dt;
  return false;
}

float StepTurboBoost(float turbo, float gas, float rpm, float maxRpm, float dt) {
  const float rpmShare = maxRpm > 0.0f ? rpm / maxRpm : 0.0f;
  // The tenth powers keep pressure low until gas or rpm is near its limit: gas 0.9 alone gives
  // about 10.5, gas 1 the full 30.
  const float target =
      Clamp(30.0f * std::pow(gas, 10.0f) + 30.0f * std::pow(rpmShare, 10.0f), 0.0f, 30.0f);
  return Lerp(turbo, target, 10.0f * dt);
}

void CarNitro::Step(Vexa_CarControllerV3& car, float dt) {
  if (car.tuning().useNOS) StepNos(car, dt);
  if (car.tuning().useTurbo) StepTurbo(car, dt);
}

void CarNitro::BlowOff(const Vexa_CarControllerV3& car) {
  engine::ClipPtr clip = VehicleClips::Random(car.VexaSettingsInstance().blowoutClip);
  // Counted even when there is no clip or source to play.
  ++blowOffs_;
  if (engine::AudioSource* s = blow_.source(); s && clip) s->PlayOneShot(clip, 1.0f);
}

void CarNitro::StepNos(Vexa_CarControllerV3& car, float dt) {
  if (!nosCreated_) {
    engine::GameObject& root = CarSound::AudioRoot(*car.gameObject());
    nos_.Create(root, "NOS Sound AudioSource", VehicleClips::Get(car.tuning().NOSClip), 5, 10);
    blow_.Create(root, "NOS Blow", nullptr, 1, 10);
    nosCreated_ = true;
  }
  boosting_ = StepNitrousAmount(car.input.boostInput, car._gasInput(), car.NoS,
                                car.tuning().NoSConsumption, car.NoSRegenerateTime, dt);
  if (boosting_) {
    nos_.Set(1.0f, 1.0f);
  } else if (nos_.playing()) {
    // Stop clears `playing`, so the blow-off sounds once per boost and not on each later step.
    nos_.Stop();
    BlowOff(car);
  }
}

void CarNitro::StepTurbo(Vexa_CarControllerV3& car, float dt) {
  if (!turboCreated_) {
    engine::GameObject& root = CarSound::AudioRoot(*car.gameObject());
    turbo_.Create(root, "Turbo Sound AudioSource", VehicleClips::Get(car.tuning().turboClip), 0.1f,
                  1.5f);
    if (!nosCreated_) blow_.Create(root, "NOS Blow", nullptr, 1, 10);
    turboCreated_ = true;
  }
  car.turboBoost =
      StepTurboBoost(car.turboBoost, car._gasInput(), car.engineRPM, car.tuning().maxEngineRPM, dt);
  // Volume follows at half the rate of the pressure, so it lags on release; the blow-off test
  // below relies on that lag.
  const float volume = Lerp(turbo_.volume(), car.turboBoost / 30.0f, 5.0f * dt);
  // The clamped start keeps the whine near 2: with a 0.02 s step it ends between 1.8 at no
  // pressure and 2 at full.
  const float pitch =
      Lerp(Clamp(turbo_.pitch(), 2.0f, 3.0f), (car.turboBoost / 30.0f) * 2.0f, 5.0f * dt);
  turbo_.Set(volume, pitch);
  // Pressure falling faster than the whine: one blow-off per release.
  const bool falling = car.turboBoost >= 25.0f && car.turboBoost < volume * 30.0f;
  if (falling && !turboBlown_) BlowOff(car);
  turboBlown_ = falling;
}
