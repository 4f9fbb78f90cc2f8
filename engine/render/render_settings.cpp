/*
 * Finds a scene's lighting settings, creating them on demand, and picks the light that acts as the
 * sun.
 */
#include "engine/render/render_settings.h"

#include "engine/render/light.h"
#include "engine/render/render_registry.h"
#include "engine/scene/scene_manager.h"

namespace engine {

RenderSettings& RenderSettings::Of(Scene& scene) { return scene.GetOrAddSystem<RenderSettings>(); }

RenderSettings& RenderSettings::Active() {
  if (Scene* s = SceneManager::GetActiveScene()) return Of(*s);
  static Scene fallback("NoScene", Scene::Kind::Normal);
  return Of(fallback);
}

Light* RenderSettings::ResolveSun() const {
  if (Light* l = sun.Get(); l && l->isActiveAndEnabled() && !l->isLocal()) return l;
  // Reached when the chosen sun is unset, disabled or local; the first match in list order wins.
  for (const Ref<Light>& ref : RenderRegistry::Lights())
    if (Light* l = ref.Get(); l && l->isActiveAndEnabled() && !l->isLocal()) return l;
  return nullptr;
}

}  // namespace engine
