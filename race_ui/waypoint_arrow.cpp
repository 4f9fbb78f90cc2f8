/*
 * Holds a direction arrow over the car this component sits on and turns it toward the car's
 * current path node. Start finds the arrow by name, and LateUpdate shows it only during the race,
 * then moves it and eases its heading.
 */
#include "race_ui/waypoint_arrow.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"

void WaypointArrow::Start() {
  _stats = GetComponent<Statistics>();
  if (engine::GameObject* arrow = engine::GameObject::Find("WaypointArrow"))
    waypointArrow = arrow->transform();
}

void WaypointArrow::LateUpdate() {
  engine::Transform* arrow = waypointArrow.Get();
  const Statistics* stats = _stats.Get();
  if (!arrow || !stats || stats->path.empty()) return;
  const RaceManager* race = RaceManager::instance.Get();
  const bool shown = show && race && race->raceStarted && !race->raceCompleted;
  if (arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
  if (!shown) return;
  // A negative node number counts as 0 and a large one wraps: 12 on a path of 10 gives node 2.
  const size_t n = static_cast<size_t>(std::max(0, stats->currentNodeNumber)) % stats->path.size();
  const engine::GameObject* node = stats->path[n].Get();
  if (!node) return;
  const engine::Transform* car = transform();
  arrow->SetPosition(car->position() + engine::Vec3::up * height + car->forward() * ahead);
  const engine::Vector3 to = node->transform()->position() - arrow->position();
  // Almost on the node there is no usable direction, so the arrow keeps its rotation.
  if (engine::Vec3::Magnitude(to) < 1e-4f) return;
  const engine::Quaternion look = engine::Quat::LookRotation(to);
  // The factor is clamped so that a long frame lands on the target instead of turning past it.
  const engine::Quaternion eased = engine::Quat::Lerp(
      arrow->rotation(), look, std::clamp(engine::Time::deltaTime * rotateSpeed, 0.0f, 1.0f));
  arrow->SetRotation(engine::Quat::Euler(0.0f, engine::Quat::EulerAngles(eased).y, 0.0f));
}
