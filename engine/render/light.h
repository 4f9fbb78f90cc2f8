#pragma once
// A directional light: the sun. It shines along its object's forward (+Z).
// The scene's sun is RenderSettings::sun, or the first enabled light.
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"

namespace engine {

class Light final : public Behaviour {
  ENGINE_COMPONENT(Light)
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;  // 0..8

  Vector3 direction() const;  // unit vector the light travels along

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
