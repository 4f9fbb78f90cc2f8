/*
 * Plays a whole tournament from the command's options and formats what happened as text or JSON.
 * RunTournamentCommand calls PlayTournament, which drives a TournamentRun: Open readies the store
 * and the tournament manager, Enter pays the fee, PlayNextMatch repeats until it returns false,
 * and Finish settles outcome and prize. The steps share the run's report, where a set error stops
 * further matches, and the stored "Currency" value, from which the later balances are read. The
 * order matters: Enter needs the tournament that Open selected, and Finish judges the bracket as
 * the matches left it.
 */
#include "app/tournament_command.h"

#include <climits>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/race_watch.h"
#include "app/temporary_store.h"
#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/app/data_directory.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/utf8_text.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "shell/level/zenn_game_controller.h"
#include "tournament/manager/tournament_data.h"
#include "tournament/manager/tournament_entry.h"
#include "tournament/manager/tournament_links.h"
#include "tournament/manager/tournament_manager.h"

using namespace engine;

CommandLine::Grammar TournamentCommandGrammar() {
  using C = CommandLine;
  // The index is bounded here only by kMaxTournaments; how many tournaments are really offered is
  // known after loading, so Open checks it again.
  return {
      C::Integer("index", 1, kMaxTournaments),
      C::Integer("seed", std::numeric_limits<long long>::min(),
                 std::numeric_limits<long long>::max()),
      C::Text("data-dir"),
      C::Integer("currency", 0, INT_MAX),
      C::Switch("json"),
      C::Switch("headless"),
      C::Switch("verbose"),
      C::Switch("help"),
  };
}

bool ReadTournamentCommandOptions(const CommandLine& line, TournamentCommandOptions& o,
                                  std::string& error) {
  // A value option missing from the line leaves the field as the caller passed it, while the
  // switches below are overwritten either way. The narrowing casts fit because the grammar has
  // bounded the numbers.
  if (auto v = line.Integer("index")) o.index = static_cast<int>(*v);
  if (auto v = line.Integer("seed")) o.seed = *v;
  if (auto v = line.Integer("currency")) o.currency = static_cast<int>(*v);
  if (auto d = line.Value("data-dir")) o.dataDir = *d;
  o.json = line.Has("json");
  o.verbose = line.Has("verbose");
  // The player's own balance is only ever changed by playing.
  if (o.currency && !o.dataDir.empty()) {
    error = "--currency sets the balance of a temporary store; it cannot be used with --data-dir";
    return false;
  }
  return true;
}

