/*
 * Gives UI tests widgets that take simulated input without a window. SetUp makes the canvas that
 * Widget falls back on as parent, so it has to run before any Make helper, since they all build on
 * Widget. Time only moves in Frames, which lets tests count seconds in frames.
 */
#pragma once
// A headless UI: a 1280 × 720 screen, an empty running scene and a canvas
// whose reference resolution equals the screen (one canvas unit = one pixel),
// plus helpers to make widgets and run frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_query.h"
#include "tests/support/engine_test.h"

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    // The scene is registered before it is loaded, because loading finds it by name.
    engine::SceneManager::RegisterScene("Ui", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Ui");
    auto* go = engine::GameObject::Create("Canvas");
    canvas_ = go->AddComponent<engine::Canvas>();
    canvas_->referenceResolution = {1280.0f, 720.0f};
  }
  // The fixed step keeps timings repeatable: 10 frames are 0.2 s of unscaled time.
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }

  // A widget of `size` whose centre sits at `center` (canvas units from the
  // bottom-left), under `parent` (the canvas when null).
  engine::GameObject* Widget(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                             engine::GameObject* parent = nullptr) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent((parent ? parent : canvas_->gameObject())->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    // Both anchors sit in the parent's lower-left corner, so under another widget the centre
    // counts from that widget's corner, not the canvas's.
    rt->anchorMin = rt->anchorMax = engine::Vector2(0.0f);
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return go;
  }

  engine::Button* MakeButton(const std::string& name, engine::Vector2 center,
                             engine::Vector2 size = {200.0f, 80.0f},
                             engine::GameObject* parent = nullptr) {
    auto* go = Widget(name, center, size, parent);
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
  }

  engine::Toggle* MakeToggle(const std::string& name, engine::Vector2 center,
                             engine::ToggleGroup* group = nullptr, bool on = false) {
    auto* go = Widget(name, center, {60.0f, 60.0f});
    go->AddComponent<engine::Image>();
    // {30, 30} is the middle of the 60 × 60 toggle, so the 40 × 40 mark leaves 10 units free on
    // each side.
    auto* check = Widget(name + " Check", {30.0f, 30.0f}, {40.0f, 40.0f}, go);
    auto* t = go->AddComponent<engine::Toggle>();
    t->graphic = check->AddComponent<engine::Image>();
    // The state is set before the toggle joins the group, so it arrives there already on or off,
    // and no listener is told.
    t->SetIsOnWithoutNotify(on);
    t->SetGroup(group);
    return t;
  }

  // A bar of `size` with a fill and a handle.
  engine::Slider* MakeSlider(const std::string& name, engine::Vector2 center,
                             engine::Vector2 size = {400.0f, 40.0f}) {
    auto* go = Widget(name, center, size);
    go->AddComponent<engine::Image>();
    auto* s = go->AddComponent<engine::Slider>();
    // The fill starts with no size; the slider lays it out through fillRect as the value changes.
    auto* fill = Widget(name + " Fill", {0, 0}, {0, 0}, go);
    // The fill and the handle lie over the bar, so they are kept out of pointer hits and a press
    // there still reaches the slider's own image.
    fill->AddComponent<engine::Image>()->raycastTarget = false;
    s->fillRect = fill->GetComponent<engine::RectTransform>();
    auto* handle = Widget(name + " Handle", {0, 0}, {20, 40}, go);
    handle->AddComponent<engine::Image>()->raycastTarget = false;
    s->handleRect = handle->GetComponent<engine::RectTransform>();
    return s;
  }

  // Presses and lets go of a key (two frames).
  static void Key(engine::KeyCode key) {
    engine::InputSimulator::KeyDown(key);
    Frames();
    engine::InputSimulator::KeyUp(key);
    Frames();
  }
  // Works like Key: the frame between press and release lets the engine see the button down. The
  // gamepad must have been connected first.
  static void Pad(engine::GamepadButton button) {
    engine::InputSimulator::GamepadButton(button, true);
    Frames();
    engine::InputSimulator::GamepadButton(button, false);
    Frames();
  }

  // Replaced on every SetUp, so a pointer kept from before belongs to the earlier scene.
  engine::Canvas* canvas_ = nullptr;
};
