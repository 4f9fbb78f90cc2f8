#pragma once
// A fresh engine for each scene test: in-memory preferences, silent audio,
// no analytics, the shipped content loaded once and the race scenes
// registered.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/support/engine_test.h"

class ContentSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::Random::InitState(11);
    names = content::RegisterRaceScenes();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  std::vector<std::string> names;
};

// Destroys the vehicle templates before the process ends, while the engine
// that owns them is still whole.
class ContentEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    content::GameContent::Reset();
    engine::FrameLoop::Reset();
    engine::SceneManager::Shutdown();
  }
};
inline ::testing::Environment* const kContentEnvironment =
    ::testing::AddGlobalTestEnvironment(new ContentEnvironment);
