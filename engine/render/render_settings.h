#pragma once
// Lighting and atmosphere of a scene: ambient light, fog, the sky and which
// light is the sun. One per scene (created on first use), so a new scene
// starts from these defaults.
#include "engine/core/object.h"
#include "engine/render/sky.h"
#include "engine/scene/scene.h"

namespace engine {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings final : public SceneSystem {
 public:
  explicit RenderSettings(Scene& scene) : scene_(&scene) {}

  // The settings of `scene`, or of the active scene (a process-wide stand-in
  // when no scene is loaded).
  static RenderSettings& Of(Scene& scene);
  static RenderSettings& Active();

  Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  float ambientIntensity = 1.0f;

  bool fog = false;
  Color fogColor{0.70f, 0.78f, 0.86f, 1.0f};
  FogMode fogMode = FogMode::Linear;
  float fogStartDistance = 80.0f;  // metres (linear)
  float fogEndDistance = 600.0f;
  float fogDensity = 0.004f;  // per metre (exponential)

  SkyPtr skybox = Sky::Day();  // null: cameras clear to their background colour
  Ref<Light> sun;              // null: the first enabled directional light

  // The light used as the sun this frame, or null.
  Light* ResolveSun() const;

 private:
  Scene* scene_;
};

}  // namespace engine