namespace {

// The scene that stands in for the menu: it makes the tournament manager.
constexpr const char* kEntryScene = "TournamentEntry";
// Simulated seconds per headless frame, so 50 frames make one second of race time whatever the
// wall clock says.
constexpr float kFrame = 0.02f;

// Finds the match in the bracket by pointer identity and turns its 0-based place into a 1-based
// number: semiFinal[1] becomes "semi-final" 2. A match found in no round leaves the record as it
// was.
void Stage(const Tournament& t, const TournamentRacePtr& match, TournamentMatchRecord& r) {
  for (size_t i = 0; i < t.quarterFinal.size(); ++i)
    if (t.quarterFinal[i] == match) r.stage = "quarter-final", r.number = static_cast<int>(i) + 1;
  for (size_t i = 0; i < t.semiFinal.size(); ++i)
    if (t.semiFinal[i] == match) r.stage = "semi-final", r.number = static_cast<int>(i) + 1;
  if (t.final == match) r.stage = "final", r.number = 1;
}

// A slot without a racer gives an empty name, which the text report shows as "undecided" when it
// is the winner's.
std::string NameOf(const TournamentRacerPtr& r) { return r ? r->name : ""; }

// The catalogue track whose level object the race scene kept.
const content::CatalogueTrack* KeptTrack() {
  const auto& tracks = content::GameContent::Instance().catalogue().tracks;
  auto* controller = FindObjectOfType<Zenn_GameController>();
  // currentLevel is 1-based, hence the lower bound of 1 and the subtraction when indexing below.
  // The level object is then matched to the catalogue by its name, "Level " plus the track's name,
  // so both sides must keep that form.
  if (!controller || controller->currentLevel < 1 ||
      controller->currentLevel > static_cast<int>(controller->championshipModeTracks.size()))
    return nullptr;
  const GameObject* level =
      controller->championshipModeTracks[static_cast<size_t>(controller->currentLevel - 1)]
          .LevelObject.Get();
  if (!level) return nullptr;
  for (const auto& track : tracks)
    if (level->name() == "Level " + track.entry.name) return &track;
  return nullptr;
}

// The tournament's race keys, as the bracket screen writes them before it
// loads "CarRace" (the menu's Play wrote the difficulty).
void WriteMatchSetup() {
  PlayerPrefs::SetString("RaceType", "Circuit");
  PlayerPrefs::SetInt("Opponents", 1);
  PlayerPrefs::SetInt("Laps", 2);
}

// Races the player's current match in "CarRace" with the computer at the
// wheel, until both cars are home. False with `error` when it did not end.
bool RaceInCarRace(const std::string& vehicleName, TournamentMatchRecord& record,
                   std::string& error, RunStats& stats) {
  // The tournament flag and the race keys are set before the scene is loaded, so that they are in
  // place for whatever reads them during the load.
  TournamentLinks::SetPlayerInTournamentRace(true);
  WriteMatchSetup();
  if (!SceneManager::LoadSceneNow("CarRace")) {
    error = "the scene 'CarRace' could not be loaded";
    return false;
  }
  const content::CatalogueTrack* track = KeptTrack();
  if (!track) {
    error = "'CarRace' kept no tournament track";
    return false;
  }
  RaceWatch watch;
  watch.Begin(*track, vehicleName);
  watch.AttachToScene();
  watch.HandPlayerToComputer();
  // Zero means not known yet: the limit depends on the race's lap count, so it is set in the
  // callback once the race manager has spawned the player's car.
  double limit = 0.0;
  const double start = Time::time;
  // The frame cap, 1e7 / 0.02 or about 500 million frames, is far beyond a normal race; the
  // callback is what ends the run, by returning true when the race is done or its time is up.
  stats = FrameLoop::RunHeadless(static_cast<uint64_t>(1e7 / kFrame), kFrame, [&] {
    // The player's car goes to the computer as soon as it is spawned.
    watch.HandPlayerToComputer();
    watch.Sample();
    if (limit <= 0.0)
      if (RaceManager* race = RaceManager::instance.Get(); race && race->GetSpawnedPlayer())
        limit = watch.DefaultTimeLimit(race->totalLaps);
    if (watch.Done()) return true;
    // Half a frame of tolerance absorbs rounding in the accumulated time: with a limit of 100 s
    // the run stops from 99.99 s on, not a frame late.
    return limit > 0.0 && Time::time - start >= limit - kFrame * 0.5;
  });
  // The record is filled before the completeness check, so a race that ran out of time still
  // reports its standings so far.
  record.raced = true;
  record.race = watch.Collect();
  record.race.simulatedSeconds = stats.simulatedSeconds;
  record.race.wallSeconds = stats.wallSeconds;
  if (!record.race.complete) {
    error = "the " + record.stage + " race on " + track->entry.name + " did not finish within " +
            std::to_string(static_cast<long long>(limit)) + " simulated seconds";
    return false;
  }
  return true;
}

// Tests the completed bracket first, then the cancelled one. A cancelled tournament takes its
// stage from the last record, which is the player's lost match because PlayNextMatch adds that one
// last. Finish compares the result with "won the tournament" to decide on the payment, so that
// wording must stay the same in both places.
std::string Outcome(const Tournament& t, const TournamentRunReport& report) {
  if (t.isCompleted && t.TournamentWinner() && t.TournamentWinner()->isPlayer)
    return "won the tournament";
  if (t.isCompleted) return "lost the final";
  if (t.IsCancelled() && !report.matches.empty())
    return "lost in the " + report.matches.back().stage;
  return "not finished";
}

// Expects the balance from before the attempt in `coins`. Started is no refusal and gives an empty
// string.
std::string EntryRefusal(TournamentEntryResult result, int coins, int fee) {
  switch (result) {
    case TournamentEntryResult::NotEnoughCoins:
      return "没有足够的金币! (the entry fee is " + std::to_string(fee) + " coins, the balance " +
             std::to_string(coins) + ")";
    case TournamentEntryResult::NotCharged:
      return "the store refused the charge of the entry fee";
    case TournamentEntryResult::NoTournament:
      return "there is no tournament to enter";
    case TournamentEntryResult::Started:
      break;
  }
  return "";
}

}  // namespace

