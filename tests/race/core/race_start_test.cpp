// From scene start to the green light: rules, spawning, names, difficulty,
// the countdown and pausing.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/analytics.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "tests/race/core/race_fixture.h"
#include "tests/race/core/route_mover.h"

namespace {

using RaceStartTest = RaceFixture;

// Runs the draw of the starting rank under 24 seeds and gathers the results in a set. One seed
// could miss a bad draw, while the set shows the whole range that came up.
TEST_F(RaceStartTest, MoreRacersThanStartingPositionsFillTheGridAndThePlayerNeverStartsLast) {
  std::set<int> starts;
  // Each pass builds a race of its own: RestartTest, then the seed, then LoadRace. The seed has to
  // be set before LoadRace because the player's starting rank is drawn while the race is being set
  // up.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    RestartTest();
    engine::Random::InitState(seed);
    LoopTrackOptions three;
    three.gridSlots = 3;
    LoadRace(three, [](RaceManager& r) { r.totalRacers = 6; });
    // Six racers were asked for and the grid has three slots, so the count is cut to 3 and the
    // field still fills every slot.
    EXPECT_EQ(race().totalRacers, 3);
    EXPECT_EQ(racers().size(), 3u);
    starts.insert(race().playerStartRank);
    // The player stands on the slot of its starting position.
    const engine::Vector3 slot =
        gridSlots_[static_cast<size_t>(race().playerStartRank - 1)]->transform()->position();
    // Ranks count from 1 and gridSlots_ from 0, so a player of rank 2 is compared with
    // gridSlots_[1].
    EXPECT_LT(engine::Vec3::Distance(playerStats()->transform()->position(), slot), 1e-3f);
    // Ends this pass by hand so that the next one can build a new scene. GoogleTest calls TearDown
    // once more after the test body, so the fixture's TearDown has to bear a second call.
    TearDown();
  }
  // Equality checks two things: rank 3, the last of three, was never drawn, and both 1 and 2 did
  // come up.
  EXPECT_EQ(starts, (std::set<int>{1, 2}));
}

TEST_F(RaceStartTest, SelectedStartPositionIsClampedToTheGrid) {
  LoadRace([](RaceManager& r) {
    r.playerSpawnPosition = PlayerSpawnPosition::Selected;
    r.playerStartRank = 9;
    r.totalLaps = 5000;
  });
  // The default track has four slots, so the requested rank 9 becomes 4; likewise 5000 laps are
  // held to 1000.
  EXPECT_EQ(race().playerStartRank, 4);
  EXPECT_EQ(race().totalLaps, 1000);
}

TEST_F(RaceStartTest, LapKnockoutLapsComeFromTheRequestedRacers) {
  LoopTrackOptions three;
  three.gridSlots = 3;
  LoadRace(three, [](RaceManager& r) {
    r.raceType = RaceType::LapKnockout;
    r.totalRacers = 5;
  });
  // One racer goes out per lap, so five requested racers give 5 - 1 = 4 laps. Only three fit on
  // the grid; laps worked out after that cut would be 2.
  EXPECT_EQ(race().totalLaps, 4);
  EXPECT_EQ(race().totalRacers, 3);
}

// One row of the rule table: type, timeLimit and requestedRacers go into the manager before it is
// created, racers and timer are what it must have settled on afterwards.
struct RuleCase {
  RaceType type;
  bool timeLimit;
  int requestedRacers;
  int racers;
  TimerType timer;
};

