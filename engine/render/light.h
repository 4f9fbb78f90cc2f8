#pragma once
// A light on its object. Directional lights are suns: they shine along the
// object's forward (+Z) everywhere; the scene's sun is RenderSettings::sun,
// or the first enabled directional light. Point and spot lights are local:
// they reach `range` metres from the object's position (a spot only inside
// its cone around the forward), and the renderer lights each draw with the
// nearest few of them (local_lights.h).
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
  ENGINE_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;   // 0..8
  float range = 10.0f;      // metres, point and spot: no light beyond it
  float spotAngle = 60.0f;  // degrees, spot: full angle of the cone
  // Spot: fraction of the cone (0..1) lit at full strength; the rest fades.
  float spotInnerFraction = 0.6f;

  bool isLocal() const { return type != LightType::Directional; }
  Vector3 direction() const;  // unit vector the light travels along
  Vector3 position() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
