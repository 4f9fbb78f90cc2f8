#pragma once
// The standings of a race scene. Every frame (LateUpdate, once every racer's
// progress of the frame is in) the racers still in the race are
// ordered by completion (by speed-trap total in a speed trap race) into the
// first `currentRacers` slots of `racerRanks`, best first; knocked-out racers
// follow, the latest knocked out first. Each racer's `rank` is written 0.1 s
// after start and then every 0.5 s (game time), and at once when asked
// (a finish or a lap-knockout line), so the race never acts on a stale rank.
//
// One per race scene, reachable through `RankManager::instance`.
#include <vector>

#include "engine/scene/behaviour.h"

class ProgressTracker;
class Statistics;

// One slot of the standings; also what the comparer reads.
struct Ranker {
  engine::Ref<engine::GameObject> racer;
  float raceCompletion = 0.0f;  // completion − rank / 10000 (the tie-break)
  float speedRecord = 0.0f;
};

class RankManager final : public engine::Behaviour {
  ENGINE_COMPONENT(RankManager)
 public:
  static inline engine::Ref<RankManager> instance;
  static constexpr int kInitialSlots = 100;

  std::vector<Ranker> racerRanks = std::vector<Ranker>(kInitialSlots);
  std::vector<engine::Ref<ProgressTracker>> racerStats;  // racers still in the race
  int totalRacers = 0;                                   // racers in the scene, knocked out or not
  int currentRacers = 0;                                 // racers still in the race

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Recounts the racers: knocked-out ones leave `racerStats`, new ones join.
  void RefreshRacerCount();
  // Orders the live slots now (also done every frame).
  void SortStandings();
  // Writes every live racer's rank from the slots.
  void WriteRanks();
  // SortStandings then WriteRanks: the ranks of this very moment.
  void UpdateRanksNow() {
    SortStandings();
    WriteRanks();
  }

 private:
  // Knocked-out racers rank after the live ones, in reverse knock-out order.
  void WriteKnockedOutRanks();
  std::vector<engine::Ref<Statistics>> knockedOutOrder_;  // first knocked out first
  // SortStandings' scratch, kept between frames.
  std::vector<int> order_;
  std::vector<float> keys_;
  std::vector<Ranker> sorted_;
};