TEST_F(RaceStartTest, RaceTypeRules) {
  // The knock-out types need someone to beat, so a request for 1 racer is raised to 2; time trial
  // and drift are driven alone, so 4 becomes 1. Drift appears twice because its timer direction
  // depends on timeLimit.
  const RuleCase cases[] = {
      {RaceType::Circuit, false, 4, 4, TimerType::CountUp},
      {RaceType::LapKnockout, false, 1, 2, TimerType::CountUp},
      {RaceType::TimeTrial, false, 4, 1, TimerType::CountUp},
      {RaceType::SpeedTrap, false, 4, 4, TimerType::CountUp},
      {RaceType::Checkpoints, false, 4, 4, TimerType::CountDown},
      {RaceType::Elimination, false, 1, 2, TimerType::CountDown},
      {RaceType::Drift, false, 4, 1, TimerType::CountUp},
      {RaceType::Drift, true, 4, 1, TimerType::CountDown},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(RaceTypeName(c.type)) + (c.timeLimit ? " timed" : ""));
    RestartTest();
    int deferred = 0;
    // Subscribed between RestartTest and LoadRace, since the event is raised during loading and a
    // later subscriber would miss it.
    RaceEvents::musicDeferredToRaceStart.Subscribe(nullptr, [&] { ++deferred; });
    LoadRace([&](RaceManager& r) {
      r.raceType = c.type;
      r.timeLimit = c.timeLimit;
      r.totalRacers = c.requestedRacers;
      // Asked for in every case, so the check below can see time trial and drift turn it off. For
      // the other types it also keeps the race waiting on the grid, with the clocks still at their
      // starting values.
      r.showStartingGrid = true;
    });
    EXPECT_EQ(race().totalRacers, c.racers);
    EXPECT_EQ(race().timerType, c.timer);
    EXPECT_EQ(static_cast<int>(racers().size()), c.racers);
    const bool noGrid = c.type == RaceType::TimeTrial || c.type == RaceType::Drift;
    EXPECT_EQ(race().showStartingGrid, !noGrid);
    EXPECT_EQ(race().enableReplay, c.type != RaceType::TimeTrial);
    EXPECT_EQ(deferred, c.type == RaceType::TimeTrial ? 1 : 0);
    if (c.type == RaceType::Elimination) {
      EXPECT_FLOAT_EQ(race().eliminationCounter, race().eliminationTime);
    }
    RunSeconds(0.1f);  // the racers' own start
    Statistics* p = playerStats();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lap, 1);
    EXPECT_EQ(p->infiniteLaps, c.type == RaceType::TimeTrial);
    // The starting value of the lap clock: count-down types begin at their own limit, count-up
    // types at zero. Only a drift row sets timeLimit, so the third branch can use the drift limit.
    const float clock = c.type == RaceType::Checkpoints   ? race().initialCheckpointTime
                        : c.type == RaceType::Elimination ? race().eliminationTime
                        : c.timeLimit                     ? race().driftTimeLimit
                                                          : 0.0f;
    EXPECT_FLOAT_EQ(p->lapTimeCounter, clock);
    TearDown();
  }
}

TEST_F(RaceStartTest, OpponentsGetDistinctNamesTheDifficultyAndTheirCloneSuffixRemoved) {
  LoadRace([](RaceManager& r) { r.aiDifficulty = AiDifficulty::Hard; });
  std::set<std::string> names;
  for (Statistics* s : racers()) {
    EXPECT_EQ(s->gameObject()->name().find("(Clone)"), std::string::npos);
    if (s->IsPlayer()) {
      EXPECT_EQ(s->racerDetails.racerName, "你");
      continue;
    }
    EXPECT_FALSE(s->racerDetails.racerName.empty());
    // The set swallows duplicates, so the size of 3 checked after the loop means that no two
    // opponents share a name.
    names.insert(s->racerDetails.racerName);
    const TestDriver* driver = s->GetComponent<TestDriver>();
    EXPECT_EQ(driver->difficulty, AiDifficulty::Hard);
    EXPECT_EQ(driver->difficultyCalls, 1);
  }
  EXPECT_EQ(names.size(), 3u);
  // The list came from the RacerNames resource, less the three drawn.
  EXPECT_GE(race().opponentNamesList.size(), 27u);
  // A drawn name is taken off the list, which is what keeps a later opponent from getting it
  // again.
  for (const std::string& left : race().opponentNamesList) EXPECT_EQ(names.count(left), 0u);
}

TEST_F(RaceStartTest, WithoutNamesOpponentsAreNamedByTheirStartingPosition) {
  LoadRace([](RaceManager& r) {
    r.opponentNames = "NoSuchNames";
    // The player's rank is fixed at 2 so that the fallback names can be foretold: the opponents
    // stand on 1, 3 and 4, and the numbering skips the player's place.
    r.playerSpawnPosition = PlayerSpawnPosition::Selected;
    r.playerStartRank = 2;
  });
  EXPECT_TRUE(log.Contains("Names not found! Please add a .txt file named 'RacerNames'"));
  // Logged once for the whole field, although three opponents go without a listed name.
  EXPECT_EQ(log.Count("Not enough opponent names"), 1);
  std::set<std::string> names;
  for (Statistics* s : racers())
    if (!s->IsPlayer()) names.insert(s->racerDetails.racerName);
  EXPECT_EQ(names, (std::set<std::string>{"Racer 1", "Racer 3", "Racer 4"}));
}

