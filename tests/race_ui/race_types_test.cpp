// The race screen through whole races on the shipped oval, one scenario per
// race type, read as a player reads it: the countdown, the place and lap
// lines, the messages, the standings, wrong way, the fail panel and the
// results.
#include <algorithm>

#include "engine/input/input_simulator.h"
#include "race/core/race_vehicle.h"
#include "race_screen_fixture.h"

namespace {

// Compares whole strings, so "Lap 2/2" is not found inside a longer line. An empty history gives
// false.
bool Contains(const std::vector<std::string>& seen, const std::string& text) {
  return std::find(seen.begin(), seen.end(), text) != seen.end();
}
// rfind with a start position of 0 can match at the front of the string and nowhere else, which
// makes it a prefix test.
bool AnyStartsWith(const std::vector<std::string>& seen, const std::string& prefix) {
  return std::any_of(seen.begin(), seen.end(),
                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}
bool AnyEndsWith(const std::vector<std::string>& seen, const std::string& suffix) {
  return std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
    // The length test must come first: for a string shorter than the suffix the unsigned
    // subtraction would wrap round, and compare would throw on a position past the end.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
  });
}

}  // namespace

TEST_F(RaceScreenTest, CircuitFromTheGridToTheResults) {
  engine::InputSimulator::SetTouchSupported(true);  // a phone: the driving controls show
  // Three opponents and two laps, hence the "/4" and "Lap 1/2" expected below. The last flag is
  // true in the races that have to be driven to a result, and false where the player's car is left
  // standing or steered by the test.
  Load({0, "Circuit", 3, 2, true});
  // Held by reference and taken before the first frame: the lists go on filling while the race
  // runs, and the blank text before the "3" has to be in them.
  const auto& countdown = Record("Countdown");
  const auto& info = Record("RaceInfo");
  const auto& lap = Record("Lap");
  const auto& rank = Record("Rank");
  // The grid shows first, with the race panel hidden.
  Frames(2);
  EXPECT_TRUE(Shown("Starting Grid Panel"));
  EXPECT_FALSE(Shown("Race Panel"));

  // The watcher sets a flag anew each time it sees its digit, so what counts in the end is the
  // last look at the lamps while that digit was up.
  bool redLitAt3 = false, yellowLitAt2 = false, greenLitAt1 = false;
  watchers.push_back([&] {
    RaceUI* u = ui();
    // The race UI may not exist yet when the watcher runs.
    if (!u) return;
    // A lamp counts as lit when it is itself visible and its first child is switched on. The
    // empty-reference test has to stay in front, and a lamp needs at least one child for front()
    // to be valid.
    auto lit = [](const engine::Ref<engine::GameObject>& lamp) {
      return lamp && lamp->activeInHierarchy() &&
             lamp->transform()->children().front()->gameObject()->activeSelf();
    };
    const std::string now = Find("Countdown");
    // The lamps add up as the digits fall: red without yellow at 3, yellow without green at 2, and
    // at 1 green with red still burning.
    if (now == "3") redLitAt3 = lit(u->racingUI.redLight) && !lit(u->racingUI.yellowLight);
    if (now == "2") yellowLitAt2 = lit(u->racingUI.yellowLight) && !lit(u->racingUI.greenLight);
    if (now == "1") greenLitAt1 = lit(u->racingUI.greenLight) && lit(u->racingUI.redLight);
  });
  ASSERT_TRUE(RunUntil([&] { return race()->raceStarted; }, 20.0f));
  EXPECT_TRUE(Shown("Race Panel"));
  EXPECT_FALSE(Shown("Starting Grid Panel"));
  EXPECT_TRUE(Shown("Driving Controls")) << "the controls' canvas comes with the race";
  // Long enough for the start word to come and go, so that the closing blank is in the countdown's
  // history.
  Frames(150);
  // The whole sequence is compared, so a skipped digit, one out of order or a text that stays up
  // after the start fails.
  const std::vector<std::string> expected{"", "3", "2", "1", "冲!", ""};
  EXPECT_EQ(countdown, expected);
  EXPECT_TRUE(redLitAt3);
  EXPECT_TRUE(yellowLitAt2);
  EXPECT_TRUE(greenLitAt1);
  EXPECT_FALSE(ui()->racingUI.redLight->activeSelf()) << "the lamps go with the countdown";

  // Place and lap lines, the standings with the player's row in its colour.
  EXPECT_TRUE(AnyStartsWith(rank, "Pos ")) << rank.back();
  EXPECT_TRUE(AnyEndsWith(rank, "/4"));
  EXPECT_EQ(Find("Lap"), "Lap 1/2");
  EXPECT_EQ(Find("BestLapTime"), "Best --:--:--");
  EXPECT_EQ(Find("PreviousLapTime"), "Last --:--:--");
  EXPECT_EQ(Find("CurrentLapTime").rfind("Current ", 0), 0u);
  // This soon after the start the second field is still below ten, so its first digit is pinned as
  // well.
  EXPECT_EQ(Find("TotalTime").rfind("Total 00:0", 0), 0u);
  // The player can stand in any of the rows, so the rows are counted and the player's is
  // recognised by its name. Its position text must then agree with the rank the race itself holds.
  int shownRows = 0, playerRows = 0;
  for (const RacerInfoUI& row : ui()->racingUI.inRaceStandings) {
    if (!row.container()->activeSelf()) continue;
    ++shownRows;
    if (row.name->text == "你") {
      ++playerRows;
      EXPECT_EQ(row.name->color, ui()->racingUI.playerColor);
      EXPECT_EQ(row.position->text, std::to_string(player()->rank));
    }
  }
  EXPECT_EQ(shownRows, 4);
  EXPECT_EQ(playerRows, 1);

  // The last lap is announced; the finish word; then the results.
  ASSERT_TRUE(RunUntilState(RaceState::Complete, 400.0f));
  // The message may have left the screen by the finish, so it is looked up in the recorded history
  // and not in the current text.
  EXPECT_TRUE(Contains(info, "最后一圈"));
  EXPECT_TRUE(Contains(lap, "Lap 2/2"));
  EXPECT_EQ(Find("FinishedText"), "比赛完成");
  EXPECT_TRUE(Shown("Race Complete Panel"));
  EXPECT_FALSE(Shown("Race Panel"));
  Frames(2);
  // The place is kept now and used again once the others have finished: later finishers must not
  // move the player's row.
  const int place = player()->rank;
  EXPECT_EQ(Find("PlayerRank"), std::to_string(place));
  // With four racers the place runs from 1 to 4, so the special endings of 11 to 13 do not come
  // up.
  EXPECT_EQ(Find("PlayerRankPostfix"), place == 1   ? "st"
                                       : place == 2 ? "nd"
                                       : place == 3 ? "rd"
                                                    : "th");
  // Every racer is listed in order; one still driving reads "Running...".
  for (int k = 0; k < 4; ++k) {
    const RacerInfoUI& row = ui()->raceResults[static_cast<size_t>(k)];
    EXPECT_EQ(row.position->text, std::to_string(k + 1));
    EXPECT_FALSE(row.name->text.empty());
    const std::string& total = row.totalTime->text;
    // A finished time has eight characters, the same shape as the "--:--:--" shown for a lap not
    // yet driven.
    EXPECT_TRUE(total == "Running..." || total.size() == 8) << total;
  }
  // Index 4 is the fifth row, one past the four racers. The panel must therefore have at least
  // five rows.
  EXPECT_FALSE(ui()->raceResults[4].container()->activeSelf())
      << "rows past the racers stay hidden";
  // The results go on updating after the player's own finish: the wait ends when the last
  // "Running..." has turned into a time.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (int k = 0; k < 4; ++k)
          if (ui()->raceResults[static_cast<size_t>(k)].totalTime->text == "Running...")
            return false;
        return true;
      },
      200.0f));
  EXPECT_EQ(ui()->raceResults[static_cast<size_t>(place - 1)].name->text, "你");
  EXPECT_EQ(ui()->raceResults[static_cast<size_t>(place - 1)].totalTime->text,
            player()->totalRaceTime);
}

