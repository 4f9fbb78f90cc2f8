#pragma once
// A drift race's scorer on the player's vehicle (DriftPointController).
//
// Each frame while the race is Racing and the racer has not finished: a
// vehicle that slides (`drifting`) faster than `minDriftSpeed` mph and not
// the wrong way collects 500 points a second, and every `multiplyRate`
// seconds of one unbroken drift raise the multiplier by one (up to
// `maxMultiply`). `driftSuccessTime` seconds without sliding bank the drift:
// multiplier × its whole points join `totalDriftPoints`, and the status line
// shows "+ N" in green. A collision of relative speed 5 m/s or more during a
// drift drops it ("Drift Failed!" in red); collisions are looked at once per
// second of game time at most. The finish banks a drift in progress, once
// (Statistics::FinishRace asks before the position is taken).
//
// `drifting` comes from the vehicle controller's `driftingNow` on the same
// object each frame, or a race-kit car's slide flag (with its penalty flag);
// a vehicle without either keeps what others write into it. On a motorbike
// the scorer switches itself off: motorbikes score no drift.
// The race display reads `totalDriftPoints`, `currentDriftPoints`,
// `driftMultiplier`, `bestDrift` and `longestDrift`; the standings rank by
// `totalDriftPoints` (DriftScore).
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "race/core/drift_score.h"
#include "race/core/statistics.h"

class DriftPointController final : public engine::Behaviour, public DriftScore {
  ENGINE_COMPONENT(DriftPointController)
 public:
  static constexpr float kPointsPerSecond = 500.0f;
  static constexpr float kMetresPerSecondToMph = 2.237f;
  static constexpr float kFailSpeed = 5.0f;  // relative speed of a drift-ending hit, m/s

  engine::Ref<Statistics> stats;         // the vehicle's, found at start when unset
  engine::Ref<engine::Rigidbody> rigid;  // the vehicle's, found at start when unset
  bool drifting = false;
  // The race-kit car's rear wheel is on a penalty surface: a slide scores
  // nothing, and nothing else happens while it lasts.
  bool onPenaltySurface = false;
  float minDriftSpeed = 10.0f;    // mph
  float driftSuccessTime = 3.0f;  // s without sliding that bank the drift
  float multiplyRate = 5.0f;      // s of drifting per multiplier step
  int maxMultiply = 10;
  int driftMultiplier = 1;
  float lastMultiply = 5.0f;         // drift time at which the multiplier next grows
  float totalDriftPoints = 0.0f;     // banked points of the race (the score)
  float currentDriftPoints = 0.0f;   // the drift in progress, before the multiplier
  float currentDriftTime = 0.0f;     // s
  float bestDrift = 0.0f;            // best banked drift, multiplier included
  float longestDrift = 0.0f;         // s
  float driftSuccessCounter = 0.0f;  // s since sliding stopped
  double lastcrash = 0.0;            // game time before which collisions are ignored
  bool countedLastDrift = true;
  bool countedFinalDrift = false;

  float TotalDriftPoints() const override { return totalDriftPoints; }
  // Banks a drift still in progress, once.
  void BankFinalDrift() override;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // One frame of scoring `dt` seconds long at `speedMs` (body speed, m/s).
  // Update calls it with the frame's values; the race's gate (Racing, not
  // finished) is applied by Update.
  void Score(float dt, float speedMs, bool wrongWay);
  // A hit at `relativeSpeed` m/s at game time `now`.
  void Hit(float relativeSpeed, double now);

 private:
  void BankDrift();
  void DropDrift();
  void ResetDrift();
};
