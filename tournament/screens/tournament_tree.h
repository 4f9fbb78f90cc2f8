#pragma once
// The bracket screen of a race scene. Show() draws every decided match into
// its box and presents the current one: a computer-only match is decided by
// coin at once (all of them up to the player's next match within one frame),
// the player's match gets a 15 s presentation and then its race is loaded
// ("CarRace", one opponent, two laps, Circuit).
//
// Each box holds descendants named "Racer_1_Avatar", "Racer_2_Avatar"
// (images), "Racer_1_Name", "Racer_2_Name", "RaceState" (texts),
// "Racer_1_WinBadge", "Racer_2_WinBadge" (objects); missing ones are skipped.
// The screen listens to the tournament's events only while enabled, so it
// must be enabled in every race scene.
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tournament/bracket/tournament.h"

class TournamentTree final : public engine::Behaviour {
  ENGINE_COMPONENT(TournamentTree)
 public:
  engine::Ref<engine::GameObject> panel;
  // In play order: quarter-finals 0-3, semi-finals 0-1, the final.
  std::vector<engine::Ref<engine::GameObject>> raceUiObjs;
  std::vector<engine::Ref<engine::GameObject>> quarterFinalRaceUiObjs, semiFinalRaceUiObjs;
  engine::Ref<engine::GameObject> finalRaceUiObj;
  // The bracket drawing; dimmed while one box is focused.
  engine::Ref<engine::CanvasGroup> chart;
  engine::Ref<engine::Image> prizeTrophyImage;
  engine::Ref<engine::Text> prizeCoinsText;
  // The box being presented; carried from one race scene to the next, back
  // to 0 when a tournament starts or ends, and checked before every use.
  static inline int currentRaceUiObjId = 0;
  float debugDelayVal = 1.0f;
  TournamentRacePtr activeRace;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void Show();
  void PlayTournamentRace();
  void CancelTournament();
  void Reset();
  void OnTournamentRaceStart();
  void OnTournamentRaceEnd();

  // Draws a decided match into a box (nothing for a missing box or an
  // undecided match).
  static void DrawCompleted(engine::GameObject* box, const TournamentRace* match);

 private:
  engine::Routine Present();
  float Wait(float seconds) const;
  engine::GameObject* CurrentBox() const;
  void Focus(engine::GameObject* box);
  void Unfocus(engine::GameObject* box);

  engine::RoutineHandle routine_;
  engine::Ref<engine::Transform> parent_;
  engine::Vector3 defaultScale_{1.0f};
  engine::Vector2 defaultPosition_{0.0f};
};

// Registers the reset of the match number with the engine context (tournament_tree.cpp);
// called from this header so that every program using them registers it.
bool RegisterTournamentTreeReset();
[[maybe_unused]] inline const bool kTournamentTreeResetRegistered = RegisterTournamentTreeReset();