TournamentRun::TournamentRun(TournamentCommandOptions options) : options_(std::move(options)) {}

TournamentRun::~TournamentRun() {
  // This body runs before the members are destroyed, so the scenes and links are reset while temp_
  // still has its folder.
  FrameLoop::Reset();
  RaceLinks::ResetAll();
  TournamentLinks::ResetAll();
  // The temporary store's folder goes with temp_; the store must not
  // write into it afterwards.
  if (!temp_.folder().empty()) PlayerPrefs::UseMemory();
}

// Asks the manager afresh on each call instead of keeping a pointer, so callers must expect null
// when there is no manager.
Tournament* TournamentRun::tournament() const {
  TournamentManager* manager = TournamentManager::Instance.Get();
  return manager ? manager->SelectedTournament() : nullptr;
}

int TournamentRun::Open() {
  // Seeded before any scene is made, so that random choices drawn from this generator during the
  // run repeat for the same seed.
  Random::InitState(static_cast<uint64_t>(options_.seed));
  AudioSystem::Instance().Open(AudioOutput::Null);
  report.index = options_.index;
  if (!options_.dataDir.empty()) {
    DataDirectory::SetOverride(options_.dataDir);
    PlayerPrefs::OpenDefaultFile();
  } else {
    // Create writes its reason straight into the report, and the exit code 1 makes PlayTournament
    // skip the entry and the matches.
    if (!temp_.Create(report.error)) return 1;
    PlayerPrefs::OpenFile(temp_.folder() / "prefs.db");
  }
  // Tests whether the option was given, not its value, so --currency 0 really starts with an empty
  // purse. The balance is saved first because LoadCurrency comes next and the fee is later checked
  // against the store.
  if (options_.currency) {
    PlayerData::currency = *options_.currency;
    PlayerData::SaveCurrency();
  }
  PlayerData::LoadCurrency();
  report.currencyBefore = report.currencyAfter = PlayerData::currency;

  // Every race of this run is a tournament race.
  RaceLinks::currentGameMode = [] { return GameMode::CHAMPIONSHIP; };
  // The matches are raced headless: no race screen.
  content::RegisterRaceScenes(/*raceScreen=*/false);
  SceneManager::RegisterScene(kEntryScene, [](Scene& scene) { TournamentManager::Create(scene); });
  SceneManager::LoadSceneNow(kEntryScene);
  TournamentManager* manager = TournamentManager::Instance.Get();
  const int count = manager ? static_cast<int>(manager->tournaments.size()) : 0;
  if (count == 0) {
    report.error = "no tournaments are offered (the log names the tournament data's fault)";
    return 1;
  }
  // Returns 2, not 1, because the option itself is at fault; RunTournamentCommand then prints only
  // this message on stderr and no report.
  if (options_.index < 1 || options_.index > count) {
    report.error = "--index must be between 1 and " + std::to_string(count);
    return 2;
  }
  const auto& vehicles = content::GameContent::Instance().catalogue().vehicles;
  if (vehicles.empty()) {
    report.error = "the catalogue has no vehicle";
    return 1;
  }
  // The option counts from 1 and the manager from 0: --index 1 selects tournament 0.
  manager->SelectTournament(options_.index - 1);
  const Tournament& t = *manager->SelectedTournament();
  report.title = t.title;
  report.entryFeeCoins = t.entryFeeCoins;
  report.winPrizeCoins = t.winPrizeCoins;
  // The vehicle the menu stored; the first one when the store names none.
  int vehicle = PlayerPrefs::GetInt("PlayerVehicleIndex", 0);
  // A stored index may not fit the catalogue, for example 5 with four vehicles; it falls back to
  // 0. The index and the resource name are then both written back, so the two keys name the same
  // vehicle.
  if (vehicle < 0 || vehicle >= static_cast<int>(vehicles.size())) vehicle = 0;
  PlayerPrefs::SetInt("PlayerVehicleIndex", vehicle);
  PlayerPrefs::SetString("PlayerVehicle",
                         vehicles[static_cast<size_t>(vehicle)].entry.resourceName);
  vehicleName_ = vehicles[static_cast<size_t>(vehicle)].entry.name;
  return 0;
}

