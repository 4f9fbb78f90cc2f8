#pragma once
// A running scene with flat ground, the default vehicle settings (inputs
// left to the test) and helpers to build a car, a camera rig and to run
// frames of 0.02 s (one physics step each).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/race_events.h"
#include "tests/support/engine_test.h"
#include "vehicles/cameras/camera_manager.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_ground_materials.h"
#include "vehicles/car/vexa_settings.h"

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::SceneManager::RegisterScene("CameraTest", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("CameraTest");
    Vexa_Settings settings;
    settings.controllerType = ControllerType::Custom;  // the test writes the inputs
    Vexa_Settings::SetInstance(settings);
    Vexa_CarControllerV3::activePlayerVehicle = nullptr;
    Vexa_Camera::activePlayerCamera = nullptr;
    CameraManager::replayPlaying = {};
  }

  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }

  // A static slab whose top is at y = 0.
  engine::GameObject* Ground(engine::Vector3 size = {400.0f, 1.0f, 400.0f}) {
    engine::GameObject* go = scene().CreateGameObject("Ground");
    go->SetLayer(engine::Layers::Ground);
    go->transform()->SetPosition({0.0f, -size.y / 2.0f, 0.0f});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->material = engine::PhysicMaterial::Get("Asphalt");
    return go;
  }
  // A static box (a wall, a barrier) centred at `at`.
  engine::GameObject* Wall(engine::Vector3 at, engine::Vector3 size) {
    engine::GameObject* go = scene().CreateGameObject("Wall");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
  }

  // The builder's default car at `at`, heading +Z, held still (no control).
  Vexa_CarControllerV3* Car(engine::Vector3 at = engine::Vec3::zero) {
    VexaCarBlueprint bp;
    engine::GameObject* root = BuildVexaCar(scene(), bp, at);
    auto* car = root->GetComponent<Vexa_CarControllerV3>();
    car->canControl = false;
    return car;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  static void Seconds(float s, const std::function<void()>& each = {}) {
    const int n = static_cast<int>(s / 0.02f + 0.5f);
    for (int i = 0; i < n; ++i) {
      if (each) each();
      engine::FrameLoop::Frame(0.02f);
    }
  }
};
