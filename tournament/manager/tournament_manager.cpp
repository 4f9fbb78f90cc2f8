/*
 * Turns the tournament data into playable brackets, keeps one manager for the run and refills the
 * brackets when a tournament starts. Data flows from Create through UseData into the name, picture
 * and tournament lists, which the random draws read later. Awake claims the shared Instance and
 * connects the race's questions; OnDestroy gives both back, but only for the manager that holds
 * Instance. The start event leads to PopulateMeta, which resets each bracket before writing new
 * quarter-final entries.
 */
#include "tournament/manager/tournament_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene.h"
#include "tournament/manager/player_entry_name.h"
#include "tournament/manager/tournament_links.h"
#include "tournament/manager/tournament_pictures.h"
#include "tournament/manager/tournament_race_links.h"

using engine::Log;

// Returns the component made here, even when an earlier manager stays the live one. A failed load
// is only logged: the manager still exists, with an empty tournament list.
TournamentManager* TournamentManager::Create(engine::Scene& scene) {
  auto* manager = scene.CreateGameObject("TournamentManager")->AddComponent<TournamentManager>();
  content::Loaded<TournamentData> data = LoadTournamentData();
  if (data) {
    manager->UseData(data.value());
  } else {
    Log::Error("[Tournament] No tournaments are offered: " + data.error().ToString());
  }
  return manager;
}

// Replaces the previous lists. The tournaments are cleared before the check on names and avatars,
// so data lacking either leaves none offered instead of the old ones.
void TournamentManager::UseData(const TournamentData& data) {
  racerNamesForAi = data.aiNames;
  avatarsForAi.clear();
  for (const HelmetAvatarData& avatar : data.aiAvatars)
    avatarsForAi.push_back(PaintHelmetAvatar(avatar));
  playerAvatarFallback = data.playerAvatar ? PaintHelmetAvatar(*data.playerAvatar) : nullptr;
  tournaments.clear();
  // Names and pictures are needed to fill a bracket: without them none is offered.
  if (racerNamesForAi.empty() || avatarsForAi.empty()) {
    Log::Error(
        "[Tournament] No tournaments are offered: the computer entries need names and avatars.");
    return;
  }
  for (const TournamentEntryData& entry : data.tournaments) {
    auto t = std::make_shared<Tournament>();
    t->title = entry.title;
    t->entryFeeCoins = entry.entryFeeCoins;
    t->winPrizeCoins = entry.winPrizeCoins;
    t->winPrizeTrophy = PaintTrophy(entry.trophy);
    tournaments.push_back(std::move(t));
  }
  // A selection that is still in range survives new data. With three tournaments, index 2 stays
  // and index 3 falls back to 0.
  if (selectedTournamentIndex < 0 ||
      selectedTournamentIndex >= static_cast<int>(tournaments.size()))
    selectedTournamentIndex = 0;
}

void TournamentManager::Awake() {
  if (TournamentManager* live = Instance.Get(); live && live != this) {
    // The first manager keeps the run's state; this one goes with its
    // object, before anything else on it starts.
    Log::Info("[Tournament] A TournamentManager is already live; the new one is removed.");
    // Returning before Instance is set matters: OnDestroy compares against Instance, so this
    // duplicate's removal leaves the live manager and its race links alone.
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  ConnectTournamentToRace();
}

void TournamentManager::OnEnable() {
  // The handler holds a bare this, so the subscription must end in OnDisable, which finds it by
  // the same key.
  Tournament::onTournamentStart.Subscribe(this, [this] {
    TournamentLinks::SetPlayerInTournamentRace(false);
    PopulateMeta();
  });
}

void TournamentManager::OnDisable() { Tournament::onTournamentStart.Unsubscribe(this); }

void TournamentManager::OnDestroy() {
  if (Instance.Get() != this) return;
  Instance = nullptr;
  DisconnectTournamentFromRace();
}

Tournament* TournamentManager::SelectedTournament() const {
  if (selectedTournamentIndex < 0 ||
      selectedTournamentIndex >= static_cast<int>(tournaments.size()))
    return nullptr;
  return tournaments[static_cast<size_t>(selectedTournamentIndex)].get();
}

void TournamentManager::SelectTournament(int tournamentIndex) {
  if (tournamentIndex < 0 || tournamentIndex >= static_cast<int>(tournaments.size())) {
    Log::Warning("[Tournament] There is no tournament " + std::to_string(tournamentIndex) +
                 "; the selection stays " + std::to_string(selectedTournamentIndex) + ".");
    return;
  }
  selectedTournamentIndex = tournamentIndex;
}

// Matches and entries not created yet are skipped.
void TournamentManager::ResetTournaments() {
  auto clear = [](const TournamentRacePtr& match, bool secondAvatarToo) {
    if (!match) return;
    for (const TournamentRacerPtr& entry : {match->racer1, match->racer2}) {
      if (!entry) continue;
      entry->isPlayer = false;
      if (entry == match->racer1 || secondAvatarToo) entry->avatarImage = nullptr;
    }
  };
  for (const auto& t : tournaments) {
    for (const auto& m : t->quarterFinal) clear(m, true);
    for (const auto& m : t->semiFinal) clear(m, true);
    clear(t->final, false);
    t->ResetProgress();
  }
}

void TournamentManager::PopulateMeta() {
  ResetTournaments();
  for (const auto& t : tournaments) {
    t->isCompleted = false;
    for (size_t j = 0; j < t->quarterFinal.size(); ++j) {
      TournamentRacePtr& match = t->quarterFinal[j];
      // Match and racer objects are created once and reused on later starts, so only their
      // contents change.
      if (!match) match = std::make_shared<TournamentRace>();
      if (!match->racer1) match->racer1 = std::make_shared<TournamentRacer>();
      if (!match->racer2) match->racer2 = std::make_shared<TournamentRacer>();
      match->ResetResult();
      // The player can only be in quarter-final 0; in debug mode that match gets two computer
      // entries as well.
      if (j > 0 || isDebug) {
        FillComputer(*match->racer1);
        FillComputer(*match->racer2);
        continue;
      }
      // The upper bound is exclusive, so the draw is 0 or 1: a coin toss for the player's slot.
      const bool playerFirst = engine::Random::Range(0, 2) == 1;
      FillPlayer(playerFirst ? *match->racer1 : *match->racer2);
      FillComputer(playerFirst ? *match->racer2 : *match->racer1);
    }
  }
}

void TournamentManager::FillPlayer(TournamentRacer& entry) const {
  entry.isPlayer = true;
  entry.name = PlayerEntryName(engine::PlayerPrefs::GetString("PlayerName", ""));
  // An unset link and a link that returns no picture both end at the fallback, which may itself be
  // null.
  entry.avatarImage = TournamentLinks::playerAvatar ? TournamentLinks::playerAvatar() : nullptr;
  if (!entry.avatarImage) entry.avatarImage = playerAvatarFallback;
}

void TournamentManager::FillComputer(TournamentRacer& entry) const {
  entry.isPlayer = false;
  entry.name = GetRandomName();
  entry.avatarImage = GetRandomAvatar();
}

std::string TournamentManager::GetRandomName() const {
  if (racerNamesForAi.empty()) return "";
  // Each draw is independent, so two entries can share a name. With 15 names the index runs from 0
  // to 14.
  return racerNamesForAi[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(racerNamesForAi.size())))];
}

engine::SpritePtr TournamentManager::GetRandomAvatar() const {
  if (avatarsForAi.empty()) return nullptr;
  return avatarsForAi[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(avatarsForAi.size())))];
}