bool TournamentRun::Enter() {
  TournamentManager* manager = TournamentManager::Instance.Get();
  // This false leaves report.refused empty, unlike a refused entry.
  if (!manager || !manager->SelectedTournament()) return false;
  // The selection panel is shown (brackets refilled), then its start button.
  manager->PopulateMeta();
  // Read before the start is tried, so a refusal names the balance the player came with;
  // currencyAfter is read again afterwards and shows any charge.
  const int coins = PlayerPrefs::GetInt("Currency", PlayerData::currency);
  const TournamentEntryResult entry = StartSelectedTournament(manager);
  report.currencyAfter = PlayerPrefs::GetInt("Currency", PlayerData::currency);
  if (entry != TournamentEntryResult::Started) {
    report.refused = EntryRefusal(entry, coins, manager->SelectedTournament()->entryFeeCoins);
    return false;
  }
  report.started = true;
  // The menu's Play in tournament mode.
  PlayerPrefs::SetString("AiDifficulty", "Hard");
  WriteMatchSetup();
  return true;
}

bool TournamentRun::RaceCurrentMatch(TournamentMatchRecord& record) {
  RunStats stats;
  const bool finished = RaceInCarRace(vehicleName_, record, report.error, stats);
  // Added whether or not the race finished, so the totals include races that ran out of time and
  // those of RaceAgain.
  report.simulatedSeconds += stats.simulatedSeconds;
  report.wallSeconds += stats.wallSeconds;
  return finished;
}

// Each call plays through any computer matches and returns after one race of the player's, so the
// caller loops until it gets false. An error from an earlier step refuses the call, which keeps a
// failed race from being followed by another.
bool TournamentRun::PlayNextMatch() {
  Tournament* t = tournament();
  if (!t || !t->IsRunning() || !report.error.empty()) return false;
  // Seven matches in a bracket; the bound only guards against a stuck one.
  for (int step = 0; step < 7 && t->IsRunning(); ++step) {
    // FindNextRace moves the bracket's current match on. If the current match is missing or
    // already completed after that, there is nothing left to play.
    t->FindNextRace();
    const TournamentRacePtr match = t->CurrentRace();
    if (!match || match->raceState == TournamentRaceState::COMPLETED) return false;
    TournamentMatchRecord record;
    Stage(*t, match, record);
    record.racer1 = NameOf(match->racer1);
    record.racer2 = NameOf(match->racer2);
    match->StartRace();
    if (!match->IsPlayerRace()) {
      t->EndCurrentRaceWithRandomWinner();
      record.winner = NameOf(match->Winner());
      report.matches.push_back(record);
      continue;
    }
    // IsPlayerRace has already held, so when the player is not racer1 it must be the second slot.
    record.playerSlot = match->racer1 && match->racer1->isPlayer ? 1 : 2;
    const bool finished = RaceCurrentMatch(record);
    // Nothing here names the winner of the player's match: the race itself must complete the match
    // while it runs. The check is made only for a finished race, since an unfinished one has
    // already set its own error.
    if (finished && match->raceState != TournamentRaceState::COMPLETED)
      report.error = "the " + record.stage + " race ended without deciding the match";
    record.winner = NameOf(match->Winner());
    report.matches.push_back(record);
    // True only while the player is still in the bracket, so a lost match or a won final ends the
    // caller's loop.
    return report.error.empty() && t->IsRunning();
  }
  return false;
}

