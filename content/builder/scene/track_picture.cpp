/*
 * Frames a whole track from above with an orthographic camera and lights it with a fog-free sun,
 * both added to a scene the caller supplies.
 */
#include "content/builder/scene/track_picture.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace content {

engine::Camera* AddTopDownCamera(engine::Scene& scene, const TrackLayout& layout, float aspect) {
  engine::Vector3 lo(1e30f), hi(-1e30f);
  for (const Station& st : layout.stations()) {
    lo = glm::min(lo, st.center);
    hi = glm::max(hi, st.center);
  }
  const engine::Vector3 centre = (lo + hi) * 0.5f;
  engine::GameObject* go = scene.CreateGameObject("Picture Camera");
  // Above the tallest hills on the horizon, looking straight down.
  go->transform()->SetPosition({centre.x, hi.y + 1200.0f, centre.z});
  // World up would be parallel to the line of sight, so +z serves as the picture's up direction.
  go->transform()->LookAt({centre.x, lo.y, centre.z}, engine::Vec3::forward);
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // The size is half the visible height, so the width is divided by the aspect first. A track 1000
  // wide and 600 deep at aspect 2 needs max(600, 500) / 2 + 40 = 340. The aspect must be above
  // zero.
  cam->orthographicSize = 0.5f * std::max(hi.z - lo.z, (hi.x - lo.x) / aspect) + 40.0f;
  cam->nearClipPlane = 1.0f;
  cam->farClipPlane = 3000.0f;
  return cam;
}

void AddPictureLight(engine::Scene& scene) {
  engine::GameObject* sun = scene.CreateGameObject("Sun");
  sun->transform()->SetRotation(engine::Quat::Euler(55.0f, 30.0f, 0.0f));
  sun->AddComponent<engine::Light>();
  engine::RenderSettings::Of(scene).fog = false;
}

}  // namespace content
