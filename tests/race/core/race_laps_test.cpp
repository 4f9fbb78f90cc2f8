// Races decided at the line: laps through the finish trigger, lap
// knock-outs, time checkpoints, speed traps, best laps and the stored track
// record. The finish line and checkpoints are physics triggers; the racers
// are kinematic bodies moved along the route.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/time.h"
#include "race/core/finish_point.h"
#include "race/core/race_events.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "tests/race/core/race_fixture.h"
#include "tests/race/core/route_mover.h"

namespace {

using engine::PlayerPrefs;

class RaceLapsTest : public RaceFixture {
 protected:
  // The player fastest on the front slot; opponents in template order.
  void Load(RaceType type, const LoopTrackOptions& track,
            const std::function<void(RaceManager&)>& more = {}) {
    LoadRace(track, [&](RaceManager& r) {
      r.raceType = type;
      r.playerSpawnPosition = PlayerSpawnPosition::Selected;
      r.playerStartRank = 1;
      r.aiSpawnType = AISpawnType::Order;
      r.raceRewards = {RaceRewards{500, "", ""}, RaceRewards{200, "", ""}};
      if (more) more(r);
    });
    ASSERT_TRUE(RunUntil([this] { return race().raceStarted; }, 20.0f));
  }
  static LoopTrackOptions Spread() {
    LoopTrackOptions o;
    o.playerSpeed = 40.0f;
    o.opponentSpeeds = {34.0f, 28.0f, 22.0f};
    return o;
  }
};

TEST_F(RaceLapsTest, CircuitFinishesAfterTheLaps) {
  Load(RaceType::Circuit, Spread());
  Statistics* p = playerStats();
  std::vector<std::pair<int, double>> laps;  // lap reached, time
  int lastLap = p->lap;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (p->lap != lastLap) laps.push_back({lastLap = p->lap, engine::Time::time});
        return p->finishedRace;
      },
      200.0f));
  // The grid is behind the line: the first crossing counts nothing, each
  // full lap then counts once.
  ASSERT_EQ(laps.size(), 3u);
  EXPECT_EQ(laps[0].first, 2);
  EXPECT_EQ(laps[2].first, 4);
  const double lapTime = laps[1].second - laps[0].second;
  EXPECT_NEAR(laps[2].second - laps[1].second, lapTime, 0.1);
  EXPECT_GT(laps[0].second - events.TimeOf("sound StartRace"),
            lapTime * 0.9);  // a full lap and the run-up
  EXPECT_TRUE(log.Contains("lap 1 / 3    False"));
  EXPECT_TRUE(log.Contains("lap is greater"));
  EXPECT_EQ(events.Count("info 最后一圈"), 1);  // the player's last lap only
  EXPECT_NEAR(events.TimeOf("info 最后一圈"), laps[1].second, 0.03);

  EXPECT_EQ(p->rank, 1);
  EXPECT_EQ(race().raceState, RaceState::Replay);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);
  EXPECT_NEAR(p->bestLapCounter, lapTime, 0.1);
  EXPECT_EQ(p->bestLapTime, RaceManager::FormatTime(p->bestLapCounter));
  EXPECT_EQ(p->totalRaceTime, RaceManager::FormatTime(p->totalTimeCounter));

  // The others finish behind; the race ends for the player 5 s after its line.
  ASSERT_TRUE(RunUntil(
      [this] {
        for (Statistics* s : racers())
          if (!s->finishedRace) return false;
        return true;
      },
      200.0f));
  EXPECT_EQ(race().raceState, RaceState::Complete);
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i)
    order.push_back(ranks()
                        ->racerRanks[static_cast<size_t>(i)]
                        .racer->GetComponent<Statistics>()
                        ->racerDetails.vehicleName);
  EXPECT_EQ(order, (std::vector<std::string>{"Player Car", "Opponent Car 1", "Opponent Car 2",
                                             "Opponent Car 3"}));
  EXPECT_EQ(engine::Analytics::CurrentMemory()->Count("level_complete_1"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);
}

