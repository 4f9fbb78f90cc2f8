#pragma once
// RaceUI: the race screen of a race scene. It owns every panel: the
// starting grid, the race panel (place, lap and time lines, countdown lamps,
// the message line and its queue, live standings, wrong-way warning), the
// drift panel, the vehicle gauges, the pause panel, the results, the fail
// panel, the rewards, the replay bar and the tournament panels.
//
// It is mostly a reader: each frame it pulls numbers and ready-made texts
// from RaceManager, RankManager, the player's Statistics and vehicle. What
// happens at a moment (countdown text, messages, panel switches, the end of
// the race, rewards) it hears through RaceEvents; the race core never calls
// it. Every element reference may be missing and is then skipped.
//
// Panels by race state (UpdateUIPanels, at every state change):
//   StartingGrid  grid shown; race, pause, fail, results, replay hidden;
//                 the driving controls canvas hidden
//   Racing        race panel shown, the rest hidden; controls canvas shown
//                 on a touch screen
//   Paused        pause panel shown, the rest hidden
//   Complete      results shown (left alone in a tournament), the rest hidden
//   KnockedOut    fail panel shown, the rest hidden
//   Replay        nothing changes
//
// One per race scene, reachable through `RaceUI::instance`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/selectable.h"
#include "race/core/race_types.h"
#include "race_ui/race_ui_elements.h"

class RaceManager;
class Statistics;

// What the race screen asks of modules built after it. Each is set by the
// module that answers it; unset gives the answer noted.
struct RaceUILinks {
  // Replay progress 0..1 (ReplayManager.ReplayPercent). Unset: 0.
  static inline std::function<float()> replayPercent;
  // The selected tournament's FindNextRace() and the bracket panel's Show().
  // Unset: nothing.
  static inline std::function<void()> showTournamentTree;
  // GameManager.isPlayerInTournamentRace. Unset: true (no bracket at start).
  static inline std::function<bool()> playerInTournamentRace;
  // The drift scorer's read-outs of the player (total, current drift,
  // multiplier, best drift, longest drift in s). Unset: no drift read-outs.
  struct DriftReadout {
    float total = 0.0f, current = 0.0f;
    int multiplier = 1;
    float best = 0.0f, longestSeconds = 0.0f;
  };
  static inline std::function<bool(engine::GameObject& player, DriftReadout& out)> driftReadout;
  // Leaving the race when the menu scene is not registered (the game
  // without its menu): the run command goes on to its next race. Unset:
  // the scene is loaded again.
  static inline std::function<void()> leaveWithoutMenu;
  static void ResetAll();
};

class RaceUI final : public engine::Behaviour {
  ENGINE_COMPONENT(RaceUI)
 public:
  static inline engine::Ref<RaceUI> instance;

  // ---- scene data ----
  engine::Ref<Statistics> player;  // found by the tag "Player"
  engine::Ref<engine::GameObject> playerObject;
  engine::Ref<engine::GameObject> mskControlsCanvas;
  engine::Ref<engine::GameObject> startingGridPanel, racePanel, pausePanel;
  engine::Ref<engine::GameObject> failRacePanel, raceCompletePanel, replayPanel;
  engine::Ref<engine::GameObject> raceResultsPanel, driftResultsPanel;
  std::vector<RacerInfoUI> startingGrid;
  RacingUI racingUI;
  DriftingUI driftUI;
  VehicleUI vehicleUI;
  std::vector<std::string> raceInfos;  // messages waiting for the info line

  engine::Ref<engine::Text> failTitle, failReason;
  std::vector<RacerInfoUI> raceResults;
  engine::Ref<engine::Text> playerRankText, playerRankPostfixText;
  DriftResults driftResults;
  Rewards rewardTexts;
  engine::Ref<engine::GameObject> tournamentRaceCompletePanel, tournamentCompletePanel;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::Image> screenFade;
  float fadeSpeed = 0.5f;  // alpha per second
  bool fadeOnStart = true;
  bool fadeOnExit = true;
  std::string menuScene = "BikeMenu";

