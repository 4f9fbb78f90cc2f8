// The standings: order by completion (speed-trap total, drift points), the
// tie-break, knocked-out racers, and the rank writes.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/drift_score.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "tests/support/engine_test.h"

namespace {
using engine::GameObject;

class TestDriftScore final : public engine::Behaviour, public DriftScore {
  ENGINE_COMPONENT(TestDriftScore)
 public:
  float points = 0.0f;
  float TotalDriftPoints() const override { return points; }
};

class StandingsTest : public EngineTest {
 protected:
  void SetUp() override { engine::Log::SetStderrEnabled(false); }

  // Racers A, B, C, ... standing still, with a race manager of `type` that
  // has no vehicle to spawn, so nothing moves their completion but the test.
  void Load(int count, RaceType type) {
    engine::SceneManager::RegisterScene("Standings", [count, type](engine::Scene& scene) {
      scene.CreateGameObject("RaceManager")->AddComponent<RaceManager>()->raceType = type;
      scene.CreateGameObject("RankManager")->AddComponent<RankManager>();
      for (int i = 0; i < count; ++i) {
        GameObject* racer = scene.CreateGameObject(std::string(1, static_cast<char>('A' + i)));
        racer->AddComponent<Statistics>();
        racer->AddComponent<ProgressTracker>();
        racer->AddComponent<TestDriftScore>();
      }
    });
    engine::SceneManager::LoadSceneNow("Standings");
    ranks().RefreshRacerCount();
  }
  RankManager& ranks() { return *RankManager::instance.Get(); }
  GameObject* Racer(char name) { return GameObject::Find(std::string(1, name)); }
  Statistics* Stats(char name) { return Racer(name)->GetComponent<Statistics>(); }
  ProgressTracker* Tracker(char name) { return Racer(name)->GetComponent<ProgressTracker>(); }
  std::string Order() {
    std::string order;
    for (const Ranker& r : ranks().racerRanks) order += r.racer ? r.racer->name() : "-";
    return order;
  }
};

TEST_F(StandingsTest, RanksFollowCompletion) {
  Load(3, RaceType::Circuit);
  Tracker('A')->raceCompletion = 10.0f;
  Tracker('B')->raceCompletion = 30.0f;
  Tracker('C')->raceCompletion = 20.0f;
  ranks().UpdateRanksNow();
  EXPECT_EQ(Order(), "BCA");
  EXPECT_EQ(Stats('B')->rank, 1);
  EXPECT_EQ(Stats('C')->rank, 2);
  EXPECT_EQ(Stats('A')->rank, 3);
}

TEST_F(StandingsTest, SideBySideRacersKeepTheirCurrentOrder) {
  Load(2, RaceType::Circuit);
  Tracker('A')->raceCompletion = 50.0f;
  Tracker('B')->raceCompletion = 50.0f;
  for (int holder : {0, 1}) {
    Stats('A')->rank = holder == 0 ? 1 : 2;
    Stats('B')->rank = holder == 0 ? 2 : 1;
    for (int frame = 0; frame < 5; ++frame) ranks().UpdateRanksNow();
    EXPECT_EQ(Order(), holder == 0 ? "AB" : "BA");
  }
  // A real lead of 0.01 percent outweighs the tie-break.
  Tracker('B')->raceCompletion = 50.01f;
  Stats('A')->rank = 1;
  Stats('B')->rank = 2;
  ranks().UpdateRanksNow();
  EXPECT_EQ(Order(), "BA");
}

TEST_F(StandingsTest, SpeedTrapRaceRanksBySummedSpeeds) {
  Load(3, RaceType::SpeedTrap);
  Tracker('A')->raceCompletion = 90.0f;
  Stats('A')->speedRecord = 120.0f;
  Tracker('B')->raceCompletion = 10.0f;
  Stats('B')->speedRecord = 310.5f;
  Tracker('C')->raceCompletion = 50.0f;
  Stats('C')->speedRecord = 0.0f;
  ranks().UpdateRanksNow();
  EXPECT_EQ(Order(), "BAC");
  EXPECT_EQ(Stats('B')->rank, 1);
}

TEST_F(StandingsTest, EqualKeysPutTheLaterSlotFirst) {
  // Speed-trap totals carry no rank tie-break, so equal totals stay equal:
  // best first, and of equal totals the racer in the later slot leads.
  Load(5, RaceType::SpeedTrap);
  const float speeds[] = {2.0f, 1.0f, 2.0f, 1.0f, 3.0f};
  for (int k = 0; k < 5; ++k) Stats(static_cast<char>('A' + k))->speedRecord = speeds[k];
  for (int frame = 0; frame < 3; ++frame) {
    ranks().UpdateRanksNow();
    ASSERT_EQ(Order(), "ECADB") << "frame " << frame;
  }
  // A change of order in a later frame is followed.
  Stats('B')->speedRecord = 5.0f;
  ranks().UpdateRanksNow();
  EXPECT_EQ(Order(), "BECAD");
  EXPECT_EQ(Stats('B')->rank, 1);
  EXPECT_EQ(Stats('D')->rank, 5);
}

TEST_F(StandingsTest, DriftRanksComeFromThePointThresholds) {
  Load(4, RaceType::Drift);
  const float points[] = {7500.0f, 500.0f, 10000.0f, 1000.0f};
  const int expected[] = {2, 4, 1, 3};
  for (int i = 0; i < 4; ++i)
    Racer(static_cast<char>('A' + i))->GetComponent<TestDriftScore>()->points = points[i];
  ranks().UpdateRanksNow();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Stats(static_cast<char>('A' + i))->rank, expected[i]) << points[i];
}

