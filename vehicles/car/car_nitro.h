#pragma once
// Nitrous and turbo of a vehicle. Nitrous (when `useNOS`): boosting while
// the boost input is above 1.5, gas at 0.8 or more and more than 5 left;
// it burns `NoSConsumption` per second and refills at two thirds of that
// rate once 3 s have passed since the last use. The extra torque itself is
// the effective boost input in the wheels' motor torque. The turbo (when
// `useTurbo`) is sound only: `turboBoost` 0..30 follows gas and rpm.
#include "vehicles/car/car_sound.h"

class Vexa_CarControllerV3;

// One step of the nitrous amount; true while boosting.
bool StepNitrousAmount(float boostInput, float effectiveGas, float& NoS, float NoSConsumption,
                       float& NoSRegenerateTime, float dt);
// The turbo pressure after one step.
float StepTurboBoost(float turboBoost, float effectiveGas, float engineRPM, float maxEngineRPM,
                     float dt);

class CarNitro {
 public:
  void Step(Vexa_CarControllerV3& car, float dt);

  bool boosting() const { return boosting_; }
  int blowOffsPlayed() const { return blowOffs_; }
  const CarSoundChannel& nosSound() const { return nos_; }
  const CarSoundChannel& turboSound() const { return turbo_; }

 private:
  void StepNos(Vexa_CarControllerV3& car, float dt);
  void StepTurbo(Vexa_CarControllerV3& car, float dt);
  void BlowOff(const Vexa_CarControllerV3& car);

  CarSoundChannel nos_, blow_, turbo_;
  bool nosCreated_ = false, turboCreated_ = false;
  bool boosting_ = false;
  bool turboBlown_ = false;
  int blowOffs_ = 0;
};
