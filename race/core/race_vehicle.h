#pragma once
// What the race needs of a racer's vehicle controller. The vehicle
// controllers (vehicles/) implement it beside their engine::Behaviour; the
// race finds it on the racer's object with GetComponent<RaceVehicle>(). A
// racer without one is read and moved through its Rigidbody (or, without a
// body, its transform).
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

class RacerControl;

class RaceVehicle {
 public:
  virtual ~RaceVehicle() = default;

  // Released by StartRace; false holds the vehicle (brakes, no throttle).
  virtual bool CanControl() const = 0;
  virtual void SetCanControl(bool value) = 0;
  // True: the vehicle's inputs are written by someone else (the finish stop).
  virtual void SetExternalController(bool value) = 0;
  // 0..1.
  virtual void SetBrakeInput(float value) = 0;

  // Speedometer read-out, km/h.
  virtual float SpeedKmh() const = 0;
  // The speed counted at a speed trap, in mph. Race-kit controllers give
  // their own `currentSpeed`; the default converts the speedometer.
  virtual float SpeedTrapMph() const { return SpeedKmh() / 1.609f; }
  // Velocity of the vehicle's physics body, m/s, world space.
  virtual engine::Vector3 BodyVelocity() const = 0;

  // Puts the vehicle at a pose with its velocities zeroed (respawn).
  virtual void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation) = 0;

  // Silences every sound of the vehicle (it has finished).
  virtual void MuteSounds() {}
  // Nitro amount 0..100, where the vehicle has one.
  virtual void SetNitro(float /*amount*/) {}
  // Drift scoring's signals of a race-kit car: its rear tyre sliding past
  // the slip limit, and its rear wheel on a penalty surface (no points while
  // on one). A motorbike scores no drift at all. A vehicle that does not
  // report them (ReportsSlide false) leaves the scorer's flag to others.
  virtual bool ReportsSlide() const { return false; }
  virtual bool SlideFlag() const { return false; }
  virtual bool OnPenaltySurface() const { return false; }
  virtual bool ScoresDrift() const { return true; }
  // Adds the computer driver to a vehicle that has none (AIMode); null when
  // this vehicle cannot have one.
  virtual RacerControl* AddComputerDriver() { return nullptr; }
  // Adds the player's controls to a vehicle that has none (PlayerMode).
  virtual RacerControl* AddPlayerDriver() { return nullptr; }
};
