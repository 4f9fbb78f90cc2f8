#pragma once
// A fresh engine for each test: clocks at zero, no scenes, an empty active
// scene named "Test" loaded and running.
#include <gtest/gtest.h>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "tests/support/engine_test.h"

class CoreTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Test", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Test");
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(dt);
  }
};
