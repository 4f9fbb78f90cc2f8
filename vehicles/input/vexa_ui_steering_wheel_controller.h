#pragma once
// Vexa_UISteeringWheelController: the on-screen steering wheel, on the
// wheel's picture (a widget under the panel's canvas). A finger on it turns
// the wheel by how far it moves round the centre (beyond the dead zone),
// within ±steeringWheelMaximumsteerAngle; let go, it returns to the centre by
// steeringWheelResetPosSpeed degrees per frame. The picture turns with it
// (clockwise for a right turn) and `input` is angle / maximum, rounded to two
// decimals. It works only while the vehicle settings' method is
// SteeringWheel; switched off (hidden), it lets go and centres.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_events.h"

class Vexa_UISteeringWheelController final : public engine::Behaviour,
                                             public engine::IPointerDownHandler,
                                             public engine::IDragHandler,
                                             public engine::IPointerUpHandler {
  ENGINE_COMPONENT(Vexa_UISteeringWheelController)
 public:
  float input = 0.0f;  // -1..1, right positive
  float steeringWheelAngle = 0.0f;
  float steeringWheelMaximumsteerAngle = 270.0f;
  float steeringWheelResetPosSpeed = 20.0f;        // degrees per frame
  float steeringWheelCenterDeadZoneRadius = 5.0f;  // canvas units from the centre
  bool steeringWheelPressed = false;
  // In the wheel's own space (its pivot at 0, 0): the centre and the finger.
  engine::Vector2 steeringWheelCenter{0.0f};
  engine::Vector2 steeringWheelTouchPos{0.0f};

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  void OnDisable() override;
  void Update() override;

 private:
  bool ToLocal(engine::Vector2 screen, engine::Vector2& local) const;
  float AngleFromUp(engine::Vector2 local) const;
  float previousAngle_ = 0.0f;
};