TEST_F(RaceScreenTest, ALoneWinnersRewardCountsUpToTheCurrencyItWasPaid) {
  Load({0, "Circuit", 0, 1, true});
  // The reward is measured as a difference, so the test does not depend on the balance the player
  // starts with.
  const int before = PlayerData::currency;
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  // A lone racer has no standings.
  for (const RacerInfoUI& row : ui()->racingUI.inRaceStandings)
    EXPECT_FALSE(row.container()->activeSelf());
  EXPECT_EQ(Find("Rank"), "Pos 1/1");
  ASSERT_TRUE(RunUntilState(RaceState::Complete, 300.0f));
  Frames(2);
  const int paid = PlayerData::currency - before;
  // Stops here if nothing was paid, as the count-up below would have no steps to show.
  ASSERT_GT(paid, 0);
  EXPECT_EQ(Find("PlayerRank"), "1");
  EXPECT_EQ(Find("PlayerRankPostfix"), "st");
  // The count-up runs in real time, a step of paid / 50 every 0.1 s.
  std::vector<std::string>& shown = Record("RewardCurrency");
  // Fifty steps of 0.1 s take about 5 s, well within the limit. Recording began after the panel
  // opened, so the check asks for more than 20 values, not the full fifty: enough to tell a
  // count-up from a jump to the total.
  ASSERT_TRUE(RunUntil([&] { return Find("RewardCurrency") == std::to_string(paid); }, 10.0f));
  EXPECT_GT(shown.size(), 20u);
  // The balance in memory and the stored one must agree, which shows that the payment was saved.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency"), PlayerData::currency);
}

