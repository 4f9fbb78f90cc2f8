#pragma once
// A soft dark patch on the ground under an object (a car), so it stands on
// the road instead of floating above it. Drawn at every graphics level.
//
// While anything is drawn (Renderer::VisualsRun), LateUpdate finds the
// ground below the object's origin with one ray (past the object's own
// rigid body and the vehicle layers): the patch lies on that surface,
// turned with the object's heading, and fades out as the object rises
// towards `fadeHeight` above it. With `probeGround` off (scenes without
// physics) it lies `groundOffset` below the origin along the world's up.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

class ContactShadow final : public Behaviour {
  ENGINE_COMPONENT(ContactShadow)
 public:
  Vector2 size{2.0f, 4.2f};   // metres across (x) and along (z) the object
  float opacity = 0.6f;       // darkness right under the object, 0..1
  float fadeHeight = 2.5f;    // metres of height at which it has faded away
  float groundOffset = 0.5f;  // metres from the origin down to the ground at rest
  bool probeGround = true;

  // Where it lies this frame (world), and how dark: 0 when nothing is drawn.
  Vector3 groundPoint{0.0f};
  Vector3 groundNormal{0.0f, 1.0f, 0.0f};
  float strength = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};

}  // namespace engine
