#pragma once
// A camera films the scene from its object's pose, looking along the
// object's forward (+Z) with its up (+Y). Every enabled camera draws, lowest
// depth first, into its viewport rectangle; the UI is drawn over all of them.
//
// The projection is left-handed like the world: x right, y up, depth growing
// along the view direction, so the picture is not mirrored.
#include <vector>

#include "engine/render/rect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "engine/scene/mesh.h"

namespace engine {

enum class CameraClearFlags {
  Skybox,      // the scene's sky (its background colour without one)
  SolidColor,  // backgroundColor
  Depth,       // keeps the colour of cameras drawn before it
  Nothing,
};

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Behaviour {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;   // vertical, degrees, 1..179
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order among cameras
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;      // half the view's height in metres
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, 0..1 of the screen, bottom-left origin
  uint32_t cullingMask = Layers::AllLayers;

  // Width over height of the viewport on the current screen.
  float aspect() const;
  // Viewport in pixels on the current screen.
  Rect pixelRect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 projectionMatrix(float aspect) const;

  // x, y in 0..1 across the viewport (bottom-left origin); z = distance in
  // metres in front of the camera (negative behind it).
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // x, y in screen pixels (bottom-left origin); z as above.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The point at viewport (x, y) that lies z metres in front of the camera.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;

  // The first enabled camera tagged "MainCamera", else the enabled camera
  // drawn last (highest depth); null when none is enabled.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then age).
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