  // The respawn key's hint, shown while the player's car has stood still
  // for `respawnHintSeconds` of racing.
  engine::Ref<engine::Text> respawnHint;
  float respawnHintSeconds = 4.0f;
  std::string respawnHintText = "Stuck? Press R (pad Y) to get back on the track";

  // The main button of each dialog. The dialog that opens takes the
  // keyboard and controller focus there, and keeps the arrows inside it
  // (race_ui_focus.cpp); the race itself leaves the focus free, so the
  // arrows drive. Escape or the controller's B on the pause panel resumes.
  engine::Ref<engine::Selectable> startButton, resumeButton, nextButton, failRestartButton;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- operations (race display) ----
  void UpdateUIPanels();
  void SetCountDownText(const std::string& value);
  void ShowRaceInfo(const std::string& info, float seconds, const engine::Color& c);
  engine::Routine RaceInfo(std::string info, float seconds, engine::Color c);
  void ShowDriftRaceInfo(const std::string& info, const engine::Color& c);
  void RefreshInRaceStandings();
  void StartCountDown(float seconds);
  void PauseResume();

  // ---- operations (race end) ----
  void DisableRacePanelChildren();
  void SetFinishedText(const std::string& word);
  void SetFailRace(const std::string& title, const std::string& reason);
  void SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                     const std::string& trackUnlock);
  // Each runs once per scene: a second call (a double press, the lost
  // tournament's timed exit after a press) is ignored.
  void Restart();
  void Next();
  void Exit();
  engine::Routine ScreenFadeOut(float speed);
  engine::Routine ScreenFadeIn(float speed, std::string scene);
  void ShowReplayUI();
  void ShowTournamentRaceCompletePanel(float delayInSec);
  void ShowTournamentCompletePanel(float delayInSec);
  void ShowTournamentTreeChart(float delayInSec);
  // Only absolute http and https addresses are opened; others are refused.
  void OpenURL(const std::string& url);
  void LogAnalyticsEvent(const std::string& eventName);

  // The scene is being left (Restart or Exit ran).
  bool leaving() const { return leaving_; }

 private:
  void ClearScreen();
  void ListenToBack();
  void FocusPanel(engine::GameObject* panel, engine::Selectable* main);
  void ResumeOnBack();
  void ConfigureRaceTypePanels();
  void UpdateRacePanel();
  void WriteRaceTypeTexts(RaceManager& race, Statistics& p);
  void WriteDriftPanel();
  void UpdateStartingGrid();
  void UpdateStandings(RaceManager& race);
  void UpdateWrongWay(Statistics& p);
  void UpdateGauges();
  void UpdateRespawnHint(RaceManager& race, Statistics& p);
  void UpdateRaceResults(RaceManager& race);
  void UpdateDriftResults(Statistics& p);
  void StartPendingReward();
  void LeaveTo(const std::string& scene);
  void LoadOrLeave(const std::string& scene);
  engine::Routine DelayedPanel(float delay, engine::Ref<engine::GameObject> panel);
  engine::Routine DelayedTree(float delay);
  engine::Routine DelayedExit(float delay);
  engine::Routine DriftStatusRoutine(std::string info, engine::Color c);

  bool leaving_ = false;
  int backListener_ = -1;
  bool backWhilePaused_ = false;
  engine::Ref<engine::GameObject> focusScope_;
  std::optional<int> pendingReward_;
  int lookFor3DTextsIn_ = 0;
  int lookForPlayerIn_ = 0;
  float stillFor_ = 0.0f;
  engine::Vector3 lastPlayerPosition_{0.0f};
  bool havePlayerPosition_ = false;
  std::string bestKey_;
};

// Registers the reset of the links with the engine context (race_ui.cpp);
// called from this header so that every program using them registers it.
bool RegisterRaceUILinksReset();
[[maybe_unused]] inline const bool kRaceUILinksResetRegistered = RegisterRaceUILinksReset();