bool TournamentRun::RaceAgain(RaceResults& race) {
  Tournament* t = tournament();
  // FindNextRace is not called here, so the current match is still the one raced last. The repeat
  // adds nothing to report.matches, but its times and any error do go into the report.
  if (!t || !t->CurrentRace()) return false;
  TournamentMatchRecord again;
  Stage(*t, t->CurrentRace(), again);
  const bool finished = RaceCurrentMatch(again);
  race = again.race;
  return finished;
}

void TournamentRun::Finish() {
  // A tournament that never started keeps an empty outcome and pays nothing; only its balance is
  // read below, after any prize has been paid.
  if (Tournament* t = tournament(); t && report.started) {
    report.outcome = Outcome(*t, report);
    // The tournament-complete panel pays when it is shown after the
    // player's won final.
    if (report.outcome == "won the tournament") report.prizePaid = t->PayFinalResult();
  }
  report.currencyAfter = PlayerPrefs::GetInt("Currency", PlayerData::currency);
}

int PlayTournament(const TournamentCommandOptions& options, TournamentRunReport& report) {
  TournamentRun run(options);
  int code = run.Open();
  if (code == 0 && run.Enter()) {
    // The body is empty because the call does the work and records it in the report.
    while (run.PlayNextMatch()) {
    }
    if (!run.report.error.empty()) code = 1;
  } else if (code == 0) {
    code = 1;
  }
  // Runs after a refusal or a failed Open too, so the report has a closing balance in every case.
  // The report is copied out next, before the run is destroyed.
  run.Finish();
  report = run.report;
  return code;
}

namespace {

// Text from the store or the content, safe for a terminal: malformed UTF-8
// and control characters shown as U+FFFD.
std::string Safe(const std::string& text) {
  std::string out;
  // NextCodePoint moves pos on, so the loop has no step of its own. Escape (0x1B) falls below 0x20
  // and is replaced, as are tabs and line breaks, which would otherwise break up the report's
  // lines.
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = NextCodePoint(text, pos);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = kReplacementCharacter;
    AppendUtf8(out, c);
  }
  return out;
}

// "₵" and the amount with comma groups.
std::string Coins(int amount) {
  // Widened before the sign is turned, because the negative of INT_MIN does not fit an int.
  std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
  // Works from the right so that inserted commas don't shift the places still to come: 1234567
  // gets one at 4, then at 1, giving 1,234,567. Stopping above 0 keeps 123456 from starting with a
  // comma.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  return std::string(amount < 0 ? "-" : "") + "₵" + digits;
}

std::string Ordinal(int n) {
  const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// A time of zero or less stands for no time and prints as "--".
std::string TimeText(float seconds) {
  return seconds > 0.0f ? RaceManager::FormatTime(seconds) : "--";
}

}  // namespace

