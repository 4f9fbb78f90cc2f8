/*
 * Turns a finger's circular movement into a wheel angle and that angle into a steering value. The
 * pointer handlers only change the angle and the pressed state, while Update springs a released
 * wheel back, rotates the picture and publishes `input`. A drag therefore reaches `input` at the
 * next Update.
 */
#include "vehicles/input/vexa_ui_steering_wheel_controller.h"

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/ui/rect_transform.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/input/touch_control_rules.h"

namespace {
bool WheelMethodActive() {
  return Vexa_Settings::Instance().mobileController == MobileController::SteeringWheel;
}
}  // namespace

bool Vexa_UISteeringWheelController::ToLocal(engine::Vector2 screen, engine::Vector2& local) const {
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return false;
  // The wheel's picture turns; the touch is measured in the unturned frame.
  engine::Transform* t = transform();
  const engine::Quaternion turned = t->localRotation();
  t->SetLocalRotation(engine::Quat::identity);
  const bool ok = rect->ScreenToLocal(screen, local);
  // The rotation is put back on success and failure alike, so measuring never disturbs the
  // picture.
  t->SetLocalRotation(turned);
  return ok;
}

// The result is unsigned, 0 to 180 degrees, so it cannot tell left from right. Going from 30 to 50
// is clockwise on the right half but anticlockwise on the left, which is why OnDrag also passes
// the finger's side.
float Vexa_UISteeringWheelController::AngleFromUp(engine::Vector2 local) const {
  const engine::Vector2 d = local - steeringWheelCenter;
  return engine::Vec3::Angle(engine::Vec3::up, {d.x, d.y, 0.0f});
}

void Vexa_UISteeringWheelController::OnPointerDown(const engine::PointerEventData& e) {
  if (!WheelMethodActive()) return;
  if (const auto* rect = GetComponent<engine::RectTransform>())
    steeringWheelCenter = rect->rect().center();
  engine::Vector2 local;
  if (!ToLocal(e.position, local)) return;
  steeringWheelPressed = true;
  steeringWheelTouchPos = local;
  // Starting from the finger's own angle makes the wheel turn by later movement only, instead of
  // jumping to where it was touched.
  previousAngle_ = AngleFromUp(local);
}

void Vexa_UISteeringWheelController::OnDrag(const engine::PointerEventData& e) {
  if (!steeringWheelPressed) return;
  engine::Vector2 local;
  if (!ToLocal(e.position, local)) return;
  steeringWheelTouchPos = local;
  const engine::Vector2 d = local - steeringWheelCenter;
  const float angle = AngleFromUp(local);
  // Close to the centre a tiny movement swings the angle widely, so it is not applied there.
  if (d.x * d.x + d.y * d.y > steeringWheelCenterDeadZoneRadius * steeringWheelCenterDeadZoneRadius)
    steeringWheelAngle =
        touch_controls::TurnWheel(steeringWheelAngle, previousAngle_, angle,
                                  local.x > steeringWheelCenter.x, steeringWheelMaximumsteerAngle);
  // Updated inside the dead zone too; otherwise leaving it would apply the whole skipped change at
  // once.
  previousAngle_ = angle;
}

void Vexa_UISteeringWheelController::OnPointerUp(const engine::PointerEventData&) {
  steeringWheelPressed = false;
}

void Vexa_UISteeringWheelController::OnDisable() {
  // Hidden with the wheel turned, it must not keep steering the car.
  steeringWheelPressed = false;
  steeringWheelAngle = 0.0f;
  input = 0.0f;
  transform()->SetLocalRotation(engine::Quat::identity);
}

void Vexa_UISteeringWheelController::Update() {
  if (!WheelMethodActive()) return;
  // The step is per frame, not per second: at 20 degrees, a wheel at 270 needs 14 frames to
  // centre.
  if (!steeringWheelPressed)
    steeringWheelAngle =
        touch_controls::ReturnWheel(steeringWheelAngle, steeringWheelResetPosSpeed);
  transform()->SetLocalRotation(
      engine::Quat::AngleAxis(-steeringWheelAngle, engine::Vec3::forward));
  // With a maximum of 270, an angle of 90 gives 0.33.
  input = touch_controls::WheelInput(steeringWheelAngle, steeringWheelMaximumsteerAngle);
}
