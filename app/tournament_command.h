#pragma once
// `racer tournament`: plays one whole tournament without a window, from the
// store's currency. It enters the tournament as the selection panel does
// (the fee checked and charged), decides the computer matches by coin as the
// bracket screen does, and races each of the player's matches in "CarRace"
// (one Hard opponent, two laps, Circuit) with the player's car driven by the
// computer. It prints every match, the outcome, the fee and the prize, and
// the currency before and after.
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/race_results.h"
#include "app/temporary_store.h"

struct TournamentCommandOptions {
  int index = 1;  // 1-based, in card order
  long long seed = 1;
  bool json = false;
  bool verbose = false;
  std::string dataDir;          // empty: a temporary store
  std::optional<int> currency;  // balance to start from (temporary store only)
};

CommandLine::Grammar TournamentCommandGrammar();
// False with `error` set on a bad combination.
bool ReadTournamentCommandOptions(const CommandLine& line, TournamentCommandOptions& options,
                                  std::string& error);

// One match as it was decided.
struct TournamentMatchRecord {
  std::string stage;  // "quarter-final", "semi-final", "final"
  int number = 1;     // 1-based within the stage
  std::string racer1, racer2;
  int playerSlot = 0;  // 1 or 2 when the player raced it, else 0
  std::string winner;
  bool raced = false;  // decided by a race (else by coin)
  RaceResults race;    // the race, when raced
};

struct TournamentRunReport {
  int index = 0;
  std::string title;
  int entryFeeCoins = 0, winPrizeCoins = 0;
  int currencyBefore = 0, currencyAfter = 0;
  bool started = false;
  std::string refused;                         // why it did not start
  std::vector<TournamentMatchRecord> matches;  // in the order decided
  std::string outcome;  // "won", "lost the final", "lost in the semi-final", ...
  int prizePaid = 0;
  std::string error;  // a race that did not finish
  double simulatedSeconds = 0.0, wallSeconds = 0.0;
};

std::string FormatTournamentReport(const TournamentRunReport& report);
std::string FormatTournamentReportJson(const TournamentRunReport& report);

class Tournament;

// One tournament played step by step, as the game plays it: Open() stands in
// for the menu (the store, the tournament manager), Enter() for the
// selection panel's start button, PlayNextMatch() for the bracket screen and
// the race of the player's match, RaceAgain() for the race screen's Restart
// after a finish, Finish() for the tournament-complete panel's payment.
// Every step records into `report`. The scenes and links it made are torn
// down when it goes.
class TournamentRun {
 public:
  explicit TournamentRun(TournamentCommandOptions options);
  ~TournamentRun();
  TournamentRun(const TournamentRun&) = delete;
  TournamentRun& operator=(const TournamentRun&) = delete;

  // 0, or the exit code with `report.error` set.
  int Open();
  // Charges the fee and starts; false (report.refused set) when refused.
  bool Enter();
  // Decides the computer matches up to the player's next one and races it.
  // False when the bracket is over for the player, or a race did not end
  // (report.error set).
  bool PlayNextMatch();
  // Loads "CarRace" again and races the player's last match once more, as
  // a Restart does; the results of that race. False when it did not end.
  bool RaceAgain(RaceResults& race);
  // The outcome, the won final's prize, the balance after.
  void Finish();

  Tournament* tournament() const;
  TournamentRunReport report;

 private:
  bool RaceCurrentMatch(TournamentMatchRecord& record);
  TournamentCommandOptions options_;
  std::string vehicleName_;
  TemporaryStore temp_;
  TournamentMatchRecord* lastRaced_ = nullptr;
};

// Plays the tournament and fills `report`. Returns the exit code: 0 when the
// tournament was played to its end (won or lost), 1 when its start was
// refused or a race did not finish, 2 for an option the content refuses.
int PlayTournament(const TournamentCommandOptions& options, TournamentRunReport& report);
// PlayTournament, then the report on stdout (errors of options on stderr).
int RunTournamentCommand(const TournamentCommandOptions& options);