TEST_F(RaceScreenTest, EliminationCountsDownAndAStandingPlayerIsEliminated) {
  Load({0, "Elimination", 3, 3, false});
  const auto& info = Record("RaceInfo");
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  Frames(10);
  const std::string clock = Find("CurrentLapTime");
  EXPECT_EQ(clock.rfind("时间: 00:", 0), 0u) << clock;
  Frames(50);
  // Comparing the texts works because the fields are padded to a fixed width: "00:29" sorts before
  // "00:30" just as it comes later on a falling clock.
  EXPECT_LT(Find("CurrentLapTime"), clock) << "the time left shrinks";
  ASSERT_TRUE(RunUntilState(RaceState::KnockedOut, 60.0f));
  Frames(2);
  EXPECT_TRUE(Shown("Fail Panel"));
  EXPECT_FALSE(Shown("Race Panel"));
  EXPECT_EQ(Find("FailTitle"), "ELIMINATED");
  EXPECT_EQ(Find("FailReason"), "You were eliminated from the race.");
  // The message names the player, and it is sought in the history because the fail panel has
  // replaced the race panel by now.
  EXPECT_TRUE(Contains(info, "你 eliminated."));
}

TEST_F(RaceScreenTest, CheckpointsCountTheirClockAndAStandingPlayerTimesOut) {
  Load({0, "Checkpoints", 2, 2, false});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  Frames(5);
  const size_t cps = player()->checkpoints.size();
  ASSERT_GT(cps, 0u);
  // The target is the checkpoints of one lap times the two laps asked for: with 5 on the track the
  // line would read "CP 0/10".
  EXPECT_EQ(Find("Lap"), "CP 0/" + std::to_string(cps * 2));
  EXPECT_EQ(Find("CurrentLapTime").rfind("时间: ", 0), 0u);
  EXPECT_EQ(Find("TotalTime"), "");
  EXPECT_EQ(Find("PreviousLapTime"), "");
  // Running out of time ends in the same state as an elimination, so the title and reason are what
  // tell the two apart.
  ASSERT_TRUE(RunUntilState(RaceState::KnockedOut, 60.0f));
  Frames(2);
  EXPECT_EQ(Find("FailTitle"), "TIMED OUT");
  EXPECT_EQ(Find("FailReason"), "You ran out of time.");
}

TEST_F(RaceScreenTest, LapKnockoutAnnouncesWhoIsOut) {
  Load({0, "LapKnockout", 3, 3, true});
  const auto& info = Record("RaceInfo");
  const auto& rank = Record("Rank");
  // Which racer drops out depends on how the race goes, so the wait matches the end of the message
  // and leaves the name open.
  ASSERT_TRUE(RunUntil([&] { return AnyEndsWith(info, " knocked out."); }, 200.0f));
  Frames(2);
  // Both totals have to be in the history: "/4" from before the knockout and "/3" from the refresh
  // after it.
  EXPECT_TRUE(AnyEndsWith(rank, "/4"));
  EXPECT_TRUE(AnyEndsWith(rank, "/3")) << "one racer fewer in the race";
}

