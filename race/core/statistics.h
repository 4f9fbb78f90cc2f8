#pragma once
// One per racer, on the racer's vehicle object: follows the racer along the
// path nodes so that only a full lap counts, counts laps, runs the lap and
// total clocks, registers checkpoints and speed traps, keeps the best lap
// and (for the player) the stored track record, notices driving the wrong
// way or lying on the roof and puts the racer back, and finishes the racer.
// The player's finish also ends the race, unlocks the next career track and
// reports tournament results.
//
// Each frame, once its tracking point (`target`, from the ProgressTracker)
// exists: path progress, clocks, wrong way, respawn check. Triggers come
// from the physics step: the finish line (tag "FinishLine" or "Finish") and
// the Checkpoint triggers.
#include <limits>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/behaviour.h"
#include "race/core/format_time.h"
#include "race/core/race_types.h"

// Quat::EulerAngles(q).y and .z alone, bit for bit: the wrong-way and roof
// checks read one angle each every frame.
float YawDegrees(const engine::Quaternion& rotation);
float RollDegrees(const engine::Quaternion& rotation);
// Whether the yaws of `own` and `route` differ by 120° to 230° (either way
// round), as read from their Euler angles.
bool HeadingsWrongWay(const engine::Quaternion& route, const engine::Quaternion& own);
// Whether RollDegrees(rotation) lies strictly between 80° and 280° (on the
// roof or its side).
bool RolledOver(const engine::Quaternion& rotation);

struct RacerDetails {
  std::string racerName;    // set by the race manager
  std::string vehicleName;  // from the vehicle's template
};

class Statistics final : public engine::Behaviour {
  ENGINE_COMPONENT(Statistics)
 public:
  RacerDetails racerDetails;
  int rank = 0;        // 1-based position, written by the standings
  int lap = 0;         // current lap, 1-based once started
  int checkpoint = 0;  // time checkpoints passed
  std::string currentLapTime, prevLapTime, totalRaceTime, bestLapTime;
  float lapTimeCounter = 0.0f;     // s; the time left in count-down races
  float totalTimeCounter = 0.0f;   // s raced in total
  float prevLapCounter = 0.0f;     // lap clock at the last lap line
  float bestLapCounter = 0.0f;     // s; 0 until a lap is completed
  float registerDistance = 10.0f;  // a node counts within this, in the tracking point's frame
  float reviveTimer = 0.0f;        // s flipped (or wrong way, when forced)
  float wrongwayTimer = 0.0f;      // s heading the wrong way at speed
  engine::Ref<engine::GameObject> lastPassedNode;
  engine::Ref<engine::GameObject> target;  // tracking point, set by the ProgressTracker
  int currentNodeNumber = 0;
  std::vector<engine::Ref<engine::GameObject>> path;
  std::vector<bool> passednodes;
  std::vector<engine::Ref<engine::GameObject>> checkpoints;
  std::vector<bool> passedcheckpoints;
  bool finishedRace = false;
  bool knockedOut = false;
  bool goingWrongway = false;
  bool passedAllNodes = false;
  bool infiniteLaps = false;
  float speedRecord = 0.0f;  // sum of the speeds taken at speed traps (mph)

  // Seconds on the roof before the racer is put back, and the collision-free
  // time after it.
  static constexpr float kReviveSeconds = 5.0f;
  static constexpr float kRespawnIgnoreCollisionSeconds = 3.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  // Finishes the racer, once.
  void FinishRace();
  void RegisterCheckpoint(CheckpointType type, float timeAdd);
  // Hands the vehicle to the computer driver.
  void AIMode();
  // Hands the vehicle back to the player's controls.
  void PlayerMode();

  bool IsPlayer() const;
  // The race has already acted on this racer's knock-out.
  bool knockoutHandled = false;

 private:
  void PathProgress();
  void Clocks();
  void WrongWay();
  void RespawnCheck();
  void NewLap();
  void BestLapCheck();
  void TrackRecord();
  void GhostHook(bool firstLap, bool beaten);
  void FinishAsPlayer();
  void CareerWin();
  void TournamentResult(bool won);
  engine::Routine StopRoutine();
  float VehicleSpeed() const;

  bool finishing_ = false;
  // The clock values the time texts show (NaN: not written yet).
  float lapTimeShown_ = std::numeric_limits<float>::quiet_NaN();
  float totalTimeShown_ = std::numeric_limits<float>::quiet_NaN();
  RaceClockText lapText_, totalText_;
};