std::string FormatTournamentReport(const TournamentRunReport& r) {
  std::string out = "Tournament " + std::to_string(r.index);
  // The title is still empty when Open failed before selecting a tournament; the fee and prize are
  // then left out as well.
  if (!r.title.empty())
    out += ": " + Safe(r.title) + ", entry fee " + Coins(r.entryFeeCoins) + ", prize " +
           Coins(r.winPrizeCoins);
  out += "\ncurrency before: " + Coins(r.currencyBefore) + "\n";
  if (!r.started) {
    // A refusal from Enter comes first; without one the reason is the error that Open left.
    out += "not started: " + (r.refused.empty() ? r.error : r.refused) + "\n";
    out += "currency after: " + Coins(r.currencyAfter) + "\n";
    return out;
  }
  out += "entry fee paid: " + Coins(r.entryFeeCoins) + "\n";
  for (const TournamentMatchRecord& m : r.matches) {
    // The star marks the player's side. Matches decided by coin have slot 0, so neither name gets
    // one.
    const std::string a = Safe(m.racer1) + (m.playerSlot == 1 ? " *" : "");
    const std::string b = Safe(m.racer2) + (m.playerSlot == 2 ? " *" : "");
    out += m.stage + (m.stage == "final" ? "" : " " + std::to_string(m.number)) + ": " + a +
           " vs " + b + ": ";
    out += m.winner.empty() ? "undecided" : Safe(m.winner) + " wins";
    if (!m.raced) {
      out += " (coin)\n";
      continue;
    }
    out += " (race on " + Safe(m.race.track) + ":";
    for (const RacerResult& racer : m.race.racers)
      out +=
          " " + Ordinal(racer.position) + " " + Safe(racer.name) + " " + TimeText(racer.totalTime);
    out += ")\n";
  }
  if (!r.error.empty()) out += "stopped: " + r.error + "\n";
  out += "outcome: " + r.outcome + "\n";
  out += "prize: " + (r.prizePaid > 0 ? Coins(r.prizePaid) : std::string("none")) + "\n";
  out += "currency after: " + Coins(r.currencyAfter) + "\n";
  char line[128];
  std::snprintf(line, sizeof line, "raced %.1f s in %.2f s wall\n", r.simulatedSeconds,
                r.wallSeconds);
  out += line;
  return out;
}

std::string FormatTournamentReportJson(const TournamentRunReport& r) {
  using nlohmann::json;
  json matches = json::array();
  for (const TournamentMatchRecord& m : r.matches) {
    // The racers' names go through ValidUtf8 because dump() throws on malformed UTF-8 by default.
    json match{{"stage", m.stage},
               {"number", m.number},
               {"racer1", ValidUtf8(m.racer1)},
               {"racer2", ValidUtf8(m.racer2)},
               {"playerSlot", m.playerSlot},
               {"winner", ValidUtf8(m.winner)},
               {"decidedBy", m.raced ? "race" : "coin"}};
    // Only raced matches carry a "race" object, so a reader should look at "decidedBy" before
    // using it.
    if (m.raced) {
      json racers = json::array();
      for (const RacerResult& racer : m.race.racers)
        racers.push_back({{"position", racer.position},
                          {"name", ValidUtf8(racer.name)},
                          {"isPlayer", racer.isPlayer},
                          {"vehicle", racer.vehicle},
                          {"finished", racer.finished},
                          {"totalTime", racer.totalTime},
                          {"bestLap", racer.bestLap},
                          {"respawns", racer.respawns}});
      match["race"] = {{"track", m.race.track},
                       {"laps", m.race.laps},
                       {"difficulty", m.race.difficulty},
                       {"complete", m.race.complete},
                       {"racers", racers}};
    }
    matches.push_back(match);
  }
  json out{{"index", r.index},
           {"title", ValidUtf8(r.title)},
           {"entryFeeCoins", r.entryFeeCoins},
           {"winPrizeCoins", r.winPrizeCoins},
           {"currencyBefore", r.currencyBefore},
           {"started", r.started},
           {"matches", matches},
           {"outcome", r.outcome},
           {"prizePaid", r.prizePaid},
           {"currencyAfter", r.currencyAfter},
           {"simulatedSeconds", r.simulatedSeconds},
           {"wallSeconds", r.wallSeconds}};
  // These two keys are left out when empty, so their presence alone tells that something went
  // wrong.
  if (!r.refused.empty()) out["refused"] = r.refused;
  if (!r.error.empty()) out["error"] = r.error;
  return out.dump();
}

int RunTournamentCommand(const TournamentCommandOptions& options) {
  TournamentRunReport report;
  const int code = PlayTournament(options, report);
  if (code == 2) {
    std::fprintf(stderr, "racer tournament: %s\n", report.error.c_str());
    return code;
  }
  // Code 1 still prints the whole report on stdout, with the reason inside it. The JSON gets its
  // line end here because dump() adds none, while the text report already ends with one.
  std::fputs(
      (options.json ? FormatTournamentReportJson(report) + "\n" : FormatTournamentReport(report))
          .c_str(),
      stdout);
  return code;
}
