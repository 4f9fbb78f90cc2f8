#include "race_ui/racer_pointer.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "race/core/statistics.h"

void RacerPointer::SetTarget(engine::GameObject* racer) {
  target = racer ? racer->transform() : nullptr;
  stats_ = racer ? racer->GetComponent<Statistics>() : nullptr;
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

const Statistics* RacerPointer::racer() const { return stats_.Get(); }

void RacerPointer::Update() {
  const engine::Transform* t = target.Get();
  if (!t) return;
  const engine::Vector3 at = t->position();
  if (!placed_) {
    wantedHeight = at.y + height;
    placed_ = true;
  }
  transform()->SetPosition({at.x, wantedHeight, at.z});
  // The heading alone: the rotation's x and z parts dropped and the rest
  // made a unit rotation again. A racer turned exactly upside down about a
  // level axis has no heading left; the marker then keeps its own.
  engine::Quaternion q = t->rotation();
  q.x = 0.0f;
  q.z = 0.0f;
  const float len = std::sqrt(q.y * q.y + q.w * q.w);
  if (len < 1e-6f) return;
  q.y /= len;
  q.w /= len;
  transform()->SetRotation(q);
}
