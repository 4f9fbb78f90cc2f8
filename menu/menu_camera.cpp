/*
 * Orbits the menu camera around a target with smoothing. Update records whether the player is
 * orbiting; LateUpdate turns input into goal values (velX, velY, newDistance) and eases the shown
 * x, y and distance towards them before placing the camera.
 */
#include "menu/menu_camera.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/render/screen.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"

using engine::Input;

void MenuCamera::Start() {
  // Goal and current distance start equal, so the camera does not glide on the first frame.
  newDistance = distance;
  allowTouchOrbit = true;
  canOrbit = true;
}

void MenuCamera::Update() {
  orbit = allowTouchOrbit ? Input::touchCount() == 1 : Input::GetMouseButton(1);
  // The secondary mouse button orbits too, whatever the touch setting.
  orbit = orbit || Input::GetMouseButton(1);
}

// Takes off at most one full turn before clamping: 370 becomes 10, then is held within lo..hi.
float MenuCamera::ClampAngle(float angle, float lo, float hi) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return engine::Mathf::Clamp(angle, lo, hi);
}

void MenuCamera::LateUpdate() {
  engine::Transform* t = target.Get();
  if (!t) return;
  // A press that began on a widget does not turn the garage.
  canOrbit = !engine::EventSystem::IsPointerOverUi() && !holdOrbit;
  if (canOrbit && orbit) {
    // A touch that stems from the mouse takes the axis branch below.
    if (Input::touchCount() == 1 && !Input::GetTouch(0).fromMouse) {
      const engine::Touch touch = Input::GetTouch(0);
      if (touch.phase == engine::TouchPhase::Moved) {
        velX += touch.deltaPosition.x * xSpeed * 0.02f;
        velY -= touch.deltaPosition.y * ySpeed * 0.02f;
      }
    } else {
      velX += Input::GetAxis("Mouse X") * xSpeed * 0.02f;
      velY -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
    }
  }
  // The right stick of a controller orbits as well.
  velX += Input::GetGamepadAxis(engine::GamepadAxis::RightX) * xSpeed * engine::Time::deltaTime;
  // A stick gives a rate, so it is scaled by the frame time; pointer movement is already per frame
  // and uses the fixed 0.02.
  velY += Input::GetGamepadAxis(engine::GamepadAxis::RightY) * ySpeed * engine::Time::deltaTime;
  const float dt = engine::Time::deltaTime;
  // Each frame closes a share dt of the gap: at 60 frames a second, about 1/60 of it.
  y = engine::Mathf::Lerp(y, velY, dt);
  x = engine::Mathf::Lerp(x, velX, dt);
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  // The goal is clamped too; otherwise pushing past a limit would build up movement to undo first.
  velY = ClampAngle(velY, yMinLimit, yMaxLimit);
  const engine::Quaternion rotation = engine::Quat::Euler(y, x, 0.0f);
  newDistance = engine::Mathf::Clamp(newDistance, distanceMin, distanceMax) -
                Input::mouseScrollDelta() * zoomMultiplier;
  distance = engine::Mathf::Lerp(distance, newDistance, dt);
  // Clamp01 keeps a long frame from overshooting: from a third of a second on, framing lands on
  // its goal.
  framing += (framingGoal - framing) * engine::Mathf::Clamp01(3.0f * dt);
  transform()->SetRotation(rotation);
  // Narrower screens than 16:9 step back, so the car keeps its width on screen.
  const float aspect = engine::Screen::aspect();
  // At 4:3 the factor is 1.333, so a distance of 6 becomes 8; wider screens keep 1.
  const float back = aspect > 0.0f ? std::max(1.0f, (16.0f / 9.0f) / aspect) : 1.0f;
  // `framing` is added before the rotation, so it shifts along the camera's own axes.
  transform()->SetPosition(rotation * (engine::Vector3(0.0f, 0.0f, -distance * back) + framing) +
                           t->position());
}