TEST_F(RaceScreenTest, SpeedTrapStandingsCarryEachRacersTotal) {
  Load({0, "SpeedTrap", 3, 1, true});
  const auto& info = Record("RaceInfo");
  ASSERT_TRUE(RunUntil([&] { return AnyEndsWith(info, " mph"); }, 200.0f)) << "a trap's message";
  Frames(30);
  int withTotals = 0;
  for (const RacerInfoUI& row : ui()->racingUI.inRaceStandings) {
    if (!row.container()->activeSelf()) continue;
    const std::string& name = row.name->text;
    EXPECT_NE(name.find(" ["), std::string::npos) << name;
    // A row reads like "Name [87 mph]", and its last five characters are " mph]". The substr needs
    // a name of at least five characters, or the start position wraps and it throws.
    EXPECT_EQ(name.substr(name.size() - 5), " mph]") << name;
    // Racers who have not passed a trap yet read "[0 mph]". One total above zero is enough to show
    // that the trap's speed reaches the standings.
    if (name.find(" [0 mph]") == std::string::npos) ++withTotals;
  }
  EXPECT_GT(withTotals, 0);
}

TEST_F(RaceScreenTest, DriftRaceShowsItsOwnPanels) {
  Load({0, "Drift", 1, 1, true});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  Frames(5);
  EXPECT_TRUE(ui()->driftUI.driftPanel->activeSelf());
  // activeSelf reads a panel's own switch, not whether it can be seen. It shows which of the two
  // results panels is set up for the finish while the race is still running.
  EXPECT_FALSE(ui()->raceResultsPanel->activeSelf());
  EXPECT_TRUE(ui()->driftResultsPanel->activeSelf());
  EXPECT_EQ(Find("GoldPoints"), "10,000");
  EXPECT_EQ(Find("SilverPoints"), "5,000");
  EXPECT_EQ(Find("BronzePoints"), "1,000");
  // The place line stays blank although the race was loaded with an opponent.
  EXPECT_EQ(Find("Rank"), "");
  EXPECT_EQ(Find("CurrentLapTime").rfind("Time ", 0), 0u);
}

TEST_F(RaceScreenTest, AUTurnShowsWrongWay) {
  Load({0, "Circuit", 0, 2, false});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  Frames(20);
  EXPECT_EQ(Find("WrongWayText"), "");
  EXPECT_FALSE(ui()->racingUI.wrongwayImage->enabled());
  // Turned round on the road, the player drives off the wrong way.
  engine::GameObject* car = race()->GetSpawnedPlayer();
  // Multiplying on the right turns the car about its own up axis, so it faces back along the road
  // and keeps the tilt the road gave it.
  const engine::Quaternion back =
      car->transform()->rotation() * engine::Quat::Euler(0.0f, 180.0f, 0.0f);
  car->GetComponent<RaceVehicle>()->Teleport(car->transform()->position() + engine::Vec3::up * 0.2f,
                                             back);
  // The axis stays held from frame to frame until it is cleared, so the car keeps driving while
  // the wait runs.
  engine::InputSimulator::SetAxis("Vertical", 1.0f);
  ASSERT_TRUE(RunUntil([&] { return Find("WrongWayText") == "Wrong Way!"; }, 20.0f));
  EXPECT_TRUE(ui()->racingUI.wrongwayImage->enabled());
  engine::InputSimulator::ClearAxis("Vertical");
}

TEST_F(RaceScreenTest, TimeTrialCountsLapsWithoutAnEnd) {
  Load({0, "TimeTrial", 0, 2, true});
  const auto& countdown = Record("Countdown");
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 60.0f));
  Frames(10);
  // Two laps were asked for, yet the line has no "/2". The lap is read from the player because the
  // test does not fix which one the start leaves it on.
  EXPECT_EQ(Find("Lap"), "Lap " + std::to_string(player()->lap)) << "no lap count to reach";
  EXPECT_EQ(Find("Rank"), "Pos 1/1");
  EXPECT_EQ(Find("CurrentLapTime").rfind("Current ", 0), 0u);
  EXPECT_EQ(Find("TotalTime").rfind("Total ", 0), 0u);
  EXPECT_GT(countdown.size(), 1u) << "the time trial's own start shows on the countdown";
}

TEST_F(RaceScreenTest, TimeTrialUnderTheComputerLapsOnAndShowsItsLastLap) {
  Load({0, "TimeTrial", 0, 3, true});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 60.0f));
  EXPECT_EQ(Find("PreviousLapTime"), "Last --:--:--");
  ASSERT_TRUE(RunUntil([&] { return player()->lap >= 2; }, 120.0f)) << Find("Lap");
  Frames(2);
  EXPECT_EQ(Find("Lap"), "Lap 2");
  // The line is compared with the player's own text for the lap. The check after it rules out that
  // both sides agree merely by being blank.
  EXPECT_EQ(Find("PreviousLapTime"), "Last " + player()->prevLapTime);
  EXPECT_NE(player()->prevLapTime, "");
}