TEST_F(RaceStartTest, FewerTemplatesThanOpponentsAreReused) {
  LoopTrackOptions one;
  one.opponentSpeeds = {20.0f};
  // Order cannot be kept with one template for three opponents, so the set-up allows duplicates
  // and falls back to Randomized.
  LoadRace(one, [](RaceManager& r) { r.aiSpawnType = AISpawnType::Order; });
  EXPECT_TRUE(race().allowDuplicateRacers);
  EXPECT_EQ(race().aiSpawnType, AISpawnType::Randomized);
  EXPECT_EQ(racers().size(), 4u);
  EXPECT_EQ(race().opponentCars.size(), 1u);  // duplicates leave the list whole
}

TEST_F(RaceStartTest, OrderedOpponentsTakeTheTemplatesInTurn) {
  LoadRace([](RaceManager& r) {
    r.aiSpawnType = AISpawnType::Order;
    r.playerSpawnPosition = PlayerSpawnPosition::Selected;
    r.playerStartRank = 1;
  });
  std::vector<std::string> vehicles;
  for (Statistics* s : racers()) vehicles.push_back(s->racerDetails.vehicleName);
  EXPECT_EQ(vehicles, (std::vector<std::string>{"Player Car", "Opponent Car 1", "Opponent Car 2",
                                                "Opponent Car 3"}));
  // Without duplicates each template leaves the list as it is used; three templates for three
  // opponents leave none.
  EXPECT_TRUE(race().opponentCars.empty());
}

TEST_F(RaceStartTest, NoPlayerVehicleSpawnsNothing) {
  LoopTrackOptions noList;
  noList.withGameController = false;  // nothing to take the player's vehicle from
  LoadRace(noList);
  EXPECT_TRUE(log.Contains("Please add a player vehicle!"));
  EXPECT_TRUE(racers().empty());
  // Longer than the 16 s in which the countdown test sees the entire start, so a race able to
  // start would have done so by now.
  RunSeconds(20.0f);
  EXPECT_EQ(race().raceState, RaceState::StartingGrid);
  EXPECT_FALSE(engine::Analytics::CurrentMemory()->Contains("gameplay_started"));
}

TEST_F(RaceStartTest, StartEventsNumberTheStoredTrack) {
  // Stored before LoadRace because the events go out while the race loads. The index counts from 0
  // and the event names from 1, so 2 gives level_started_3.
  engine::PlayerPrefs::SetInt("TrackIndex", 2);
  LoadRace();
  const auto& sent = engine::Analytics::CurrentMemory()->events();
  // Fatal on failure, since the lines below index the first two events directly.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "gameplay_started");
  ASSERT_EQ(sent[0].params.size(), 1u);
  EXPECT_EQ(sent[0].params[0],
            (std::pair<std::string, std::string>{"gameplay_started", "started"}));
  EXPECT_EQ(sent[1].name, "level_started_3");
  EXPECT_EQ(sent[1].params[0], (std::pair<std::string, std::string>{"level_started_3", "started"}));
}

TEST_F(RaceStartTest, CountdownShowsItsNumbersWithSoundsAndCamerasThenStarts) {
  LoadRace();
  EXPECT_FALSE(race().raceStarted);
  for (Statistics* s : racers()) EXPECT_FALSE(s->GetComponent<RouteMover>()->CanControl());
  RunSeconds(16.0f);

  // The closing entry "text " has nothing after the blank: it is the display being cleared.
  EXPECT_EQ(events.Starting("text"),
            (std::vector<std::string>{"text 3", "text 2", "text 1", "text 冲!", "text "}));
  EXPECT_EQ(events.Starting("sound"),
            (std::vector<std::string>{"sound Countdown3", "sound Countdown2", "sound Countdown1",
                                      "sound StartRace"}));
  EXPECT_EQ(
      events.Starting("camera"),
      (std::vector<std::string>{"camera NextCountdown", "camera NextCountdown",
                                "camera NextCountdown", "camera NextCountdown", "camera Player"}));
  EXPECT_EQ(events.Starting("fade"), (std::vector<std::string>{"fade 3", "fade 1"}));
  EXPECT_EQ(events.Starting("music"), (std::vector<std::string>{"music 1", "music 2"}));

  // Racing from the dark middle of the first fade; the first number about
  // half a second after the delay; "冲!" cleared 1.5 s after it shows.
  EXPECT_NEAR(events.TimeOf("state Racing"), 1.5, 0.05);
  EXPECT_NEAR(events.TimeOf("text 3"), 3.5, 0.1);
  EXPECT_NEAR(events.TimeOf("text 2") - events.TimeOf("text 3"), 3.0, 0.1);
  // TimeOf compares whole entries, so "text " finds only the clearing and not the numbers before
  // it.
  EXPECT_NEAR(events.TimeOf("text ") - events.TimeOf("text 冲!"), 1.5, 0.05);
  EXPECT_TRUE(race().raceStarted);
  // Game time stands still within a frame, so the tiny tolerance means that both happen in the
  // same frame.
  EXPECT_NEAR(events.TimeOf("sound StartRace"), events.TimeOf("text 冲!"), 1e-9);
  for (Statistics* s : racers()) EXPECT_TRUE(s->GetComponent<RouteMover>()->CanControl());
}

