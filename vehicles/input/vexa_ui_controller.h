#pragma once
// Vexa_UIController: one touch button of the panel (gas, brake, left,
// right, handbrake, NOS). Its `input` rises by the vehicle settings'
// UIButtonSensitivity (3) per second while pressed and falls by
// UIButtonGravity (5) per second when released, within 0..1. A button on
// the same object that is not interactable holds it at 0; switching the
// control off clears it.
//
// Pointer down and up on the object press and release it (through the
// object's engine Button when it has one, which takes the pointer first).
#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"

class Vexa_UIController final : public engine::Behaviour,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
  ENGINE_COMPONENT(Vexa_UIController)
 public:
  float input = 0.0f;  // 0..1
  bool pressing = false;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<engine::Button> button_;
};
