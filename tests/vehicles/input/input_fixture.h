#pragma once
// A running race-like scene for the player's controls: flat ground, a
// 1920 × 1080 screen with a canvas of the same reference size (one canvas
// unit is one pixel), the vehicle settings' defaults, a fresh in-memory
// preference store, and helpers for the touch panel, a real car and
// scripted fingers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "race/core/race_events.h"
#include "tests/support/engine_test.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_ground_materials.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/input/touch_panel_builder.h"
#include "vehicles/input/vexa_mobile_buttons.h"
#include "vehicles/input/vexa_scene_manager.h"

class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::Screen::SetSize(1920, 1080);
    engine::SceneManager::RegisterScene("InputTest", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("InputTest");
    Vexa_Settings::SetInstance(Vexa_Settings{});
    Vexa_CarControllerV3::activePlayerVehicle = nullptr;
    Vexa_Camera::activePlayerCamera = nullptr;
  }
  void TearDown() override { Vexa_CarControllerV3::playerDriverMaker = {}; }

  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }

  void Ground() {
    engine::GameObject* go = scene().CreateGameObject("Ground");
    go->SetLayer(engine::Layers::Ground);
    go->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {400.0f, 1.0f, 400.0f};
    box->material = engine::PhysicMaterial::Get("Asphalt");
  }

  // The scene manager, then the touch panel on a canvas; `touchScreen`
  // decides whether the device has one.
  Vexa_MobileButtons* Panel(bool touchScreen = true) {
    engine::InputSimulator::SetTouchSupported(touchScreen);
    scene().CreateGameObject("Vexa Scene Manager")->AddComponent<Vexa_SceneManager>();
    engine::GameObject* canvasObject = scene().CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1920.0f, 1080.0f};
    panel = BuildTouchPanel(*canvasObject);
    return panel;
  }

  // A player car (not driven by others), announced to the scene manager
  // after its first frame, with `edit` applied to its blueprint.
  Vexa_CarControllerV3* PlayerCar(const std::function<void(VexaCarBlueprint&)>& edit = {}) {
    Ground();
    VexaCarBlueprint bp;
    bp.tag = "Player";
    if (edit) edit(bp);
    car = BuildVexaCar(scene(), bp)->GetComponent<Vexa_CarControllerV3>();
    Frames(3);
    return car;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  static engine::Vector2 CentreOf(const engine::Ref<Vexa_UIController>& button);
  static engine::Vector2 CentreOf(const engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>()->screenCenter();
  }
  // Holds a finger on `at` for `frames` frames, running `each` after every
  // frame; then lifts it.
  static void Hold(engine::Vector2 at, int frames, int finger = 1,
                   const std::function<void()>& each = {}) {
    engine::InputSimulator::TouchBegin(finger, at);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (each) each();
    }
    engine::InputSimulator::TouchEnd(finger);
    Frames(1);
  }

  Vexa_MobileButtons* panel = nullptr;
  Vexa_CarControllerV3* car = nullptr;
};

#include "vehicles/input/vexa_ui_controller.h"

inline engine::Vector2 InputTest::CentreOf(const engine::Ref<Vexa_UIController>& button) {
  return CentreOf(button->gameObject());
}
