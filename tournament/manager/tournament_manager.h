#pragma once
// The tournaments the game offers, the one the player selected, and the
// preparation of their brackets. One manager lives for the whole run: it is
// created with the menu scene, survives every later scene load, and a
// manager created while it lives removes its own object at once. Nothing of
// it is stored; a new run starts from the tournament data again.
//
// While enabled it hears Tournament::onTournamentStart: it clears the
// game's "player in a tournament race" flag and refills every bracket
// (PopulateMeta), inside the start. The live manager also answers the race's
// tournament questions (RaceLinks, tournament_race_links.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/sprite.h"
#include "tournament/bracket/tournament.h"
#include "tournament/manager/tournament_data.h"

namespace engine {
class Scene;
}

class TournamentManager final : public engine::Behaviour {
  ENGINE_COMPONENT(TournamentManager)
 public:
  // The live manager; null until the first is created.
  static inline engine::Ref<TournamentManager> Instance;

  // Debug: nobody is the player, and the bracket screen waits a fixed delay
  // on every step, so whole brackets are decided by coin.
  bool isDebug = false;
  std::vector<engine::SpritePtr> avatarsForAi;
  // The player's picture when the menu shows none.
  engine::SpritePtr playerAvatarFallback;
  std::vector<std::string> racerNamesForAi{"威廉", "詹姆斯", "诺都", "麦克", "蛋蛋",
                                           "麻麻", "恒力",   "夹克", "霓虹", "阿布",
                                           "阿达", "拉和",   "咯咯", "马尾", "艾莉"};
  // In card order. Empty when the data did not load: no tournament is offered.
  std::vector<std::shared_ptr<Tournament>> tournaments;
  int selectedTournamentIndex = 0;

  // A "TournamentManager" object in `scene` with the tournament data of the
  // content folder (logged, and no tournaments, when it does not load).
  static TournamentManager* Create(engine::Scene& scene);
  // Tournaments, names and painted pictures from checked data.
  void UseData(const TournamentData& data);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // tournaments[selectedTournamentIndex]; null when there is none.
  Tournament* SelectedTournament() const;
  int SelectedTournamentIndex() const { return selectedTournamentIndex; }
  // Ignored (logged) unless `tournamentIndex` names a tournament.
  void SelectTournament(int tournamentIndex);
  // Resets every bracket, then fills every quarter-final: the player's entry
  // in a random slot of quarter-final 0 (none in debug mode), computer
  // entries with random names and avatars everywhere else.
  void PopulateMeta();
  // Every bracket back to awaiting its matches, entries' pictures and player
  // marks cleared (names stay), not running.
  void ResetTournaments();
  // Uniform draws; an empty name gives "", an empty avatar list none.
  std::string GetRandomName() const;
  engine::SpritePtr GetRandomAvatar() const;

 private:
  void FillPlayer(TournamentRacer& entry) const;
  void FillComputer(TournamentRacer& entry) const;
};
