#pragma once
// Test racers: a vehicle that drives itself along the route at a set speed
// once the race releases it, and the drivers the race switches between.
// They stand in for the vehicle controller and the player's and computer's
// controls in race scenarios.
#include "engine/scene/behaviour.h"
#include "race/core/race_vehicle.h"
#include "race/core/racer_control.h"
#include "race/core/waypoint_circuit.h"

class TestDriver final : public engine::Behaviour, public RacerControl {
  ENGINE_COMPONENT(TestDriver)
 public:
  RacerControlRole role = RacerControlRole::Opponent;
  AiDifficulty difficulty = AiDifficulty::Custom;
  int difficultyCalls = 0;

  RacerControlRole controlRole() const override { return role; }
  void SetControlEnabled(bool on) override { SetEnabled(on); }
  bool controlEnabled() const override { return enabled(); }
  void SetDifficulty(AiDifficulty d) override {
    difficulty = d;
    ++difficultyCalls;
  }
};

class RouteMover final : public engine::Behaviour, public RaceVehicle {
  ENGINE_COMPONENT(RouteMover)
 public:
  // Route units per second while driven; negative drives against the route
  // (facing backwards).
  float cruiseSpeed = 25.0f;
  // Holds the pose the test gives it (no driving, no pose writes).
  bool frozen = false;

  bool controllable = false;
  bool external = false;
  float brake = 0.0f;
  bool muted = false;
  float nitro = 0.0f;
  int teleports = 0;
  float routeDistance = 0.0f;
  float lateral = 0.0f;
  float currentSpeed = 0.0f;

  void Update() override;

  bool CanControl() const override { return controllable; }
  void SetCanControl(bool value) override { controllable = value; }
  void SetExternalController(bool value) override { external = value; }
  void SetBrakeInput(float value) override { brake = value; }
  float SpeedKmh() const override { return std::abs(currentSpeed) * 3.6f; }
  engine::Vector3 BodyVelocity() const override;
  void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation) override;
  void MuteSounds() override { muted = true; }
  void SetNitro(float amount) override { nitro = amount; }
  RacerControl* AddComputerDriver() override;

 private:
  bool Driven() const;
  void PlaceOnRoute();
  WaypointCircuit* Route();
  engine::Ref<WaypointCircuit> circuit_;
  bool placed_ = false;
  engine::Vector3 direction_{0.0f, 0.0f, 1.0f};
};
