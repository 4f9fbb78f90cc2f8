#pragma once
// The shipped tournament data in a manager made by the menu scene "Menu"
// (a second scene "Race" to travel to), an empty memory store, a fixed seed.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/player_data.h"
#include "race/core/race_links.h"
#include "tests/support/engine_test.h"
#include "tournament/manager/tournament_links.h"
#include "tournament/manager/tournament_manager.h"

class ManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    engine::Random::InitState(5);
    engine::SceneManager::RegisterScene("Menu",
                                        [](engine::Scene& s) { TournamentManager::Create(s); });
    engine::SceneManager::RegisterScene("Race", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Menu");
  }
  TournamentManager& manager() const {
    TournamentManager* m = TournamentManager::Instance.Get();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // Every entry of every quarter-final of every tournament.
  std::vector<TournamentRacerPtr> AllEntries() const {
    std::vector<TournamentRacerPtr> out;
    for (const auto& t : manager().tournaments)
      for (const auto& m : t->quarterFinal) {
        out.push_back(m->racer1);
        out.push_back(m->racer2);
      }
    return out;
  }
  engine::LogCapture log;
};