TEST_F(RaceLapsTest, AVehicleWithTwoCollidersCountsOneLapPerCrossing) {
  LoopTrackOptions o = Spread();
  o.opponentSpeeds = {};
  LoadRace(o, [&](RaceManager& r) {
    r.totalRacers = 1;
    r.showStartingGrid = true;
  });
  // A second collider on the player's car, a cabin above the body reaching
  // as far forward: both enter the line in the same physics step.
  engine::GameObject* car = playerStats()->gameObject();
  engine::GameObject* cabin = car->scene()->CreateGameObject("Cabin", car->transform());
  cabin->transform()->SetLocalPosition({0.0f, 1.8f, 0.0f});
  cabin->AddComponent<engine::BoxCollider>()->size = {1.6f, 0.8f, 4.2f};
  race().StartCountdown(race().countdownDelay);
  ASSERT_TRUE(RunUntil([this] { return playerStats()->lap == 2; }, 100.0f));
  RunSeconds(1.0f);
  EXPECT_EQ(playerStats()->lap, 2);
  EXPECT_EQ(log.Count("lap 2 / 3"), 0);
}

TEST_F(RaceLapsTest, LapKnockoutTakesOutTheLastWhenTheSecondToLastCrosses) {
  Load(RaceType::LapKnockout, Spread());
  ASSERT_EQ(race().totalLaps, 3);
  struct Out {
    std::string who;
    int playerLap;
    std::vector<int> laps;  // laps of the racers still in, at that moment
  };
  std::vector<Out> out;
  RaceEvents::racerKnockedOut.Subscribe(nullptr, [&](Statistics* s) {
    Out o{s->racerDetails.vehicleName, playerStats()->lap, {}};
    for (Statistics* r : racers())
      if (!r->knockedOut) o.laps.push_back(r->lap);
    out.push_back(o);
  });
  ASSERT_TRUE(RunUntil([this] { return playerStats()->finishedRace; }, 300.0f));

  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].who, "Opponent Car 3");  // when the 3rd completes lap 1
  EXPECT_EQ(out[0].laps, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(out[1].who, "Opponent Car 2");  // when the 2nd completes lap 2
  EXPECT_EQ(out[1].laps, (std::vector<int>{3, 3}));
  EXPECT_EQ(out[2].who, "Opponent Car 1");  // with the leader's finish
  EXPECT_EQ(out[2].playerLap, 4);
  EXPECT_EQ(ranks()->currentRacers, 1);
  EXPECT_EQ(playerStats()->rank, 1);
  int messages = 0;
  for (const std::string& info : events.Starting("info "))
    messages += info.ends_with(" knocked out.") ? 1 : 0;
  EXPECT_EQ(messages, 3);
  // Knocked out: off the other racers' layer for good, and no more laps.
  Statistics* third = nullptr;
  for (Statistics* s : racers())
    if (s->racerDetails.vehicleName == "Opponent Car 3") third = s;
  EXPECT_EQ(third->transform()->GetChild(0)->gameObject()->layer(),
            engine::Layers::IgnoreCollision);
  const int lap = third->lap;
  RunSeconds(60.0f);
  EXPECT_EQ(third->lap, lap);
}

TEST_F(RaceLapsTest, LapKnockoutKnocksThePlayerOutWhenLast) {
  LoopTrackOptions o = Spread();
  o.playerSpeed = 15.0f;
  Load(RaceType::LapKnockout, o, [](RaceManager& r) { r.playerStartRank = 4; });
  ASSERT_TRUE(RunUntil([this] { return playerStats()->knockedOut; }, 200.0f));
  EXPECT_EQ(race().raceState, RaceState::KnockedOut);
  EXPECT_EQ(events.Count("fail KNOCKED OUT / You were knocked out of the race."), 1);
  EXPECT_EQ(engine::Analytics::CurrentMemory()->Count("level_failed_1"), 1);
}

