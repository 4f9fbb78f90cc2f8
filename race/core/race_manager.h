#pragma once
// The race of one race scene, from scene start to the results: the set-up
// (DataLoader, when `loadRacePreferences`), the race type's rules, spawning
// the player and the opponents on the starting positions, names and
// difficulty, the countdown, releasing the vehicles, the elimination clock,
// knock-outs, the player's end of race and its position reward, pause and
// resume, and putting stuck racers back on the track.
//
// One per race scene, reachable through `RaceManager::instance` (reads null
// once the scene is gone). What it tells the display, cameras and sound goes
// through RaceEvents; what it needs of vehicles goes through RaceVehicle and
// RacerControl; shell, tournament and ads through RaceLinks.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/behaviour.h"
#include "race/core/race_rewards.h"
#include "race/core/race_types.h"

class Statistics;

class RaceManager final : public engine::Behaviour {
  ENGINE_COMPONENT(RaceManager)
 public:
  static inline engine::Ref<RaceManager> instance;

  // ---- set-up (scene data; defaults are a new component's) ----
  AiDifficulty aiDifficulty = AiDifficulty::Custom;
  RaceType raceType = RaceType::Circuit;
  RaceState raceState = RaceState::StartingGrid;
  PlayerSpawnPosition playerSpawnPosition = PlayerSpawnPosition::Randomized;
  AISpawnType aiSpawnType = AISpawnType::Randomized;
  // Set from the race type at scene start.
  TimerType timerType = TimerType::CountUp;
  int totalLaps = 3;        // clamped to 1..1000 when racers spawn
  int totalRacers = 4;      // the player included; clamped to the starting positions
  int playerStartRank = 4;  // 1-based starting position of the player
  int countdownFrom = 3;
  int currentCountdownTime = 0;
  float raceDistance = 0.0f;            // route length of one lap, scene units
  float countdownDelay = 3.0f;          // s from the countdown's start to its first number
  float countdownTimer = 0.18f;         // countdown step timer
  float initialCheckpointTime = 10.0f;  // s on each clock at a checkpoint race's start
  float driftTimeLimit = 60.0f;         // s of a timed drift race
  float eliminationTime = 30.0f;        // s between two eliminations
  float eliminationCounter = 0.0f;      // s left until the next elimination
  float ghostAlpha = 0.3f;
  float goldDriftPoints = 10000.0f, silverDriftPoints = 5000.0f, bronzeDriftPoints = 1000.0f;

  // Scene objects; unset containers are found in the scene at start.
  engine::Ref<engine::GameObject> pathContainer;
  engine::Ref<engine::GameObject> spawnpointContainer;
  engine::Ref<engine::GameObject> checkpointContainer;
  engine::Ref<engine::Transform> timeTrialStartPoint;
  // Templates (kept outside the scene).
  engine::Ref<engine::GameObject> playerCar;
  engine::Ref<engine::GameObject> playerPointer, opponentPointer;
  engine::Ref<engine::GameObject> racerName;
  engine::Ref<engine::GameObject> activeGhostCar;
  std::vector<engine::Ref<engine::GameObject>> opponentCars;
  std::vector<engine::Ref<engine::Transform>> spawnpoints;
  std::vector<RaceRewards> raceRewards;
  std::vector<std::string> opponentNamesList;
  std::vector<engine::Ref<Statistics>> eliminationList;
  // The text resource of opponent names, one per line.
  std::string opponentNames = "RacerNames";
  std::string playerName = "你";

  bool startCountdown = false;
  bool continueAfterFinish = true;
  bool showRacerNames = true;
  bool showRacerPointers = true;
  bool showRaceInfoMessages = true;
  bool forceWrongwayRespawn = false;
  bool raceStarted = false;
  bool raceCompleted = false;
  bool loadRacePreferences = false;
  bool allowDuplicateRacers = false;
  bool assignAiRacerNames = true;
  bool assignPlayerName = true;
  bool enableGhostVehicle = true;
  bool useGhostMaterial = false;
  bool enableReplay = true;
  bool autoStartReplay = false;
  bool showStartingGrid = false;
  bool timeTrialAutoDrive = true;
  bool timeLimit = false;
  engine::Ref<engine::GameObject> tournamentWinCutscene;
  // Placement passed with interstitial requests (Gameplay).
  int gameplaySequenceId = 8;
  // The spawned player vehicle.
  engine::Ref<engine::GameObject> player;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  // The elimination clock runs after every racer's own clocks and the
  // standings of the frame, so who goes out and whose clock counted the
  // frame do not depend on which component runs first.
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- operations ----
  // Toggles Paused; refused on the starting grid and once the race is
  // completed. Resuming restores the state the race was paused from.
  void PauseRace();
  // The countdown routine; runs once per race (a second start is refused),
  // never in a time trial.
  void StartCountdown(float delay);
  engine::Routine Countdown(float delay);
  // Releases every vehicle.
  void StartRace();
  // Sets the state and tells the display (RaceEvents::stateChanged).
  void SwitchRaceState(RaceState state);
  // Takes a racer out of the race, once.
  void KnockoutRacer(Statistics* racer);
  // The last racer still in the race; null when none is.
  Statistics* GetLastPlace() const;
  // Ends the race for the player, once; pays the reward of `rank` (1-based)
  // outside tournaments.
  void EndRace(int rank);
  // Puts the racer on `node`, ignoring other racers for `ignoreCollisionTime`
  // seconds. Ignored before the race has started.
  void RespawnRacer(engine::Transform* racer, engine::Transform* node, float ignoreCollisionTime);
  static std::string FormatTime(float seconds);
  // Switches the racer's drivers off and marks it finished.
  void DisableRacerInput(engine::GameObject* racer);
  // Moves every descendant of `racer` (itself excluded) to the named layer.
  void ChangeLayer(engine::Transform* racer, const std::string& layerName);
  void CreateGhostVehicle(engine::GameObject* racer);
  void AutoStartReplay();
  engine::GameObject* GetSpawnedPlayer() const { return player.Get(); }
  void SetPlayerNitro(float value);
  void ShowTournamentWinCutscene();

  // The countdown has been started (guards a second start).
  bool countdownStarted() const { return countdownStarted_; }

 private:
  void ApplyRaceTypeRules();
  void OrientPath();
  void SpawnRacers();
  void SetUpRacers();
  void LoadRacerNames();
  std::string NextOpponentName(int startPosition);
  void RunEliminationClock();
  void PayReward(int rank);
  void StopRecording();
  void SendAnalytics(const std::string& prefix, const std::string& value);
  engine::Routine FadeThen(float duration, float delay, std::function<void()> middle);
  engine::Routine EndRoutine();
  engine::Routine RespawnRoutine(engine::Ref<engine::Transform> racer, uint64_t serial,
                                 float ignoreCollisionTime);

  bool countdownStarted_ = false;
  bool racerNamesWarned_ = false;
  RaceState stateBeforePause_ = RaceState::Racing;
  // Per racer, the latest respawn; an older respawn's restore is skipped.
  std::unordered_map<uint32_t, uint64_t> respawnSerial_;
  uint64_t nextRespawnSerial_ = 0;
  std::unordered_map<uint32_t, int> startPositionOf_;
};
