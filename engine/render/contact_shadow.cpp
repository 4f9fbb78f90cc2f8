#include "engine/render/contact_shadow.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"

namespace engine {

void ContactShadow::OnEnable() { RenderRegistry::ContactShadows().Add(this); }
void ContactShadow::OnDisable() { RenderRegistry::ContactShadows().Remove(this); }

void ContactShadow::LateUpdate() {
  if (!Renderer::VisualsRun()) return;
  const Vector3 origin = transform()->position();
  const float fade = std::max(fadeHeight, 0.01f);
  if (!probeGround) {
    groundPoint = origin - Vector3(0.0f, groundOffset, 0.0f);
    groundNormal = Vector3(0.0f, 1.0f, 0.0f);
    strength = std::clamp(opacity, 0.0f, 1.0f);
    return;
  }
  // Start a little above the origin so a car sunk into a kerb still finds
  // the road under it.
  const float lift = 0.5f;
  const uint32_t mask = ~(Layers::Mask(Layers::Vehicle) | Layers::Mask(Layers::IgnoreCollision) |
                          Layers::Mask(Layers::IgnoreRaycast));
  RaycastHit hit;
  const Rigidbody* own = GetComponentInParent<Rigidbody>();
  if (!Physics::Raycast(origin + Vector3(0.0f, lift, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                        lift + groundOffset + fade, mask, QueryTriggerInteraction::Ignore, own)) {
    strength = 0.0f;
    return;
  }
  groundPoint = hit.point;
  groundNormal = hit.normal;
  // Height of the object above its resting height over this ground.
  const float rise = std::max(0.0f, hit.distance - lift - groundOffset);
  strength = std::clamp(opacity, 0.0f, 1.0f) * std::clamp(1.0f - rise / fade, 0.0f, 1.0f);
}

}  // namespace engine