TEST_F(RaceLapsTest, TimeCheckpointsExtendTheClockWhichCarriesOverUntilItRunsOut) {
  LoopTrackOptions o = Spread();
  o.opponentSpeeds = {};
  // The player (40/s from 690) reaches route distance 690 + 320 = 1010, that
  // is 210 on the second lap, about 8 s after the start: 2 s left.
  o.checkpoints = {{210.0f, CheckpointType::TimeCheckpoint, 15.0f},
                   {250.0f, CheckpointType::Speedtrap, 15.0f}};
  Load(RaceType::Checkpoints, o, [](RaceManager& r) { r.totalRacers = 1; });
  int sounded = 0;
  RaceEvents::checkpointSound.Subscribe(
      nullptr, [&](engine::GameObject* cp) { sounded += cp == checkpointObjects_[0] ? 1 : 0; });
  Statistics* p = playerStats();
  float before = p->lapTimeCounter;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (p->checkpoint == 1) return true;
        before = p->lapTimeCounter;
        return false;
      },
      12.0f));
  EXPECT_NEAR(before, 2.0f, 0.2f);
  EXPECT_NEAR(p->lapTimeCounter, before + 15.0f - 0.02f, 0.03f);
  EXPECT_EQ(events.Count("sound Checkpoint"), 1);
  EXPECT_EQ(sounded, 1);  // the checkpoint's own sound, for the player
  EXPECT_EQ(events.Count("info + 00:15:00"), 1);
  EXPECT_EQ(events.Count("sound SpeedTrap"), 0);  // not this race's kind of checkpoint

  // The line does not reset a count-down clock; 17 s run out on the next
  // lap, before the checkpoint comes round again.
  const int lap = p->lap;
  ASSERT_TRUE(RunUntil([p] { return p->knockedOut; }, 20.0f));
  EXPECT_EQ(p->lap, lap + 1);
  EXPECT_EQ(p->checkpoint, 1);
  EXPECT_EQ(events.Count("fail TIMED OUT / You ran out of time."), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("BestTimeFloatLoopTrack"));  // time left is not a lap time
}

TEST_F(RaceLapsTest, ACheckpointCountsOncePerLap) {
  LoopTrackOptions o = Spread();
  o.opponentSpeeds = {};
  o.checkpoints = {{210.0f, CheckpointType::TimeCheckpoint, 100.0f}};
  Load(RaceType::Checkpoints, o, [](RaceManager& r) { r.totalRacers = 1; });
  Statistics* p = playerStats();
  ASSERT_TRUE(RunUntil([p] { return p->checkpoint == 1; }, 12.0f));
  // Back through the same trigger within the lap.
  RouteMover* car = playerMover();
  car->routeDistance -= 20.0f;
  RunSeconds(1.5f);
  EXPECT_EQ(p->checkpoint, 1);
  ASSERT_TRUE(RunUntil([p] { return p->checkpoint == 2; }, 40.0f));
  EXPECT_EQ(p->lap, 2);
}

TEST_F(RaceLapsTest, SpeedTrapRaceRanksBySummedSpeeds) {
  LoopTrackOptions o;
  o.playerSpeed = 20.0f;  // the slowest at the traps, though starting first
  o.opponentSpeeds = {30.0f, 25.0f};
  o.checkpoints = {{100.0f, CheckpointType::Speedtrap, 0.0f},
                   {500.0f, CheckpointType::Speedtrap, 0.0f},
                   {300.0f, CheckpointType::TimeCheckpoint, 50.0f}};
  LoadRace(o, [](RaceManager& r) {
    r.raceType = RaceType::SpeedTrap;
    r.totalRacers = 3;
    r.totalLaps = 1;
    r.playerSpawnPosition = PlayerSpawnPosition::Selected;
    r.playerStartRank = 1;
    r.aiSpawnType = AISpawnType::Order;
  });
  ASSERT_TRUE(RunUntil([this] { return race().raceStarted; }, 20.0f));
  Statistics* p = playerStats();
  // Past the second trap (route distance 1300 from the grid at 690): every
  // racer has taken both traps once.
  ASSERT_TRUE(RunUntil([this] { return playerMover()->routeDistance > 1310.0f; }, 60.0f));
  const float mph = 20.0f * 3.6f / 1.609f;
  EXPECT_NEAR(p->speedRecord, 2.0f * mph, 0.01f);
  EXPECT_EQ(events.Count("sound SpeedTrap"), 2);
  EXPECT_EQ(events.Count("info + 44.74829 mph"), 2);  // the shortest text of the float
  EXPECT_EQ(p->checkpoint, 0);                        // time checkpoints do not count here
  ranks()->UpdateRanksNow();
  EXPECT_EQ(p->rank, 3);
  for (Statistics* s : racers())
    if (s->racerDetails.vehicleName == "Opponent Car 1") {
      EXPECT_EQ(s->rank, 1);
    }
  ASSERT_TRUE(RunUntil([p] { return p->finishedRace; }, 60.0f));
  EXPECT_EQ(p->lap, 2);
}

