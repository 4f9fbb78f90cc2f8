#pragma once
// UIButton: a race-kit touch button. Pressed, its `inputValue` rises by
// `inputSensitivity` per second; released, it falls as fast; within 0..1.
// The mobile control manager wires it by `buttonAction`: the driving
// actions become the input manager's touch buttons, the others act on a
// click (`onClick`). Pointer events reach it directly or through the engine
// Button on the same object. Switched off, it lets go.
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

enum class ButtonAction {
  Accelerate = 0,
  Brake = 1,
  Handbrake = 2,
  SteerLeft = 3,
  SteerRight = 4,
  Nitro = 5,
  SwitchCamera = 6,
  Respawn = 7,
  Pause = 8
};

class UIButton final : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler {
  ENGINE_COMPONENT(UIButton)
 public:
  ButtonAction buttonAction = ButtonAction::Accelerate;
  float inputValue = 0.0f;        // 0..1
  float inputSensitivity = 1.5f;  // per second
  bool buttonPressed = false;
  engine::UiEvent<> onClick;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerClick(const engine::PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void Update() override;
};
