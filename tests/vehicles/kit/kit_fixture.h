#pragma once
// A fresh engine and one running scene per test, with a flat ground of a
// chosen physics material, and helpers to build a race-kit car or
// motorbike, drive it and step the loop (one physics step per frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "tests/support/engine_test.h"
#include "tests/vehicles/car/test_tracks.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/kit_builder.h"
#include "vehicles/kit/motorbike_controller.h"

class KitTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::SceneManager::RegisterScene("KitTest", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("KitTest");
  }

  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }

  // The family's blueprint with `edit` applied, on the ground after a second.
  template <class C>
  C* Make(KitBlueprint bp, const std::function<void(KitBlueprint&)>& edit = {},
          engine::Vector3 at = engine::Vec3::zero,
          engine::Quaternion rotation = engine::Quat::identity) {
    if (edit) edit(bp);
    engine::GameObject* root = BuildKitVehicle(scene(), bp, at, rotation);
    C* c = root->GetComponent<C>();
    Seconds(1.0f);
    return c;
  }
  Car_Controller* MakeCar(const std::function<void(KitBlueprint&)>& edit = {}) {
    return Make<Car_Controller>(KitCarBlueprint(), edit);
  }
  Motorbike_Controller* MakeBike(const std::function<void(KitBlueprint&)>& edit = {}) {
    return Make<Motorbike_Controller>(KitMotorbikeBlueprint(), edit);
  }

  void Seconds(float seconds, const std::function<void()>& each = {}) {
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (each) each();
      engine::FrameLoop::Frame(0.02f);
    }
  }

  static void Pedals(KitVehicle* v, float motor, float brake, float steer = 0.0f,
                     bool nitro = false) {
    v->input.gasInput = motor;
    v->input.brakeInput = brake;
    v->input.steerInput = steer;
    v->input.boostInput = nitro ? 2.5f : 1.0f;
  }
  static engine::Rigidbody& Body(KitVehicle* v) { return *v->rigid.Get(); }
  // Forward speed along the vehicle's own forward, m/s.
  static float Forward(KitVehicle* v) { return v->velocityDir.z; }
};
