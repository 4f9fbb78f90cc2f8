#pragma once
// Scripted race results for tests that run the real race: the car that is
// to lose is held on the grid until the other is home.
#include <string>
#include <vector>

#include "engine/scene/find.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "race/core/race_events.h"
#include "race/core/race_vehicle.h"
#include "race/core/statistics.h"

// Decides each coming race: the player wins it or loses it.
class RaceScript {
 public:
  // `onlyInScene`: races of other scenes are left alone (empty: every race).
  explicit RaceScript(std::vector<bool> playerWins, std::string onlyInScene = "")
      : wins_(std::move(playerWins)), scene_(std::move(onlyInScene)) {
    RaceEvents::raceStarted.Subscribe(nullptr, [this] { Hold(); });
    RaceEvents::racerFinished.Subscribe(nullptr, [this](Statistics*) { Release(); });
  }
  ~RaceScript() {
    RaceEvents::raceStarted.Unsubscribe(nullptr);
    RaceEvents::racerFinished.Unsubscribe(nullptr);
  }
  void Then(bool playerWins) { wins_.push_back(playerWins); }
  size_t racesRun() const { return next_; }

 private:
  void Hold() {
    if (!scene_.empty()) {
      engine::Scene* active = engine::SceneManager::GetActiveScene();
      if (!active || active->name() != scene_) return;
    }
    const bool playerWins = next_ < wins_.size() ? wins_[next_] : true;
    ++next_;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
      if (s->IsPlayer() != playerWins)
        if (RaceVehicle* v = s->GetComponent<RaceVehicle>()) {
          v->SetCanControl(false);
          held_ = s;
        }
  }
  void Release() {
    if (Statistics* s = held_.Get())
      if (RaceVehicle* v = s->GetComponent<RaceVehicle>()) v->SetCanControl(true);
    held_ = nullptr;
  }
  std::vector<bool> wins_;
  std::string scene_;
  size_t next_ = 0;
  engine::Ref<Statistics> held_;
};
