#pragma once
// A fresh engine with an empty running scene and a 1280 × 720 headless
// screen; particles are simulated although no renderer draws them.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "tests/support/engine_test.h"

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Render", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Render");
    engine::Screen::SetSize(1280, 720);
    engine::Renderer::visualsWithoutRenderer = true;
  }
  static void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(dt);
  }
};
