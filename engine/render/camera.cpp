/*
 * Converts points between world, viewport and screen space, and picks which cameras draw and in
 * what order. World points go through the view matrix, the projection and then the pixel
 * rectangle; rays take the opposite way, from screen to viewport to world. Enabled cameras sit in
 * RenderRegistry, which allCameras filters and sorts and main searches.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"

namespace engine {

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // The edges are clamped, not the size, so a rectangle partly off screen is cut: x = -0.25 with
  // width 1 covers 0 to 0.75.
  const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

// The inverse of the camera's pose without its scale. The conjugate inverts a rotation only for a
// unit quaternion, hence the normalizing, and the translation is applied to a point before the
// rotation.
Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const Quaternion q = Quat::Normalize(t->rotation());
  Matrix4x4 view = glm::mat4_cast(glm::conjugate(q));
  return glm::translate(view, -t->position());
}

Matrix4x4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Matrix4x4 Camera::projectionMatrix(float aspectRatio) const {
  // Keeps near above zero and far beyond near, so the projection never divides by zero.
  const float nearPlane = std::max(1e-4f, nearClipPlane);
  const float farPlane = std::max(nearPlane + 1e-3f, farClipPlane);
  const float a = aspectRatio > 0.0f ? aspectRatio : 1.0f;
  if (orthographic) {
    const float h = std::max(1e-4f, orthographicSize);
    // With orthographicSize 5 and aspect 2 the view spans -10..10 across and -5..5 up.
    return glm::orthoLH_NO(-h * a, h * a, -h, h, nearPlane, farPlane);
  }
  const float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
  return glm::perspectiveLH_NO(fov, a, nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  // Avoids dividing by zero for a point level with the camera. The returned z is the view-space
  // distance, not the projected depth.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  float halfH = orthographicSize;
  // In perspective the half height grows with distance: at 90 degrees and z = 10 it is 10 *
  // tan(45°) = 10. In orthographic view it stays the same at every depth.
  if (!orthographic)
    halfH = viewport.z * std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  const Vector3 local(nx * halfH * aspect(), ny * halfH, viewport.z);
  const Transform* t = transform();
  return t->position() + Quat::Rotate(t->rotation(), local);
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  Ray ray;
  if (orthographic) {
    // Orthographic rays are parallel and start on the near plane; perspective rays all start at
    // the camera's position.
    ray.origin = ViewportToWorldPoint(Vector3(viewport, nearClipPlane));
    ray.direction = Vec3::Normalized(transform()->forward());
    return ray;
  }
  ray.origin = transform()->position();
  // Any positive depth gives the same direction, so 1 will do.
  ray.direction = Vec3::Normalized(ViewportToWorldPoint(Vector3(viewport, 1.0f)) - ray.origin);
  return ray;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Rect r = pixelRect();
  const Vector2 v(r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
                  r.height > 0 ? (screen.y - r.y) / r.height : 0.0f);
  return ViewportPointToRay(v);
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : RenderRegistry::Cameras())
    if (Camera* c = ref.Get(); c && c->isActiveAndEnabled() && !c->IsDestroying()) out.push_back(c);
  // Equal depths fall back to the serial number, which keeps the drawing order steady from frame
  // to frame.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial() < b->serial();
  });
  return out;
}

Camera* Camera::main() {
  const std::vector<Camera*> cams = allCameras();
  Camera* tagged = nullptr;
  // The list is sorted by depth, so the lowest serial among tagged cameras has to be searched for.
  for (Camera* c : cams)
    if (c->CompareTag("MainCamera") && (!tagged || c->serial() < tagged->serial())) tagged = c;
  if (tagged) return tagged;
  return cams.empty() ? nullptr : cams.back();
}

void Camera::OnEnable() { RenderRegistry::CameraList().Add(this); }
void Camera::OnDisable() { RenderRegistry::CameraList().Remove(this); }

}  // namespace engine
