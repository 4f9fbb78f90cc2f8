// Drift scoring in a drift race on the four-node loop: the player's test car
// drives at a set speed and the test says when it slides.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collision.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/statistics.h"
#include "race/scoring/drift_point_controller.h"
#include "race/scoring/race_scoring_links.h"
#include "tests/race/core/race_fixture.h"
#include "tests/race/core/route_mover.h"

namespace {

constexpr float kMph = 1.0f / 2.237f;  // m/s per mph

class DriftScoringTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    InstallRaceScoringLinks();
    driftTexts.clear();
    RaceEvents::driftInfo.Subscribe(nullptr,
                                    [this](const std::string& t, const engine::Vector4& c) {
                                      driftTexts.push_back(t + (c.y > c.x ? " green" : " red"));
                                    });
  }

  // A drift race of `laps` laps, the player alone at `mph`, raced once the
  // race has started.
  void StartDriftRace(float mph, int laps = 50) {
    engine::PlayerPrefs::SetInt("Laps", laps);
    LoopTrackOptions o;
    o.opponentSpeeds = {};
    o.playerSpeed = mph * kMph;
    LoadRace(o, [](RaceManager& r) { r.raceType = RaceType::Drift; });
    ASSERT_TRUE(RunUntil([this] { return race().raceStarted; }, 20.0f));
    // The car is up to speed before the first slide.
    RunSeconds(3.0f);
    drift = playerStats()->GetComponent<DriftPointController>();
    ASSERT_NE(drift, nullptr);
  }

  // Frames of `seconds` with the slide flag set as given.
  void Drive(float seconds, bool sliding) {
    const int frames = static_cast<int>(std::lround(seconds / 0.02f));
    for (int i = 0; i < frames; ++i) {
      drift->drifting = sliding;
      engine::FrameLoop::Frame(0.02f);
    }
  }

  void HitAt(float relativeSpeed) {
    engine::Collision hit;
    hit.relativeVelocity = {relativeSpeed, 0.0f, 0.0f};
    drift->OnCollisionEnter(hit);
  }

  DriftPointController* drift = nullptr;
  std::vector<std::string> driftTexts;
};

TEST_F(DriftScoringTest, DriftsBankAfterTheCoolDownWithTheirMultiplier) {
  const struct Case {
    const char* name;
    float mph;
    float driftSeconds;
    int multiplierAtEnd;  // while the drift is still in progress
    float banked;
    std::vector<std::string> texts;
  } cases[] = {
      {"4 s at 40 mph", 40.0f, 4.0f, 1, 2000.0f, {"+ 2,000 green"}},
      {"12 s: x2 after 5 s, x3 after 10 s", 40.0f, 12.0f, 3, 18000.0f, {"+ 18,000 green"}},
      {"8 mph is below the minimum", 8.0f, 4.0f, 1, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    RestartTest();
    StartDriftRace(c.mph);
    Drive(c.driftSeconds, true);
    EXPECT_EQ(drift->driftMultiplier, c.multiplierAtEnd);
    Drive(2.9f, false);
    EXPECT_EQ(drift->totalDriftPoints, 0.0f) << "banked before the cool-down ended";
    Drive(0.2f, false);
    EXPECT_EQ(drift->totalDriftPoints, c.banked);
    EXPECT_EQ(drift->driftMultiplier, 1);
    EXPECT_EQ(drift->currentDriftPoints, 0.0f);
    EXPECT_EQ(driftTexts, c.texts);
    if (c.banked > 0.0f) {
      EXPECT_FLOAT_EQ(drift->bestDrift, c.banked);
      EXPECT_NEAR(drift->longestDrift, c.driftSeconds, 0.03f);
    }
  }
}

TEST_F(DriftScoringTest, AHardHitFailsTheDriftAndTheNextSecondsHitsAreIgnored) {
  StartDriftRace(40.0f);
  Drive(2.0f, true);
  HitAt(4.9f);  // too soft, but it still closes the gate for a second
  Drive(0.5f, true);
  HitAt(6.0f);  // ignored: within the second
  EXPECT_TRUE(driftTexts.empty());
  Drive(0.6f, true);
  HitAt(6.0f);
  EXPECT_EQ(driftTexts, std::vector<std::string>{"Drift Failed! red"});
  EXPECT_EQ(drift->currentDriftPoints, 0.0f);
  Drive(0.5f, true);
  HitAt(6.0f);  // within the second after the failing hit: the new drift lives
  Drive(3.2f, false);
  EXPECT_EQ(drift->totalDriftPoints, 250.0f);
}

TEST_F(DriftScoringTest, TheBestDriftComparesBankedValues) {
  StartDriftRace(40.0f);
  Drive(4.0f, true);  // 2,000
  Drive(3.2f, false);
  Drive(6.0f, true);  // 3,000 x 2
  Drive(3.2f, false);
  Drive(5.0f, true);  // 2,500: beats neither
  Drive(3.2f, false);
  EXPECT_FLOAT_EQ(drift->bestDrift, 6000.0f);
  EXPECT_EQ(drift->totalDriftPoints, 2000.0f + 6000.0f + 2500.0f);
}

// The finish banks a drift in progress once, before the position is taken,
// and the medal comes from the points with it.
TEST_F(DriftScoringTest, TheFinishBanksTheDriftInProgressBeforeTheMedalIsGiven) {
  const struct Case {
    float bankedBefore;
    bool slideToTheLine;  // the last 40 m before the line
    int rank;
  } cases[] = {{9999.0f, false, 2}, {10000.0f, false, 1}, {9500.0f, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bankedBefore);
    TearDown();
    RestartTest();
    StartDriftRace(40.0f, 1);
    drift->totalDriftPoints = c.bankedBefore;
    Statistics* p = playerStats();
    const engine::Vector3 line = LoopPoint(kFinishDistance);
    while (!p->finishedRace && engine::Time::time < 200.0) {
      const bool nearLine = p->lapTimeCounter > 20.0f &&
                            engine::Vec3::Distance(p->transform()->position(), line) < 40.0f;
      Drive(0.02f, c.slideToTheLine && nearLine);
    }
    ASSERT_TRUE(p->finishedRace);
    EXPECT_EQ(p->rank, c.rank) << drift->totalDriftPoints;
    EXPECT_EQ(driftTexts.size(), c.slideToTheLine ? 1u : 0u);
    if (c.slideToTheLine) {
      EXPECT_GT(drift->totalDriftPoints, 10000.0f);
    }
    const float total = drift->totalDriftPoints;
    Drive(5.0f, true);  // after the line nothing more scores
    EXPECT_EQ(drift->totalDriftPoints, total);
    EXPECT_EQ(driftTexts.size(), c.slideToTheLine ? 1u : 0u);
  }
}

}  // namespace
