#pragma once
// A picture of a track from straight above (north up), for docs and the
// picture tests: an orthographic camera framing the whole track for a view
// of the given width over height, and a sun without fog.
#include "content/builder/track/track_layout.h"
#include "engine/scene/scene.h"

namespace engine {
class Camera;
}

namespace content {

engine::Camera* AddTopDownCamera(engine::Scene& scene, const TrackLayout& layout, float aspect);
void AddPictureLight(engine::Scene& scene);

}  // namespace content
