/*
 * Keeps a racer's distance along the circuit and derives from it a look-ahead point and a
 * completion percentage. Start makes the point in the racer's scene and shares it with the
 * Statistics, and OnDestroy takes it away again. Update works from the distance, speed and
 * position the frame before left behind: it corrects the distance in steps and does not search the
 * route for the nearest spot.
 */
#include "race/core/progress_tracker.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"

using engine::Vector3;
namespace Vec3 = engine::Vec3;

float ProgressTracker::RoundCompletion(float percent) {
  return engine::Mathf::Round(percent * 100.0f) / 100.0f;
}

void ProgressTracker::Start() {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  _statistics = GetComponent<Statistics>();
  const std::string racer =
      _statistics ? _statistics->racerDetails.racerName : gameObject()->name();
  engine::GameObject* point = gameObject()->scene()->CreateGameObject(racer + " Progress Tracker");
  point->transform()->SetPosition(transform()->position());
  point->transform()->SetRotation(transform()->rotation());
  target = point;
  if (Statistics* stats = _statistics.Get()) stats->target = point;
  if (engine::GameObject* container = race->pathContainer.Get())
    circuit = container->GetComponent<WaypointCircuit>();
  // Without this the first frame would measure its speed from the default position.
  lastPosition = transform()->position();
}

void ProgressTracker::Update() {
  RaceManager* race = RaceManager::instance.Get();
  WaypointCircuit* route = circuit.Get();
  if (!race || !route) return;
  if (!route->Ready()) {  // caches the route when it was not ready at creation
    if (!warned_) {
      warned_ = true;
      engine::Log::Warning("No route to follow for " + gameObject()->name() + ".");
    }
    return;
  }

  const float dt = engine::Time::deltaTime;
  const Vector3 position = transform()->position();
  // The weight is dt itself: a 0.02 s frame closes 2% of the gap to the measured speed. A frame of
  // zero length is skipped, as it would divide by zero.
  if (dt > 0.0f)
    speed = engine::Mathf::Lerp(speed, Vec3::Distance(lastPosition, position) / dt, dt);

  if (engine::GameObject* point = target.Get()) {
    const Vector3 at = route->GetRoutePosition(progressDistance + lookAheadForTargetOffset +
                                               lookAheadForTargetFactor * speed);
    const Vector3 heading = route->GetRouteDirection(progressDistance + lookAheadForSpeedOffset +
                                                     lookAheadForSpeedFactor * speed);
    point->transform()->SetPositionAndRotation(at, engine::Quat::LookRotation(heading));
  }

  // The progress distance often stays put for frames: the same route point.
  if (!(progressDistance == pointDistance_) || pointRoute_ != route) {
    progressPoint = route->GetRoutePoint(progressDistance);
    pointDistance_ = progressDistance;
    pointRoute_ = route;
  }
  const Vector3 delta = progressPoint.position - position;
  // Negative once the racer has passed the progress point: 4 units straight past it adds 2 to the
  // distance. More than 5 units short takes half the gap off, so reversing counts back; from 0 to
  // 5 the distance rests.
  const float along = Vec3::Dot(delta, progressPoint.direction);
  if (along < 0.0f) progressDistance += Vec3::Magnitude(delta) * 0.5f;
  if (along > 5.0f) progressDistance -= Vec3::Magnitude(delta) * 0.5f;
  lastPosition = position;

  Statistics* stats = _statistics.Get();
  if (stats && stats->finishedRace) {
    raceCompletion = 100.0f;
  } else if (!stats || !stats->knockedOut) {
    const float laps = static_cast<float>(race->totalLaps);
    // A distance of 1500 on a 1000-unit route over 3 laps gives 50; a zero total gives 0.
    const float percent =
        route->Length * laps > 0.0f ? progressDistance / (route->Length * laps) * 100.0f : 0.0f;
    raceCompletion = RoundCompletion(percent);
  }
}

void ProgressTracker::OnDestroy() {
  // The tracking point goes with its racer.
  if (engine::GameObject* point = target.Get()) engine::Destroy(point);
}
