#pragma once
// A bracket filled by hand: eight named entries ("P" the player, "A".."G"
// the computer), the player in quarter-final 0 at the chosen slot, an empty
// memory store and a fixed seed. No manager: nothing refills it at start.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/player_data.h"
#include "tests/support/engine_test.h"
#include "tournament/bracket/tournament.h"

class BracketTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    engine::Random::InitState(11);
    ClearEvents();
    Fill(/*playerFirst=*/false);
  }
  void TearDown() override { ClearEvents(); }
  static void ClearEvents() {
    TournamentRace::onRaceStarted.Clear();
    TournamentRace::onRaceEnded.Clear();
    Tournament::onTournamentStart.Clear();
    Tournament::onTournamentEnd.Clear();
  }
  void Fill(bool playerFirst) {
    const char* names = "ABCDEFG";
    int next = 0;
    for (size_t j = 0; j < 4; ++j) {
      auto& m = *t.quarterFinal[j];
      for (TournamentRacerPtr* slot : {&m.racer1, &m.racer2}) {
        *slot = std::make_shared<TournamentRacer>();
        const bool player = j == 0 && (slot == &m.racer1) == playerFirst;
        (*slot)->isPlayer = player;
        (*slot)->name = player ? "P" : std::string(1, names[next++]);
      }
    }
    t.entryFeeCoins = 100;
    t.winPrizeCoins = 1000;
  }
  // Name of the match currentRace points at: "QF0".."QF3", "SF0", "SF1", "F".
  std::string CurrentName() const {
    for (size_t i = 0; i < 4; ++i)
      if (t.currentRace == t.quarterFinal[i]) return "QF" + std::to_string(i);
    for (size_t i = 0; i < 2; ++i)
      if (t.currentRace == t.semiFinal[i]) return "SF" + std::to_string(i);
    if (t.currentRace && t.currentRace == t.final) return "F";
    return t.currentRace ? "?" : "none";
  }

  Tournament t;
  engine::LogCapture log;
};
