#pragma once
// A fresh engine and one running scene per test, the default vehicle
// settings (Simulator, inputs left to the test) and the shipped ground
// materials; helpers to build a car, drive it and step the loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "test_tracks.h"
#include "tests/support/engine_test.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_ground_materials.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/car/vexa_wheel_collider.h"

class VehicleTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::SceneManager::RegisterScene("VehicleTest", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("VehicleTest");
    Vexa_Settings settings;
    settings.controllerType = ControllerType::Custom;  // the test writes the inputs
    Vexa_Settings::SetInstance(settings);
    Vexa_CarControllerV3::activePlayerVehicle = nullptr;
  }

  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  Vexa_Settings& settings() { return Vexa_Settings::Instance(); }

  // The test car (TestCarBlueprint) with `edit` applied, settled on the
  // ground after a second.
  Vexa_CarControllerV3* MakeCar(const std::function<void(VexaCarBlueprint&)>& edit = {},
                                engine::Vector3 at = engine::Vec3::zero,
                                engine::Quaternion rotation = engine::Quat::identity,
                                bool settle = true) {
    VexaCarBlueprint bp = TestCarBlueprint();
    if (edit) edit(bp);
    engine::GameObject* root = BuildVexaCar(scene(), bp, at, rotation);
    auto* car = root->GetComponent<Vexa_CarControllerV3>();
    if (settle) Seconds(1.0f);
    return car;
  }

  // Runs whole frames of 0.02 s (one physics step each); `each` runs before
  // every frame (scripted input).
  void Seconds(float seconds, const std::function<void()>& each = {}) {
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (each) each();
      engine::FrameLoop::Frame(0.02f);
    }
  }
  // Frames until `done` holds or `limit` seconds pass; the seconds it took.
  float Until(const std::function<bool()>& done, float limit,
              const std::function<void()>& each = {}) {
    const double start = engine::Time::time;
    while (engine::Time::time - start < limit) {
      if (each) each();
      engine::FrameLoop::Frame(0.02f);
      if (done()) break;
    }
    return static_cast<float>(engine::Time::time - start);
  }

  static engine::Rigidbody& Body(Vexa_CarControllerV3* car) { return *car->rigid.Get(); }
  static engine::WheelCollider& Wheel(const engine::Ref<Vexa_WheelCollider>& w) {
    return *w.Get()->wheelCollider();
  }
  static void Pedals(Vexa_CarControllerV3* car, float gas, float brake, float steer = 0.0f,
                     float handbrake = 0.0f) {
    car->input.gasInput = gas;
    car->input.brakeInput = brake;
    car->input.steerInput = steer;
    car->input.handbrakeInput = handbrake;
  }
};
