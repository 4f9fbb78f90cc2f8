#include "content/builder/scene/track_cameras.h"

#include "engine/render/camera.h"
#include "vehicles/cameras/race_camera_builder.h"

namespace content {

void TrackCameras::Awake() {
  // The map is drawn by the race screen itself (a line and dots), not filmed.
  RaceCameraOptions options;
  options.withMinimapCamera = false;
  const RaceCameras cams = BuildRaceCameras(*gameObject()->scene(), options);
  if (cams.startingGridCamera) {
    cams.startingGridCamera->transform()->SetPosition(gridCameraPosition);
    cams.startingGridCamera->transform()->LookAt(gridCameraTarget);
  }
  if (cams.minimapCamera) {
    cams.minimapCamera->transform()->SetPosition(mapCentre + engine::Vec3::up * 300.0f);
    cams.minimapCamera->orthographicSize = mapHalfSize;
    cams.minimapCamera->farClipPlane = 800.0f;
  }
}

}  // namespace content