TEST_F(RaceLapsTest, FirstLapSetsTheTrackRecordAndASlowerLapDoesNot) {
  LoopTrackOptions o = Spread();
  o.opponentSpeeds = {};
  Load(RaceType::Circuit, o, [](RaceManager& r) { r.totalRacers = 1; });
  Statistics* p = playerStats();
  ASSERT_TRUE(RunUntil([p] { return p->lap == 2; }, 100.0f));  // the first full lap
  const std::string scene = engine::SceneManager::GetActiveScene()->name();
  ASSERT_EQ(scene, "LoopTrack");
  const float record = PlayerPrefs::GetFloat("BestTimeFloatLoopTrack");
  EXPECT_NEAR(record, p->bestLapCounter, 1e-4f);
  EXPECT_EQ(PlayerPrefs::GetString("BestTimeLoopTrack"), RaceManager::FormatTime(record));
  EXPECT_EQ(events.Count("info 新纪录!"), 1);

  // Lap 3 slower: nothing stored, nothing shown, the best lap stays.
  playerMover()->cruiseSpeed = 30.0f;
  ASSERT_TRUE(RunUntil([p] { return p->finishedRace; }, 100.0f));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatLoopTrack"), record);
  EXPECT_EQ(events.Count("info 新纪录!"), 1);
  EXPECT_NEAR(p->bestLapCounter, record, 1e-4f);
  EXPECT_GT(p->prevLapCounter, record + 1.0f);
}

TEST_F(RaceLapsTest, AFasterLapBeatsTheStoredRecord) {
  PlayerPrefs::SetFloat("BestTimeFloatLoopTrack", 25.0f);
  PlayerPrefs::SetString("BestTimeLoopTrack", "00:25:00");
  LoopTrackOptions o = Spread();
  o.opponentSpeeds = {};
  Load(RaceType::Circuit, o, [](RaceManager& r) { r.totalRacers = 1; });
  Statistics* p = playerStats();
  ASSERT_TRUE(RunUntil([p] { return p->lap == 2; }, 100.0f));
  // About 20 s at 40/s: a new record.
  EXPECT_LT(PlayerPrefs::GetFloat("BestTimeFloatLoopTrack"), 25.0f);
  EXPECT_EQ(PlayerPrefs::GetString("BestTimeLoopTrack"),
            RaceManager::FormatTime(PlayerPrefs::GetFloat("BestTimeFloatLoopTrack")));
  EXPECT_EQ(events.Count("info 新纪录!"), 1);
}

TEST_F(RaceLapsTest, TimeTrialLapsNeverEnd) {
  LoopTrackOptions o = Spread();
  LoadRace(o, [](RaceManager& r) { r.raceType = RaceType::TimeTrial; });
  EXPECT_EQ(racers().size(), 1u);
  race().StartRace();  // the time trial's start line does this in the game
  Statistics* p = playerStats();
  ASSERT_TRUE(RunUntil([p] { return p->lap == 6; }, 200.0f));
  EXPECT_FALSE(p->finishedRace);
  EXPECT_GT(p->bestLapCounter, 0.0f);
}

TEST_F(RaceLapsTest, TimedDriftFinishesThePlayerWhenTheClockRunsOut) {
  LoadRace([](RaceManager& r) {
    r.raceType = RaceType::Drift;
    r.timeLimit = true;
    r.raceRewards = {RaceRewards{500, "", ""}, RaceRewards{0, "", ""}, RaceRewards{0, "", ""},
                     RaceRewards{40, "", ""}};
  });
  ASSERT_TRUE(RunUntil([this] { return race().raceStarted; }, 20.0f));
  const double start = engine::Time::time;
  ASSERT_TRUE(RunUntil([this] { return playerStats()->finishedRace; }, 70.0f));
  EXPECT_NEAR(engine::Time::time - start, 60.0, 0.05);
  EXPECT_EQ(playerStats()->rank, 4);  // no drift points scored
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 40);
}

TEST_F(RaceLapsTest, DrivingIntoALevelFailVolumeEndsThePlayersRace) {
  LoopTrackOptions o = Spread();
  Load(RaceType::Circuit, o);
  engine::GameObject* volume = race().gameObject()->scene()->CreateGameObject("Fail Volume");
  volume->transform()->SetPositionAndRotation(LoopPoint(100.0f),
                                              engine::Quat::LookRotation(LoopDirection(100.0f)));
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {80.0f, 20.0f, 2.0f};
  volume->AddComponent<LevelFailTrigger>();
  ASSERT_TRUE(RunUntil([this] { return race().raceState == RaceState::Complete; }, 20.0f));
  EXPECT_EQ(log.Count("Level Failed!"), 1);  // the opponents drive through it unnoticed
  EXPECT_EQ(events.Starting("state").back(), "state Complete");
  EXPECT_FALSE(race().raceCompleted);
}

}  // namespace