TEST_F(RaceStartTest, SecondCountdownIsRefused) {
  LoadRace([](RaceManager& r) { r.showStartingGrid = true; });
  // With the starting grid shown, no countdown begins by itself; the camera stays on the grid
  // until StartCountdown is called.
  EXPECT_EQ(events.Starting("camera"), (std::vector<std::string>{"camera StartingGrid"}));
  race().StartCountdown(race().countdownDelay);
  race().StartCountdown(race().countdownDelay);  // a double press of start
  RunSeconds(16.0f);
  // A second countdown running beside the first would double each of these entries.
  EXPECT_EQ(events.Count("sound StartRace"), 1);
  EXPECT_EQ(events.Count("music 2"), 1);
  EXPECT_EQ(events.Count("text 3"), 1);
}

TEST_F(RaceStartTest, TimeTrialHasNoCountdown) {
  LoadRace([](RaceManager& r) { r.raceType = RaceType::TimeTrial; });
  RunSeconds(16.0f);
  EXPECT_TRUE(events.Starting("text").empty());
  // A time trial waits for a call to StartRace, so time passing alone does not start it.
  EXPECT_FALSE(race().raceStarted);
  EXPECT_TRUE(log.Contains("No time trial start point"));
}

TEST_F(RaceStartTest, PauseIsRefusedOnTheGridAndTogglesDuringTheRace) {
  LoadRace([](RaceManager& r) { r.showStartingGrid = true; });
  int interstitials = 0;
  RaceLinks::showInterstitial = [&](int placement, std::string_view label) {
    EXPECT_EQ(placement, 8);
    EXPECT_EQ(label, "Gameplay");
    ++interstitials;
  };
  race().PauseRace();
  EXPECT_EQ(race().raceState, RaceState::StartingGrid);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);

  race().StartCountdown(race().countdownDelay);
  RunSeconds(16.0f);
  ASSERT_EQ(race().raceState, RaceState::Racing);
  RunSeconds(2.0f);
  const float lapClock = playerStats()->lapTimeCounter;
  race().PauseRace();
  EXPECT_EQ(race().raceState, RaceState::Paused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
  RunSeconds(3.0f);  // the clocks hold
  EXPECT_FLOAT_EQ(playerStats()->lapTimeCounter, lapClock);
  race().PauseRace();
  EXPECT_EQ(race().raceState, RaceState::Racing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // Three calls to PauseRace, two entries: the call refused on the grid told the display nothing.
  EXPECT_EQ(events.Starting("pause"), (std::vector<std::string>{"pause 1", "pause 0"}));
  // The resume entry comes last, so the countdown text was cleared before it.
  EXPECT_EQ(events.entries.back().what, "pause 0");
  EXPECT_EQ(events.Starting("text").back(), "text ");  // the countdown text cleared on resume
  EXPECT_EQ(interstitials, 1);
}

TEST_F(RaceStartTest, RaceSetUpIsTheSameForTheSameSeed) {
  // The lambda sets no seed itself; it relies on RestartTest to bring the random generator back to
  // the same state. Racers are listed in spawn order, so a changed order fails the comparison as
  // surely as a changed name.
  auto run = [this] {
    RestartTest();
    LoadRace();
    std::vector<std::string> seen;
    for (Statistics* s : racers())
      seen.push_back(s->racerDetails.racerName + "@" + s->racerDetails.vehicleName);
    seen.push_back(std::to_string(race().playerStartRank));
    TearDown();
    return seen;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
