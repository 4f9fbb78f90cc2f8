/*
 * Turns a vehicle's slides into points in two stages: a running drift that can still be lost, and
 * the banked total of the race. Update refreshes the slide flags, applies the race gate and hands
 * the frame to Score, which grows the drift or runs the timer that leads to BankDrift. A hard
 * collision goes through Hit to DropDrift instead, and the finish banks through BankFinalDrift.
 * Banking and dropping both end in ResetDrift.
 */
#include "race/scoring/drift_point_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/locale/localization.h"
#include "engine/math/vector.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/scoring/number_text.h"
#include "vehicles/car/vexa_car_controller.h"

void DriftPointController::Awake() {
  if (!stats) stats = GetComponent<Statistics>();
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  lastMultiply = multiplyRate;
}

void DriftPointController::OnEnable() {
  // Motorbikes score no drift points.
  if (const RaceVehicle* vehicle = GetComponent<RaceVehicle>(); vehicle && !vehicle->ScoresDrift())
    SetEnabled(false);
}

void DriftPointController::Update() {
  // The vehicle controller's own slide flag (its rear tyre sliding sideways).
  if (const Vexa_CarControllerV3* car = GetComponent<Vexa_CarControllerV3>()) {
    drifting = car->driftingNow;
  } else if (const RaceVehicle* vehicle = GetComponent<RaceVehicle>();
             vehicle && vehicle->ReportsSlide()) {
    // A race-kit car: its rear tyre's slide and its penalty flag.
    drifting = vehicle->SlideFlag();
    onPenaltySurface = vehicle->OnPenaltySurface();
  }

  const RaceManager* race = RaceManager::instance.Get();
  Statistics* racer = stats.Get();
  // Tested before the Racing gate, so a finished racer's open drift is banked whatever state the
  // race is in.
  if (racer && racer->finishedRace) {
    BankFinalDrift();
    return;  // nothing scores after the line: the position is taken
  }
  if (!race || race->raceState != RaceState::Racing) return;
  float speed = 0.0f;
  if (const RaceVehicle* vehicle = GetComponent<RaceVehicle>())
    speed = engine::Vec3::Magnitude(vehicle->BodyVelocity());
  else if (const engine::Rigidbody* body = rigid.Get())
    speed = engine::Vec3::Magnitude(body->velocity());
  Score(engine::Time::deltaTime, speed, racer && racer->goingWrongway);
}

void DriftPointController::Score(float dt, float speedMs, bool wrongWay) {
  // The default minimum of 10 mph is about 4.47 m/s. Sliding slower or the wrong way counts as not
  // sliding and lets the bank timer run.
  if (drifting && kMetresPerSecondToMph * speedMs > minDriftSpeed && !wrongWay) {
    // A slide on a penalty surface counts for nothing, and banks nothing.
    if (onPenaltySurface) return;
    countedLastDrift = false;
    currentDriftPoints += dt * kPointsPerSecond;
    currentDriftTime += dt;
    driftSuccessCounter = 0.0f;
    // With a rate of 5 s, passing 5 s gives ×2 and passing 10 s gives ×3. A pause too short to
    // bank keeps the time: 3 s of sliding, a short pause and 3 s more make 6 s, so ×2.
    if (driftMultiplier < maxMultiply && currentDriftTime > lastMultiply) {
      ++driftMultiplier;
      lastMultiply += multiplyRate;
    }
    return;
  }
  if (driftSuccessCounter < driftSuccessTime) {
    driftSuccessCounter += dt;
  } else if (!countedLastDrift) {
    countedLastDrift = true;
    BankDrift();
  }
}

void DriftPointController::BankFinalDrift() {
  // Update comes here on every frame after the finish; the flag keeps it to one banking.
  if (countedFinalDrift || currentDriftPoints <= 0.0f) return;
  countedFinalDrift = true;
  countedLastDrift = true;
  BankDrift();
}

void DriftPointController::BankDrift() {
  // Also reached after DropDrift, which leaves countedLastDrift false: the timer then runs out
  // with no points to bank.
  if (currentDriftPoints <= 0.0f) return;
  longestDrift = std::max(longestDrift, currentDriftTime);
  const float banked = currentDriftPoints * static_cast<float>(driftMultiplier);
  // The best drift compares banked values (multiplier included) with each other.
  if (bestDrift < banked) bestDrift = banked;
  RaceEvents::driftInfo.Emit("+ " + FormatN0(banked), kRaceInfoGreen);
  // Fractions are cut before multiplying: 750.6 points at ×2 add 1500 here, while bestDrift
  // compares 1501.2.
  totalDriftPoints += static_cast<float>(driftMultiplier) * std::trunc(currentDriftPoints);
  ResetDrift();
}

void DriftPointController::DropDrift() {
  RaceEvents::driftInfo.Emit(
      engine::Localization::Instance().Get("race.msg.driftFailed", "Drift Failed!"), kRaceInfoRed);
  ResetDrift();
}

void DriftPointController::ResetDrift() {
  currentDriftPoints = 0.0f;
  currentDriftTime = 0.0f;
  driftMultiplier = 1;
  lastMultiply = multiplyRate;
}

void DriftPointController::OnCollisionEnter(const engine::Collision& collision) {
  Hit(engine::Vec3::Magnitude(collision.relativeVelocity), engine::Time::time);
}

void DriftPointController::Hit(float relativeSpeed, double now) {
  if (now <= lastcrash) return;
  // Light hits start this one-second window too, so the next hit within it is ignored however hard
  // it is.
  lastcrash = now + 1.0;
  if (currentDriftTime > 0.0f && relativeSpeed >= kFailSpeed) DropDrift();
}