TEST_F(StandingsTest, KnockedOutRacersLeaveTheLiveSlotsAndAppearOnce) {
  Load(4, RaceType::Checkpoints);
  Tracker('A')->raceCompletion = 40.0f;
  Tracker('B')->raceCompletion = 30.0f;
  Tracker('C')->raceCompletion = 20.0f;
  Tracker('D')->raceCompletion = 10.0f;
  ranks().UpdateRanksNow();
  EXPECT_EQ(Order(), "ABCD");

  // The leader times out with its completion frozen high, then the last.
  Stats('A')->knockedOut = true;
  ranks().RefreshRacerCount();
  // Placed at once, before the next rank write.
  EXPECT_EQ(Stats('A')->rank, 4);
  Stats('D')->knockedOut = true;
  ranks().RefreshRacerCount();
  EXPECT_EQ(Stats('D')->rank, 3);
  EXPECT_EQ(ranks().totalRacers, 4);
  EXPECT_EQ(ranks().currentRacers, 2);
  for (int frame = 0; frame < 3; ++frame) ranks().UpdateRanksNow();
  // Live racers first; then the knocked out, the latest first.
  EXPECT_EQ(Order(), "BCDA");
  EXPECT_EQ(Stats('B')->rank, 1);
  EXPECT_EQ(Stats('C')->rank, 2);
  // Knocked-out racers rank after the live ones, the first out last, so
  // two racers out at different times never share a place.
  EXPECT_EQ(Stats('D')->rank, 3);
  EXPECT_EQ(Stats('A')->rank, 4);
  RaceManager* race = RaceManager::instance.Get();
  EXPECT_EQ(race->GetLastPlace(), Stats('C'));

  // Order changes among the live racers never bring a knocked-out one back.
  Tracker('C')->raceCompletion = 35.0f;
  ranks().UpdateRanksNow();
  EXPECT_EQ(Order(), "CBDA");
  EXPECT_EQ(race->GetLastPlace(), Stats('B'));
}

TEST_F(StandingsTest, RanksAreWrittenAfterATenthThenTwiceASecond) {
  Load(2, RaceType::Circuit);
  Tracker('A')->raceCompletion = 10.0f;
  Tracker('B')->raceCompletion = 20.0f;
  engine::FrameLoop::Frame(0.05f);
  EXPECT_EQ(Stats('B')->rank, 0);
  engine::FrameLoop::Frame(0.06f);
  EXPECT_EQ(Stats('B')->rank, 1);
  Tracker('A')->raceCompletion = 30.0f;  // A overtakes
  for (int i = 0; i < 4; ++i) engine::FrameLoop::Frame(0.1f);
  EXPECT_EQ(Stats('A')->rank, 2);  // sorted already, not yet written
  EXPECT_EQ(Order(), "AB");
  engine::FrameLoop::Frame(0.1f);
  EXPECT_EQ(Stats('A')->rank, 1);
}

}  // namespace
